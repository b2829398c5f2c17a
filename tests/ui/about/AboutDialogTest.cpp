// The About dialog as the player meets it: real widgets on the offscreen
// platform, a registry and files in memory.

#include "AboutDialog.h"
#include "ActiveWindow.h"
#include "BoardFonts.h"
#include "DialogProvider.h"
#include "FakeDialogs.h"
#include "FakeProgramStarter.h"
#include "FakeRegistry.h"
#include "QtDialogs.h"
#include "UiTestSupport.h"

#ifndef _WIN32
#include "QtText.h"
#include "SystemProgramStarter.h"
#include "SystemRegistry.h"
#endif

#include <QAccessible>
#include <QApplication>
#include <QElapsedTimer>
#include <QFontInfo>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTextLayout>
#include <QTimer>
#include <QWindow>

#include <functional>
#include <memory>

using namespace ordavia;
using namespace ordavia::about;
using ordavia::about::testing::FakeProgramStarter;
using ordavia::about::testing::FakeRegistry;
using ordavia::testing::FakeDialogs;
using ordavia::ui::FromUtf8;
using ordavia::uitest::ShownDialog;

namespace {

QColor Rgb(QRgb rgb)
{
    return QColor::fromRgb(rgb);
}

// A dialog with everything it needs, each part open to the test.
struct Rig {
    FakeDialogs dialogs;
    FakeRegistry registry;
    FakeProgramStarter programs;
    std::unique_ptr<AboutDialog> about;

    explicit Rig(QWidget* owner = nullptr)
        : about(std::make_unique<AboutDialog>(AboutPlatform{dialogs, registry, programs}, owner))
    {
    }

    template <typename T = QWidget>
    T* Child(const char* name) const
    {
        return about->findChild<T*>(QLatin1String(name));
    }
};

// Reads one text off a dialog.
using Reading = std::function<QString(Rig&)>;

QString AccessibleName(QObject* object)
{
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(object);
    return accessible ? accessible->text(QAccessible::Name) : QString();
}

// The box that the system-information button shows when no tool is
// registered: the real box, as the program shows it.
ShownDialog NoToolBox()
{
    uitest::ScriptedProvider provider;
    ui::QtDialogs boxes(provider);
    FakeRegistry registry;
    FakeProgramStarter programs;
    AboutDialog about({boxes, registry, programs}, nullptr);
    about.StartSystemInformation();
    return provider.shown.empty() ? ShownDialog() : provider.shown.back();
}

// Shown and active, so keys reach it as they would from the keyboard.
bool ShowActive(QWidget& window)
{
    window.show();
    QApplication::setActiveWindow(&window);
    return uitest::WaitActive(window);
}

} // namespace

Q_DECLARE_METATYPE(Reading)

class AboutDialogTest : public QObject {
    Q_OBJECT

private slots:
    void everyTextAsThePlayerReadsIt_data();
    void everyTextAsThePlayerReadsIt();
    void window();
    void places_data();
    void places();
    void pictureBoxTakesItsPicturesSize_data();
    void pictureBoxTakesItsPicturesSize();
    void looks_data();
    void looks();
    void textsFitTheirLabels();
    void drawn();
    void halfWidthKanaKept_data();
    void halfWidthKanaKept();
    void screenReaderNames();
    void focusAndTabOrder();
    void keys_data();
    void keys();
    void modalOverItsOwner();
    void failedStartKeepsTheDialogOpen();
    void thisSystemsRegistryHasNoTool();
};

void AboutDialogTest::everyTextAsThePlayerReadsIt_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<Reading>("reading");
    const auto row = [](const char* where, const char16_t* text, Reading reading) {
        QTest::newRow(where) << QString::fromUtf16(text) << std::move(reading);
    };
    const auto label = [](const char* name) { return [name](Rig& rig) { return rig.Child<QLabel>(name)->text(); }; };
    const auto button = [](const char* name) {
        return [name](Rig& rig) { return rig.Child<QPushButton>(name)->text(); };
    };
    const auto named = [](const char* name) { return [name](Rig& rig) { return AccessibleName(rig.Child(name)); }; };
    row("caption", u"ﾊﾞｰｼﾞｮﾝ情報", [](Rig& rig) { return rig.about->windowTitle(); });
    row("dialog's name", u"ﾊﾞｰｼﾞｮﾝ情報", [](Rig& rig) { return AccessibleName(rig.about.get()); });
    row("icon's name", u"オルダヴィア", named("icon"));
    row("title", u"オルダヴィア", label("title"));
    row("version", u"Version 1.1", label("version"));
    row("credits", u"制作：ordavia 開発チーム", label("credits"));
    row("notice", u"著作権者：ordavia 開発チーム\n作成：2026年", label("notice"));
    row("OK button", u"OK", button("okButton"));
    row("OK button's name", u"OK", named("okButton"));
    row("system information button", u"ｼｽﾃﾑ情報(&S)...", button("systemInfoButton"));
    row("system information button's name", u"ｼｽﾃﾑ情報(S)...", named("systemInfoButton"));
    row("no tool", u"現時点ではｼｽﾃﾑ情報を使用できません", [](Rig&) { return NoToolBox().text; });
    row("no tool, caption", u"ordavia", [](Rig&) { return NoToolBox().title; });
    row("no tool, button", u"OK", [](Rig&) { return NoToolBox().buttons.join(QLatin1Char(' ')); });
}

void AboutDialogTest::everyTextAsThePlayerReadsIt()
{
    QFETCH(QString, text);
    QFETCH(Reading, reading);
    Rig rig;
    const QString shown = reading(rig);
    QVERIFY2(shown == text, qPrintable(QStringLiteral("shows: ") + shown));
}

void AboutDialogTest::window()
{
    QWidget owner;
    Rig rig(&owner);
    AboutDialog& about = *rig.about;

    QCOMPARE(about.windowTitle(), QStringLiteral("ﾊﾞｰｼﾞｮﾝ情報"));
    QCOMPARE(about.windowType(), Qt::Dialog);
    QCOMPARE(about.parentWidget(), &owner);
    const Qt::WindowFlags flags = about.windowFlags();
    QVERIFY(flags.testFlag(Qt::WindowCloseButtonHint));
    QVERIFY(!flags.testFlag(Qt::WindowMinimizeButtonHint));
    QVERIFY(!flags.testFlag(Qt::WindowMaximizeButtonHint));
    QVERIFY(!flags.testFlag(Qt::WindowContextHelpButtonHint));
    // Fixed: the client area is 5865 x 3525 twips, 391 x 235 pixels at 96 DPI.
    QCOMPARE(about.minimumSize(), QSize(391, 235));
    QCOMPARE(about.maximumSize(), QSize(391, 235));
}

void AboutDialogTest::places_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<double>("dpi");
    QTest::addColumn<QRect>("expected");

    // At 96 DPI, worked out by hand from the twips: 15 to a pixel, edges
    // rounded. Every twip value here is a multiple of 15, so at 192 DPI each
    // is exactly twice as far.
    const std::pair<const char*, QRect> places[] = {
        {"title", QRect(80, 16, 249, 41)},             // 1200, 240, 3735, 615
        {"version", QRect(144, 64, 105, 17)},          // 2160, 960, 1575, 255
        {"credits", QRect(56, 112, 305, 33)},          // 840, 1680, 4575, 495
        {"separatorShadow", QRect(15, 162, 362, 1)},   // 225, 2430 to 5657, 2430
        {"separatorLight", QRect(16, 163, 361, 2)},    // 240, 2445 to 5657, 2445, 2 pixels
        {"notice", QRect(16, 176, 258, 55)},           // 240, 2640, 3870, 825
        {"okButton", QRect(283, 175, 98, 23)},         // 4245, 2625, 1467, 345
        {"systemInfoButton", QRect(284, 205, 97, 23)}, // 4260, 3075, 1452, 345
    };
    for (const auto& [name, rect] : places) {
        QTest::addRow("%s at 96 DPI", name) << QString::fromLatin1(name) << 96.0 << rect;
        QTest::addRow("%s at 192 DPI", name) << QString::fromLatin1(name) << 192.0
                                             << QRect(rect.x() * 2, rect.y() * 2, rect.width() * 2, rect.height() * 2);
    }
}

void AboutDialogTest::places()
{
    QFETCH(QString, name);
    QFETCH(double, dpi);
    QFETCH(QRect, expected);

    Rig rig;
    rig.about->ApplyDpi(dpi, dpi);
    QWidget* element = rig.Child(name.toLatin1().constData());
    QVERIFY(element != nullptr);
    QCOMPARE(element->geometry(), expected);
    QCOMPARE(rig.about->size(), QSize(391, 235) * (dpi / 96));
}

void AboutDialogTest::pictureBoxTakesItsPicturesSize_data()
{
    QTest::addColumn<double>("dpi");
    QTest::addColumn<int>("picture");
    QTest::newRow("96 DPI") << 96.0 << 32;
    QTest::newRow("192 DPI") << 192.0 << 64;
}

void AboutDialogTest::pictureBoxTakesItsPicturesSize()
{
    QFETCH(double, dpi);
    QFETCH(int, picture);

    Rig rig;
    rig.about->ApplyDpi(dpi, dpi);
    auto* icon = rig.Child<QLabel>("icon");
    QVERIFY(icon != nullptr);
    const QPixmap pixmap = icon->pixmap();
    QCOMPARE(pixmap.deviceIndependentSize().toSize(), QSize(picture, picture));
    const int edge = icon->contentsMargins().left();
    QCOMPARE(edge, 2 * picture / 32);
    // The size of the picture and its edge, which is the 540 twips it was
    // drawn at.
    QCOMPARE(icon->geometry(), QRect(QPoint(16, 16) * (dpi / 96), QSize(36, 36) * (dpi / 96)));
    QCOMPARE(icon->contentsRect().size(), QSize(picture, picture));
}

void AboutDialogTest::looks_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<double>("points");
    QTest::addColumn<bool>("bold");
    QTest::addColumn<bool>("italic");
    QTest::addColumn<QColor>("colour");
    QTest::addColumn<bool>("centred");

    QTest::newRow("title") << "title" << 20.25 << true << true << Rgb(0x0000FF) << false;
    QTest::newRow("version") << "version" << 12.0 << true << false << Rgb(0xFF0000) << true;
    QTest::newRow("credits") << "credits" << 12.0 << true << false << Rgb(0x000000) << false;
    // The dialog's default font.
    QTest::newRow("notice") << "notice" << 9.0 << false << false << Rgb(0x000000) << false;
}

void AboutDialogTest::looks()
{
    QFETCH(QString, name);
    QFETCH(double, points);
    QFETCH(bool, bold);
    QFETCH(bool, italic);
    QFETCH(QColor, colour);
    QFETCH(bool, centred);

    Rig rig;
    auto* label = rig.Child<QLabel>(name.toLatin1().constData());
    QVERIFY(label != nullptr);
    const QFont font = label->font();
    QCOMPARE(font.families(), ui::InstalledBoardFamilies());
    QCOMPARE(font.pointSizeF(), points);
    QCOMPARE(font.bold(), bold);
    QCOMPARE(font.italic(), italic);
    QCOMPARE(label->palette().color(QPalette::WindowText), colour);
    QCOMPARE(label->alignment().testFlag(Qt::AlignHCenter), centred);
    // One of the Japanese families is really there, so no kanji takes a
    // Chinese form.
    QVERIFY2(ui::BoardFamilies().contains(QFontInfo(font).family()), qPrintable(QFontInfo(font).family()));
}

// No glyph is cut off: every line, wrapped as the label wraps it, keeps its
// ink within the label.
void AboutDialogTest::textsFitTheirLabels()
{
    Rig rig;
    const QList<QLabel*> labels = rig.about->findChildren<QLabel*>();
    QCOMPARE(labels.size(), 5); // the icon, title, version, credits and notice
    int checked = 0;
    for (QLabel* label : labels) {
        if (label->text().isEmpty())
            continue;
        ++checked;
        const QFontMetrics metrics(label->font());
        const QStringList paragraphs = label->text().split(QLatin1Char('\n'));
        qreal top = 0;
        for (const QString& paragraph : paragraphs) {
            QTextLayout layout(paragraph, label->font());
            layout.beginLayout();
            for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
                line.setLineWidth(label->width());
                const QString text = paragraph.mid(line.textStart(), line.textLength());
                const QRect ink = metrics.tightBoundingRect(text);
                const qreal baseline = top + line.ascent();
                QVERIFY2(line.naturalTextWidth() <= label->width() && baseline + ink.bottom() < label->height(),
                         qPrintable(QStringLiteral("%1: \"%2\" reaches %3 x %4, has %5 x %6")
                                        .arg(label->objectName(), text)
                                        .arg(line.naturalTextWidth())
                                        .arg(baseline + ink.bottom() + 1)
                                        .arg(label->width())
                                        .arg(label->height())));
                top += line.height();
            }
            layout.endLayout();
        }
    }
    QCOMPARE(checked, 4);
}

// What the player sees: the etched separator, the picture box and the
// coloured texts, read off the drawn dialog.
void AboutDialogTest::drawn()
{
    Rig rig;
    rig.about->show();
    QVERIFY(QTest::qWaitForWindowExposed(rig.about.get()));
    const QPixmap shot = rig.about->grab();
    const QImage image = shot.toImage();
    const int scale = qRound(shot.devicePixelRatio());
    QCOMPARE(image.size(), QSize(391, 235) * scale);
    // A logical pixel's colour, when all its device pixels agree on one: so
    // on a scaled screen nothing is smeared across pixel edges.
    const auto at = [&image, scale](int x, int y) {
        const QRgb first = image.pixel(x * scale, y * scale);
        for (int dy = 0; dy < scale; ++dy)
            for (int dx = 0; dx < scale; ++dx)
                if (image.pixel(x * scale + dx, y * scale + dy) != first)
                    return QColor();
        return QColor(first);
    };

    // Grey from x 15, white from x 16 below it, both to just short of 377.
    for (int x = 15; x < 377; ++x)
        QCOMPARE(at(x, 162), Rgb(0x808080));
    for (int x = 16; x < 377; ++x) {
        QCOMPARE(at(x, 163), Rgb(0xFFFFFF));
        QCOMPARE(at(x, 164), Rgb(0xFFFFFF));
    }
    const QColor back = rig.about->palette().color(QPalette::Window);
    QCOMPARE(at(14, 162), back);
    QCOMPARE(at(377, 162), back);
    QCOMPARE(at(200, 161), back);
    QCOMPARE(at(200, 165), back);

    // The box: sunken edge, #C0C0C0 where the icon's rounded corner lets it
    // through, the icon's own board green inside.
    QCOMPARE(at(16, 16), Rgb(0x808080));
    QCOMPARE(at(17, 17), Rgb(0x000000));
    QCOMPARE(at(51, 51), Rgb(0xFFFFFF));
    QCOMPARE(at(50, 50), Rgb(0xC0C0C0));
    QCOMPARE(at(18, 18), Rgb(0xC0C0C0));
    int iconPixels = 0;
    for (int y = 18; y < 50; ++y)
        for (int x = 18; x < 50; ++x)
            iconPixels += at(x, y) != Rgb(0xC0C0C0) ? 1 : 0;
    QVERIFY2(iconPixels > 32 * 32 * 3 / 4, "the icon fills its box");

    // Each text drawn in its colour, somewhere within its label.
    const auto inks = [&](const char* name, auto isInk) {
        const QRect box = rig.Child(name)->geometry();
        int count = 0;
        for (int y = box.top() * scale; y < (box.bottom() + 1) * scale; ++y)
            for (int x = box.left() * scale; x < (box.right() + 1) * scale; ++x)
                count += isInk(QColor(image.pixel(x, y))) ? 1 : 0;
        return count / (scale * scale);
    };
    QVERIFY(inks("title", [](QColor c) { return c.blue() > 200 && c.red() < 60 && c.green() < 60; }) > 50);
    QVERIFY(inks("version", [](QColor c) { return c.red() > 200 && c.green() < 60 && c.blue() < 60; }) > 20);
    QVERIFY(inks("credits", [](QColor c) { return c.lightness() < 40; }) > 50);
    QVERIFY(inks("notice", [](QColor c) { return c.lightness() < 40; }) > 50);
}

void AboutDialogTest::halfWidthKanaKept_data()
{
    QTest::addColumn<Reading>("reading");
    QTest::newRow("caption") << Reading([](Rig& rig) { return rig.about->windowTitle(); });
    QTest::newRow("system information button")
        << Reading([](Rig& rig) { return rig.Child<QPushButton>("systemInfoButton")->text(); });
    QTest::newRow("message") << Reading([](Rig& rig) {
        rig.about->StartSystemInformation();
        return rig.dialogs.messages.empty() ? QString() : FromUtf8(rig.dialogs.messages.back().text);
    });
}

// An editor or a normalising tool would turn the half-width kana into
// full-width ones, here and in the program alike; they must stay as the
// player is meant to see them.
void AboutDialogTest::halfWidthKanaKept()
{
    QFETCH(Reading, reading);
    Rig rig; // no tool registered: the button shows its message
    const QString text = reading(rig);
    int halfWidth = 0;
    for (const QChar c : text) {
        QVERIFY2(c.unicode() < 0x30A0 || c.unicode() > 0x30FF, "a full-width katakana");
        halfWidth += (c.unicode() >= 0xFF61 && c.unicode() <= 0xFF9F) ? 1 : 0;
    }
    QVERIFY(halfWidth >= 3);
}

void AboutDialogTest::screenReaderNames()
{
    Rig rig;
    const auto nameOf = [](QObject* object) {
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(object);
        return accessible ? accessible->text(QAccessible::Name) : QString();
    };
    QCOMPARE(nameOf(rig.about.get()), QStringLiteral("ﾊﾞｰｼﾞｮﾝ情報"));
    for (const char* name : {"title", "version", "credits", "notice"}) {
        auto* label = rig.Child<QLabel>(name);
        QVERIFY(!label->text().isEmpty());
        QCOMPARE(nameOf(label), label->text());
    }
    QCOMPARE(nameOf(rig.Child("icon")), QStringLiteral("オルダヴィア"));
    QCOMPARE(nameOf(rig.Child("okButton")), QStringLiteral("OK"));
    // As seen: the "&" only underlines the key.
    QCOMPARE(nameOf(rig.Child("systemInfoButton")), QStringLiteral("ｼｽﾃﾑ情報(S)..."));
    QCOMPARE(rig.Child<QLabel>("title")->text(), QStringLiteral("オルダヴィア"));
    QCOMPARE(rig.Child<QLabel>("version")->text(), QStringLiteral("Version 1.1"));
}

void AboutDialogTest::focusAndTabOrder()
{
    Rig rig;
    AboutDialog& about = *rig.about;
    QVERIFY(ShowActive(about));
    QCOMPARE(QApplication::focusWidget(), rig.Child("okButton"));
    QTest::keyClick(about.windowHandle(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), rig.Child("systemInfoButton"));
    QTest::keyClick(about.windowHandle(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), rig.Child("okButton"));
    QTest::keyClick(about.windowHandle(), Qt::Key_Backtab, Qt::ShiftModifier);
    QCOMPARE(QApplication::focusWidget(), rig.Child("systemInfoButton"));
}

void AboutDialogTest::keys_data()
{
    QTest::addColumn<bool>("onSystemInformation"); // focus moved to ｼｽﾃﾑ情報 first
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<bool>("closes");

    QTest::newRow("Enter on OK") << false << int(Qt::Key_Return) << int(Qt::NoModifier) << true;
    QTest::newRow("keypad Enter on OK") << false << int(Qt::Key_Enter) << int(Qt::KeypadModifier) << true;
    QTest::newRow("Esc") << false << int(Qt::Key_Escape) << int(Qt::NoModifier) << true;
    QTest::newRow("Esc from the other button") << true << int(Qt::Key_Escape) << int(Qt::NoModifier) << true;
    // A focused button takes Enter for itself.
    QTest::newRow("Enter on the other button") << true << int(Qt::Key_Return) << int(Qt::NoModifier) << false;
    QTest::newRow("Alt+S") << false << int(Qt::Key_S) << int(Qt::AltModifier) << false;
}

void AboutDialogTest::keys()
{
    QFETCH(bool, onSystemInformation);
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(bool, closes);

    Rig rig; // no tool registered: the button shows its message
    AboutDialog& about = *rig.about;
    QVERIFY(ShowActive(about));
    if (onSystemInformation)
        QTest::keyClick(about.windowHandle(), Qt::Key_Tab);
    QTest::keyClick(about.windowHandle(), static_cast<Qt::Key>(key), Qt::KeyboardModifiers(modifiers));

    // A mnemonic presses its button a moment later, as a click would.
    if (closes) {
        QTRY_VERIFY(!about.isVisible());
        QCOMPARE(about.result(), int(QDialog::Accepted));
        QVERIFY(rig.dialogs.messages.empty());
    } else {
        QTRY_COMPARE(rig.dialogs.messages.size(), 1u);
        QCOMPARE(rig.dialogs.messages[0].text, std::string("現時点ではｼｽﾃﾑ情報を使用できません"));
        QVERIFY(about.isVisible());
    }
}

// Shown as the program shows it, the dialog blocks its owner until it is
// closed. The modal loop is answered from a polling timer with a bounded
// wait.
void AboutDialogTest::modalOverItsOwner()
{
    // As wide as the screen, so the dialog fits centred on it, and off the
    // screen's middle vertically, so centring on the screen would show.
    QWidget owner;
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    owner.setGeometry(screen.left(), screen.top(), screen.width(), 250);
    auto* ownerButton = new QPushButton(QStringLiteral("x"), &owner);
    ownerButton->setGeometry(10, 10, 80, 30);
    int ownerClicks = 0;
    connect(ownerButton, &QPushButton::clicked, this, [&ownerClicks] { ++ownerClicks; });
    owner.show();
    QVERIFY(QTest::qWaitForWindowExposed(&owner));
    const QPoint onOwnerButton = ownerButton->geometry().center();

    Rig rig(&owner);
    AboutDialog& about = *rig.about;

    bool seen = false;
    int clicksWhileOpen = -1;
    QPoint centre, ownerCentre;
    QWindow* transientParent = nullptr;
    QElapsedTimer waited;
    waited.start();
    QTimer poll;
    poll.setInterval(10);
    connect(&poll, &QTimer::timeout, this, [&] {
        if (!seen && QApplication::activeModalWidget() == &about && about.isVisible()) {
            seen = true;
            QTest::mouseClick(owner.windowHandle(), Qt::LeftButton, {}, onOwnerButton);
            clicksWhileOpen = ownerClicks;
            centre = about.frameGeometry().center();
            ownerCentre = owner.frameGeometry().center();
            transientParent = about.windowHandle()->transientParent();
            QTest::keyClick(about.windowHandle(), Qt::Key_Escape);
        } else if (waited.elapsed() > 5000) {
            about.done(-1);
        }
    });
    poll.start();
    ui::ModalDialogProvider provider;
    const int result = provider.Run(about);
    poll.stop();

    QVERIFY2(seen, "the dialog never showed modal");
    QCOMPARE(result, int(QDialog::Accepted));
    QCOMPARE(clicksWhileOpen, 0);
    QCOMPARE(transientParent, owner.windowHandle());
    // A Wayland client cannot place its windows: the compositor does. Where
    // windows have no side borders (wine's own frames), the toolkit takes
    // the frame for one it cannot measure and guesses 10 by 40 pixels: the
    // dialog sits that far off, still nowhere near the screen's middle.
    const QPoint guess =
        owner.frameGeometry().width() == owner.width() && owner.frameGeometry().top() < owner.geometry().top()
            ? QPoint(10, 40)
            : QPoint(0, 0);
    if (QGuiApplication::platformName() != QLatin1String("wayland"))
        QVERIFY2((centre - ownerCentre).manhattanLength() <= 2 + guess.manhattanLength(),
                 qPrintable(QStringLiteral("centred at %1,%2, owner at %3,%4")
                                .arg(centre.x())
                                .arg(centre.y())
                                .arg(ownerCentre.x())
                                .arg(ownerCentre.y())));
    QVERIFY(!about.isVisible());
    // Once it is closed the owner answers again.
    QTest::mouseClick(owner.windowHandle(), Qt::LeftButton, {}, onOwnerButton);
    QCOMPARE(ownerClicks, 1);
}

void AboutDialogTest::failedStartKeepsTheDialogOpen()
{
    Rig rig;
    const std::string program = "C:\\Tools\\sysinfo.exe";
    rig.registry.SetString(HKeyLocalMachine, "SOFTWARE\\Microsoft\\Shared Tools\\MSINFO", "PATH", program);
    rig.programs.files = {program};
    rig.programs.refusing = {program};
    AboutDialog& about = *rig.about;
    QVERIFY(ShowActive(about));

    QTest::mouseClick(rig.Child<QPushButton>("systemInfoButton"), Qt::LeftButton);

    QCOMPARE(rig.programs.attempts, std::vector<std::string>{program});
    QCOMPARE(rig.dialogs.messages.size(), 1u);
    QCOMPARE(rig.dialogs.messages[0].text, std::string("現時点ではｼｽﾃﾑ情報を使用できません"));
    QVERIFY(about.isVisible());

    // Started the second time round, and still open: only OK closes it.
    rig.programs.refusing.clear();
    QTest::mouseClick(rig.Child<QPushButton>("systemInfoButton"), Qt::LeftButton);
    QCOMPARE(rig.programs.started, std::vector<std::string>{program});
    QCOMPARE(rig.dialogs.messages.size(), 1u);
    QVERIFY(about.isVisible());
}

void AboutDialogTest::thisSystemsRegistryHasNoTool()
{
#ifdef _WIN32
    QSKIP("Windows has a registry of its own");
#else
    FakeDialogs dialogs;
    SystemRegistry registry;
    SystemProgramStarter programs;
    AboutDialog about({dialogs, registry, programs}, nullptr);
    QVERIFY(ShowActive(about));

    QTest::mouseClick(about.findChild<QPushButton*>(QStringLiteral("systemInfoButton")), Qt::LeftButton);

    QCOMPARE(dialogs.messages.size(), 1u);
    QCOMPARE(dialogs.messages[0].text, std::string("現時点ではｼｽﾃﾑ情報を使用できません"));
    QCOMPARE(dialogs.messages[0].buttons, MessageButtons::OK);
    QCOMPARE(dialogs.messages[0].icon, MessageIcon::None);
    QVERIFY(about.isVisible());
#endif
}

QTEST_MAIN(AboutDialogTest)

#include "AboutDialogTest.moc"
