// The preview window: its elements and places, its five texts, and how it
// hides, unloads and follows a new result.

#include "OutputsRig.h"
#include "UiTestSupport.h"

#include "BoardFonts.h"
#include "FakeProgram.h"
#include "MainWindow.h"
#include "PreviewWindow.h"
#include "SettingsStore.h"

#include <QAccessible>
#include <QFontMetrics>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTest>

#include <functional>

using namespace ordavia;
using namespace ordavia::ui;
using namespace ordavia::uitest;
using Outcome = ResultOutputs::Outcome;

namespace {

// The shared result for most tests here: with handle name "Tanuki" it gives result code 845U. The
// level goes in without the word "レベル", so a line showing "高等裁判所裁判官レベル" proves that the preview
// adds the ending itself.
GameState Kept()
{
    return Finished("公平な判断", 85, "高等裁判所裁判官");
}

// The lines from the top of the sheet down.
QStringList Texts(const PreviewWindow& preview)
{
    // Line() counts from the top of the sheet, so the list can be indexed with the PreviewLine
    // constants and compared directly with KeptTexts.
    QStringList texts;
    for (std::size_t line = 0; line < 5; ++line)
        texts.append(preview.Line(line)->text());
    return texts;
}

// The handle name and the code are passed together because the code depends on the name as well as
// the score: at 85 points "Tanuki" gives 845U and "花火" gives -302525U. The score shows as "85",
// with no decimals, although the state keeps a double.
QStringList KeptTexts(const QString& handleName, const QString& code)
{
    return {
        QStringLiteral("データ名：　公平な判断"), QStringLiteral("ハンドル名：　") + handleName,
        QStringLiteral("あなたの点数は：　85"),   QStringLiteral("あなたのレベルは：　高等裁判所裁判官レベル"),
        QStringLiteral("パスワード：　") + code,
    };
}

// Reads one text off the preview of a kept result, shown for "Tanuki".
using Reading = std::function<QString(PreviewWindow&)>;

} // namespace

// Lets a Reading travel through a test table column and come back out of QFETCH. The macro has to
// stand at global scope, so it follows the unnamed namespace instead of sitting beside the alias.
Q_DECLARE_METATYPE(Reading)

class PreviewTest : public QObject {
    Q_OBJECT

private slots:
    // Qt Test runs this once, before the first test and before any table is filled.
    void initTestCase() { PrepareUiTests(); }

    // Qt Test pairs a slot ending in _data with the test of the same name and runs that test once
    // for each row. Renaming one without the other leaves the test without its rows, and its
    // QFETCH then fails.
    void everyTextAsThePlayerReadsIt_data();
    void everyTextAsThePlayerReadsIt();

    void placesInTwips_data();
    void placesInTwips();
    void elements();
    void fiveTextsInAWindowBesideTheBoard();
    void everyLineShowsWhole_data();
    void everyLineShowsWhole();
    void aLineWiderThanTheScreenEndsInAnEllipsis();
    void readsAsAWindow();
    void cancelledLoadShowsNoWindow();
    void backHidesAndKeepsTheTexts_data();
    void backHidesAndKeepsTheTexts();
    void closeBoxUnloadsSoTheNextPreviewAsksAgain();
    void followsANewResult_data();
    void followsANewResult();
    void unloadedWithTheMainWindow_data();
    void unloadedWithTheMainWindow();
};

void PreviewTest::everyTextAsThePlayerReadsIt_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<Reading>("reading");
    // Takes the reading by value, so that the differently typed lambdas below all convert to
    // Reading and can be moved into the row.
    const auto row = [](const char* where, const char16_t* text, Reading reading) {
        QTest::newRow(where) << QString::fromUtf16(text) << std::move(reading);
    };
    // The index is captured by value because the inner lambda runs later, in the test itself, when
    // this call's argument is gone.
    const auto line = [](std::size_t at) { return [at](PreviewWindow& preview) { return preview.Line(at)->text(); }; };
    row("caption", u"印刷プレビュー", [](PreviewWindow& preview) { return preview.windowTitle(); });
    row("window's name", u"印刷プレビュー", [](PreviewWindow& preview) { return preview.accessibleName(); });
    row("sheet's name", u"印刷プレビュー", [](PreviewWindow& preview) { return preview.Sheet()->accessibleName(); });
    row("back button", u"戻る", [](PreviewWindow& preview) { return preview.BackButton()->text(); });
    row("back button's name", u"戻る", [](PreviewWindow& preview) { return preview.BackButton()->accessibleName(); });
    row("data name", u"データ名：　公平な判断", line(PreviewLine::DataName));
    row("handle name", u"ハンドル名：　Tanuki", line(PreviewLine::HandleName));
    // No "点" on the score line, unlike the saved and printed sheet.
    row("score", u"あなたの点数は：　85", line(PreviewLine::Score));
    row("level", u"あなたのレベルは：　高等裁判所裁判官レベル", line(PreviewLine::Level));
    row("result code", u"パスワード：　845U", line(PreviewLine::ResultCode));
}

void PreviewTest::everyTextAsThePlayerReadsIt()
{
    QFETCH(QString, text);
    QFETCH(Reading, reading);
    OutputsRig rig(Kept());
    // The answer has to be queued before ShowPreview, which asks for the handle name while it
    // loads the window.
    rig.dialogs.inputs.push_back("Tanuki");
    QCOMPARE(rig.outputs.ShowPreview(), Outcome::Done);
    PreviewWindow* preview = rig.outputs.LoadedPreview();
    // A failed QVERIFY returns from the test, so the window is not dereferenced below when there
    // is none.
    QVERIFY(preview != nullptr);
    const QString shown = reading(*preview);
    // The text is put in the message by hand because QCOMPARE prints Japanese characters as
    // escapes, which are hard to read in a failure.
    QVERIFY2(shown == text, qPrintable(QStringLiteral("shows: ") + shown));
}

void PreviewTest::placesInTwips_data()
{
    QTest::addColumn<double>("dpi");
    // 1440 twips make an inch, so 15 twips are one pixel at 96 dpi and two at 192. The sheet's
    // 4215 twips come to 281 and 562 pixels.
    QTest::addColumn<int>("scale"); // pixels per 15 twips
    QTest::newRow("96 dpi") << 96.0 << 1;
    QTest::newRow("192 dpi") << 192.0 << 2;
}

void PreviewTest::placesInTwips()
{
    QFETCH(double, dpi);
    QFETCH(int, scale);
    const GameState state = Kept();
    // The window is built directly, not through ShowPreview, so no handle name is asked for and no
    // long line can widen it. Its three arguments are declared first and therefore outlive it.
    testing::FakeDialogs dialogs;
    LoadedWindows windows;
    PreviewWindow preview(state, dialogs, windows);
    // Sets the resolution explicitly, which keeps the expected pixels independent of the screen
    // the test runs on.
    preview.ApplyDpi(dpi, dpi);

    // The places divided by 15, the twips of a pixel at 96 dpi.
    const auto at = [scale](int x, int y, int w, int h) { return QRect(x * scale, y * scale, w * scale, h * scale); };
    QCOMPARE(preview.size(), QSize(312 * scale, 213 * scale));
    QCOMPARE(preview.Sheet()->geometry(), at(16, 8, 281, 169));
    QCOMPARE(preview.BackButton()->geometry(), at(120, 184, 65, 25));
    QCOMPARE(preview.Line(PreviewLine::Score)->geometry(), at(24, 56, 225, 18));
    QCOMPARE(preview.Line(PreviewLine::Level)->geometry(), at(24, 72, 225, 18));
    QCOMPARE(preview.Line(PreviewLine::ResultCode)->geometry(), at(24, 88, 225, 18));
    // The boxes are 18 pixels high but stand 16 apart within a group, so neighbours overlap by 2:
    // this one ends at 34 and the handle name starts at 32.
    QCOMPARE(preview.Line(PreviewLine::DataName)->geometry(), at(24, 16, 225, 18));
    QCOMPARE(preview.Line(PreviewLine::HandleName)->geometry(), at(24, 32, 225, 18));
}

void PreviewTest::elements()
{
    const GameState state = Kept();
    testing::FakeDialogs dialogs;
    LoadedWindows windows;
    PreviewWindow preview(state, dialogs, windows);

    QCOMPARE(preview.windowTitle(), QStringLiteral("印刷プレビュー"));
    QCOMPARE(preview.accessibleName(), QStringLiteral("印刷プレビュー"));
    QVERIFY(preview.windowIcon().availableSizes().contains(QSize(32, 32))); // the program icon
    QVERIFY(preview.isWindow());
    QCOMPARE(preview.font().families(), InstalledBoardFamilies());

    // Back to front, as siblings are drawn.
    QStringList order;
    // Qt keeps children in stacking order, the first one at the back. The sheet has to come first,
    // or it would cover the lines that lie on it. Objects that are not widgets are skipped, as
    // they are never drawn.
    for (QObject* child : preview.children()) {
        if (child->isWidgetType())
            order.append(child->objectName());
    }
    QCOMPARE(order, (QStringList{"sheet", "backButton", "scoreLine", "levelLine", "resultCodeLine", "dataNameLine",
                                 "handleNameLine"}));

    QVERIFY(preview.Sheet()->isReadOnly());
    QVERIFY(preview.Sheet()->hasFrame());
    // The sheet is a read-only edit box used as white paper. It holds no text of its own, so it
    // needs an accessible name to be announced at all.
    QVERIFY(preview.Sheet()->text().isEmpty());
    QVERIFY(!preview.Sheet()->accessibleName().isEmpty());
    QCOMPARE(preview.Sheet()->palette().color(QPalette::Base), QColor(Qt::white));
    QCOMPARE(preview.BackButton()->text(), QStringLiteral("戻る"));
    QCOMPARE(preview.BackButton()->accessibleName(), QStringLiteral("戻る"));
    for (std::size_t line = 0; line < 5; ++line) {
        QLineEdit* box = preview.Line(line);
        // Unlike the sheet, the lines can be edited: the player may change what the preview shows.
        QVERIFY(!box->isReadOnly());
        QVERIFY(!box->hasFrame());
        QCOMPARE(box->palette().color(QPalette::Base), QColor(Qt::white));
        QCOMPARE(box->font().families(), InstalledBoardFamilies());
    }

    // Tab goes down the sheet to the button.
    QWidget* from = preview.Line(PreviewLine::DataName);
    QList<QWidget*> chain;
    // Five steps from the data name must reach the other four lines and then the button. This
    // order differs from the stacking order checked above, so it does not follow from the order of
    // the children.
    for (int i = 0; i < 5; ++i) {
        from = from->nextInFocusChain();
        // The focus chain also holds widgets that take no focus. Tab passes over them, so the walk
        // does too.
        while (from->focusPolicy() == Qt::NoFocus)
            from = from->nextInFocusChain();
        chain.append(from);
    }
    QCOMPARE(chain, (QList<QWidget*>{preview.Line(PreviewLine::HandleName), preview.Line(PreviewLine::Score),
                                     preview.Line(PreviewLine::Level), preview.Line(PreviewLine::ResultCode),
                                     preview.BackButton()}));
}

void PreviewTest::fiveTextsInAWindowBesideTheBoard()
{
    OutputsRig rig(Kept());
    rig.dialogs.inputs.push_back("Tanuki");
    QCOMPARE(rig.outputs.ShowPreview(), Outcome::Done);

    // One prompt for the whole load: the handle name is the only thing the player is asked for.
    QCOMPARE(rig.dialogs.prompts.size(), std::size_t{1});
    QCOMPARE(Q(rig.dialogs.prompts[0].prompt), QStringLiteral("ハンドル名を入力して下さい"));
    PreviewWindow* preview = rig.outputs.LoadedPreview();
    QVERIFY(preview != nullptr);
    // No "点" on the score line, unlike the saved and printed sheet.
    QCOMPARE(Texts(*preview), KeptTexts(QStringLiteral("Tanuki"), QStringLiteral("845U")));
    QVERIFY(preview->isVisible());
    // The preview must not block the board, which stays usable beside it.
    QCOMPARE(preview->windowModality(), Qt::NonModal);
    // No main window is loaded in this rig, so the preview is the only entry and stands at index
    // 0.
    QCOMPARE(rig.windows.Count(), 1);
    QCOMPARE(rig.windows.At(0), preview);
    for (std::size_t line = 0; line < 5; ++line) {
        // A screen reader reads each line as the player sees it, and a line
        // wider than its box shows its start.
        QCOMPARE(preview->Line(line)->accessibleName(), preview->Line(line)->text());
        QCOMPARE(preview->Line(line)->cursorPosition(), 0);
    }
    QVERIFY(rig.dialogs.messages.empty());
}

void PreviewTest::everyLineShowsWhole_data()
{
    QTest::addColumn<QString>("dataName");
    QTest::addColumn<double>("score");
    QTest::addColumn<QString>("level");
    QTest::addColumn<QString>("handleName");
    // Says whether the texts force the window past its drawn width. The short row guards the other
    // direction: a window that grew without need would fail there.
    QTest::addColumn<bool>("wider"); // than the window was drawn
    QTest::newRow("short lines") << QStringLiteral("問題") << 5.0 << QStringLiteral("小学生") << QStringLiteral("A")
                                 << false;
    QTest::newRow("the longest level") << QStringLiteral("公平な判断") << 95.0 << QStringLiteral("最高裁判所裁判官")
                                       << QStringLiteral("Tanuki") << true;
    // This row also has a score with fifteen decimals, so the score line is long as well as the
    // data name.
    QTest::newRow("a long data name") << QStringLiteral("とても長い名前の問題ファイルです") << 0.333333333333333
                                      << QStringLiteral("小学生") << QStringLiteral("A") << true;
    QTest::newRow("a long handle name") << QStringLiteral("問題") << 5.0 << QStringLiteral("小学生")
                                        << QStringLiteral("とても長いハンドル名を付けました") << true;
}

void PreviewTest::everyLineShowsWhole()
{
    QFETCH(QString, dataName);
    QFETCH(double, score);
    QFETCH(QString, level);
    QFETCH(QString, handleName);
    QFETCH(bool, wider);
    OutputsRig rig(Finished(dataName.toStdString(), score, level.toStdString()));
    rig.dialogs.inputs.push_back(handleName.toStdString());
    QCOMPARE(rig.outputs.ShowPreview(), Outcome::Done);
    PreviewWindow* preview = rig.outputs.LoadedPreview();
    QVERIFY(preview != nullptr);

    // The window was loaded for the screen it is on, so the expected pixels are worked out from
    // its own resolution and not from a fixed 96 dpi.
    const int dpi = preview->logicalDpiX();
    const QRect drawn = PreviewClientArea.ToPixels(dpi, dpi);
    for (std::size_t line = 0; line < 5; ++line) {
        QLineEdit* box = preview->Line(line);
        // Two pixels each side of the text and one for the cursor.
        const int text = QFontMetrics(box->font()).horizontalAdvance(box->text());
        // At 96 dpi a box of the drawn width, 225 pixels, takes a text of up to 220.
        QVERIFY2(text + 5 <= box->width(), qPrintable(box->text()));
        // A box that grew must still lie on the paper, so the sheet has to widen along with the
        // lines.
        QVERIFY(preview->Sheet()->geometry().contains(box->geometry()));
    }
    // Long texts change the width only. The height stays as drawn.
    QCOMPARE(preview->height(), drawn.height());
    QCOMPARE(preview->width() > drawn.width(), wider);
    // The sheet and the button keep their places against the window's edges
    // and middle.
    const int grown = preview->width() - drawn.width();
    const TwipRect sheet{240, 120, 4215, 2535};
    const TwipRect back{1800, 2760, 975, 375};
    QCOMPARE(preview->Sheet()->width(), sheet.ToPixels(dpi, dpi).width() + grown);
    QCOMPARE(preview->BackButton()->x(), back.ToPixels(dpi, dpi).x() + grown / 2);
}

// Past the screen's width a line ends in "…" after its last whole
// character, while its tooltip and its accessible name hold all of it; the
// player who edits it has it whole.
void PreviewTest::aLineWiderThanTheScreenEndsInAnEllipsis()
{
    OutputsRig rig(Kept());
    // The 300 characters must need more room than the screen has. On a screen wide enough for
    // them, the width check below would fail.
    const QString handleName(300, QChar(0x25A0)); // ■, inked to its edges
    rig.dialogs.inputs.push_back(handleName.toStdString());
    QCOMPARE(rig.outputs.ShowPreview(), Outcome::Done);
    PreviewWindow* preview = rig.outputs.LoadedPreview();
    QVERIFY(preview != nullptr);
    // Growth stops at the available width, which leaves out areas such as a taskbar.
    QCOMPARE(preview->width(), preview->screen()->availableGeometry().width());

    // Line() hands out a plain QLineEdit, while Shown() and LineRect() belong to the preview's own
    // box class.
    auto* line = static_cast<PreviewLineBox*>(preview->Line(PreviewLine::HandleName));
    const QString whole = QStringLiteral("ハンドル名：　") + handleName;
    QCOMPARE(line->text(), whole);
    QCOMPARE(line->accessibleName(), whole);
    QCOMPARE(line->toolTip(), whole);
    const QString shown = line->Shown();
    // Without its last character, the "…", the shown text must be an unchanged beginning of the
    // whole one. This catches an ellipsis in the middle as well as altered characters.
    QVERIFY2(shown.endsWith(QChar(0x2026)) && whole.startsWith(shown.chopped(1)), qPrintable(shown));
    QVERIFY(line->fontMetrics().horizontalAdvance(shown) <= line->LineRect().width());
    // Where the line ends stand the three dots of "…", which ink little of
    // their place, not a ■ cut in two, which inks most of it.
    const QImage drawn = line->grab().toImage();
    // The grabbed image counts device pixels while the widget's measures are logical ones, so each
    // coordinate is multiplied by the ratio before it is used on the image.
    const qreal ratio = drawn.devicePixelRatio();
    const QRect rect = line->LineRect();
    const int end = rect.left() + line->fontMetrics().horizontalAdvance(shown);
    const int dots = line->fontMetrics().horizontalAdvance(QChar(0x2026));
    int inked = 0;
    int all = 0;
    // Scans from the start of the "…" to the right edge of the box, margin included, so ink
    // spilling past the text area counts too. The inner loop's step counts every pixel looked at.
    for (int x = static_cast<int>((end - dots) * ratio); x < static_cast<int>(line->width() * ratio); ++x)
        for (int y = static_cast<int>(rect.top() * ratio); y <= static_cast<int>(rect.bottom() * ratio); ++y, ++all)
            inked += drawn.pixelColor(x, y).lightness() < 128 ? 1 : 0;
    // Less than a fifth may be dark: of 1000 pixels, 199 pass and 200 fail. An empty scan fails as
    // well, because 0 is not less than 0.
    QVERIFY2(inked * 5 < all, qPrintable(QStringLiteral("%1 of %2 pixels inked").arg(inked).arg(all)));
    // A line that fits keeps no tooltip.
    QCOMPARE(preview->Line(PreviewLine::Level)->toolTip(), QString());

    // Only the drawing is shortened. Taking the focus must not put the "…" into the text the
    // player edits.
    line->setFocus();
    QCOMPARE(line->text(), whole);
}

// A screen reader announces the preview as a window of its own, by its
// caption.
void PreviewTest::readsAsAWindow()
{
    OutputsRig rig(Kept());
    rig.dialogs.inputs.push_back("Tanuki");
    QCOMPARE(rig.outputs.ShowPreview(), Outcome::Done);
    // Qt owns the interface and keeps it in its cache, so it is not deleted here.
    QAccessibleInterface* window = QAccessible::queryAccessibleInterface(rig.outputs.LoadedPreview());
    QVERIFY(window != nullptr);
    QCOMPARE(window->role(), QAccessible::Window);
    QCOMPARE(window->text(QAccessible::Name), QStringLiteral("印刷プレビュー"));
}

void PreviewTest::cancelledLoadShowsNoWindow()
{
    OutputsRig rig(Kept());
    // An empty optional stands for Cancel in the name prompt, as opposed to an empty name.
    rig.dialogs.inputs.push_back(std::nullopt);
    QCOMPARE(rig.outputs.ShowPreview(), Outcome::Cancelled);
    QVERIFY(rig.outputs.LoadedPreview() == nullptr);
    QCOMPARE(rig.windows.Count(), 0);
    // LoadedPreview() is already null, so a window left on the screen could only be found among
    // the application's own. A hidden one is tolerated.
    for (QWidget* window : QApplication::topLevelWidgets())
        QVERIFY(!qobject_cast<PreviewWindow*>(window) || !window->isVisible());

    // The next preview loads it.
    rig.dialogs.inputs.push_back("Tanuki");
    QCOMPARE(rig.outputs.ShowPreview(), Outcome::Done);
    QVERIFY(rig.outputs.LoadedPreview() != nullptr);
    // The cancelled question counts as the first prompt. Nothing was kept from it, so the second
    // preview had to ask again.
    QCOMPARE(rig.dialogs.prompts.size(), std::size_t{2});
}

void PreviewTest::backHidesAndKeepsTheTexts_data()
{
    // No tested key has the value 0, so it is free to mark the mouse row.
    QTest::addColumn<int>("key"); // 0: a click
    QTest::newRow("click") << 0;
    QTest::newRow("Space on the button") << int(Qt::Key_Space);
    QTest::newRow("Enter on the button") << int(Qt::Key_Return);
    QTest::newRow("Esc") << int(Qt::Key_Escape);
}

void PreviewTest::backHidesAndKeepsTheTexts()
{
    QFETCH(int, key);
    OutputsRig rig(Kept());
    rig.dialogs.inputs.push_back("Tanuki");
    QCOMPARE(rig.outputs.ShowPreview(), Outcome::Done);
    // A QPointer turns null when the window is deleted, so the later comparisons would notice a
    // window that was replaced and not just hidden.
    QPointer<PreviewWindow> preview = rig.outputs.LoadedPreview();
    QVERIFY(preview);
    preview->activateWindow();
    // There is no focus widget until the window is active, so the focus check has to wait for it.
    QVERIFY(WaitActive(*preview));
    QCOMPARE(QApplication::focusWidget(), preview->BackButton());

    // The player's own change to a line stays too.
    preview->Line(PreviewLine::HandleName)->setText(QStringLiteral("ハンドル名：　Jet"));
    // Esc goes to a text line and not to the button, which shows that it works from anywhere the
    // player may be typing. Space and Enter press the button that has the focus.
    if (key == 0)
        preview->BackButton()->click();
    else if (key == Qt::Key_Escape)
        QTest::keyClick(preview->Line(PreviewLine::Level), Qt::Key_Escape);
    else
        QTest::keyClick(preview->BackButton(), Qt::Key(key));
    QVERIFY(!preview->isVisible());
    // Hidden is not unloaded: the window stays registered and ShowPreview brings the same one
    // back.
    QCOMPARE(rig.outputs.LoadedPreview(), preview.data());
    QCOMPARE(rig.windows.Count(), 1);

    QCOMPARE(rig.outputs.ShowPreview(), Outcome::Done);
    QCOMPARE(rig.dialogs.prompts.size(), std::size_t{1}); // not asked again
    QCOMPARE(rig.outputs.LoadedPreview(), preview.data());
    QVERIFY(preview->isVisible());
    QStringList expected = KeptTexts(QStringLiteral("Tanuki"), QStringLiteral("845U"));
    // Only the edited line differs. The code stays 845U, the one for "Tanuki", because editing a
    // line does not work the result out again.
    expected[PreviewLine::HandleName] = QStringLiteral("ハンドル名：　Jet");
    QCOMPARE(Texts(*preview), expected);
}

void PreviewTest::closeBoxUnloadsSoTheNextPreviewAsksAgain()
{
    OutputsRig rig(Kept());
    rig.dialogs.inputs.push_back("Tanuki");
    // Both answers are queued at the start; the second is used only if the closed window really
    // asks again.
    rig.dialogs.inputs.push_back("花火");
    QCOMPARE(rig.outputs.ShowPreview(), Outcome::Done);
    QPointer<PreviewWindow> first = rig.outputs.LoadedPreview();
    QVERIFY(first);

    QVERIFY(first->close());
    // The outputs forget the window at once, but the object is deleted later from the event loop.
    // That is why the next check keeps trying while events are processed.
    QVERIFY(rig.outputs.LoadedPreview() == nullptr);
    QTRY_VERIFY(first.isNull()); // the texts went with it
    QCOMPARE(rig.windows.Count(), 0);

    QCOMPARE(rig.outputs.ShowPreview(), Outcome::Done);
    QCOMPARE(rig.dialogs.prompts.size(), std::size_t{2});
    PreviewWindow* second = rig.outputs.LoadedPreview();
    QVERIFY(second != nullptr);
    QVERIFY(second->isVisible());
    // Same result, different name: the changed code shows that it was worked out afresh for the
    // new window.
    QCOMPARE(Texts(*second), KeptTexts(QStringLiteral("花火"), QStringLiteral("-302525U")));
    QCOMPARE(rig.windows.Count(), 1);
}

void PreviewTest::followsANewResult_data()
{
    // No row joins the same result with Cancel: that case asks no question, so there would be
    // nothing to cancel.
    QTest::addColumn<bool>("hidden");     // 戻る pressed before the new quiz
    QTest::addColumn<bool>("sameResult"); // the new quiz ends with the same result
    QTest::addColumn<bool>("cancel");     // Cancel when asked for the name again
    QTest::newRow("hidden, another result") << true << false << false;
    QTest::newRow("left open, another result") << false << false << false;
    QTest::newRow("hidden, the same result again") << true << true << false;
    QTest::newRow("hidden, another result, Cancel") << true << false << true;
    QTest::newRow("left open, another result, Cancel") << false << false << true;
}

void PreviewTest::followsANewResult()
{
    QFETCH(bool, hidden);
    QFETCH(bool, sameResult);
    QFETCH(bool, cancel);

    OutputsRig rig(Kept());
    rig.dialogs.inputs.push_back("Tanuki");
    QCOMPARE(rig.outputs.ShowPreview(), Outcome::Done);
    QPointer<PreviewWindow> preview = rig.outputs.LoadedPreview();
    QVERIFY(preview);
    if (hidden)
        preview->BackButton()->click();

    // A new start, then the new quiz's result.
    rig.state.questionNumber = 0;
    rig.state.score = 0.0;
    QCOMPARE(rig.outputs.ShowPreview(), Outcome::Refused);
    rig.state = sameResult ? Kept() : Finished("法律の問題", 64.5, "地方裁判所裁判官");
    // The optional is spelled out because std::nullopt and a plain string have no common type for
    // the conditional. With the same result this answer stays unused in the queue.
    rig.dialogs.inputs.push_back(cancel ? std::nullopt : std::optional<std::string>("Jet"));
    QCOMPARE(rig.outputs.ShowPreview(), cancel ? Outcome::Cancelled : Outcome::Done);

    // The unsigned suffixes matter: an int chosen at run time would be a narrowing conversion
    // inside the braces and would not compile.
    QCOMPARE(rig.dialogs.prompts.size(), std::size_t{sameResult ? 1u : 2u});
    QCOMPARE(rig.outputs.LoadedPreview(), preview.data()); // the same window, still loaded
    if (cancel) {
        // What it holds is not the result on the board, so it is not shown.
        QVERIFY(!preview->isVisible());
        return;
    }
    QVERIFY(preview->isVisible());
    if (sameResult) {
        // "Jet" was waiting in the queue, so the kept "Tanuki" shows that the texts were not
        // loaded again.
        QCOMPARE(Texts(*preview), KeptTexts(QStringLiteral("Tanuki"), QStringLiteral("845U")));
    } else {
        // 64.5 rounds to 64 "@", 32.5 to 32 " ".
        QCOMPARE(Texts(*preview), (QStringList{
                                      QStringLiteral("データ名：　法律の問題"),
                                      QStringLiteral("ハンドル名：　Jet"),
                                      QStringLiteral("あなたの点数は：　64.5"),
                                      QStringLiteral("あなたのレベルは：　地方裁判所裁判官レベル"),
                                      QStringLiteral("パスワード：　74 @"),
                                  }));
    }
}

void PreviewTest::unloadedWithTheMainWindow_data()
{
    QTest::addColumn<bool>("hidden");
    QTest::newRow("open") << false;
    QTest::newRow("hidden") << true;
}

void PreviewTest::unloadedWithTheMainWindow()
{
    QFETCH(bool, hidden);
    OutputsRig rig(Kept());
    testing::FakeProgram program;
    SettingsStore settings;
    // Shares the rig's window list, which is how closing it can reach the preview. It is declared
    // after everything it uses and is therefore destroyed first.
    MainWindow main({rig.dialogs, program, settings, rig.windows});
    main.Load();
    main.show();
    rig.dialogs.inputs.push_back("Tanuki");
    QCOMPARE(rig.outputs.ShowPreview(), Outcome::Done);
    QPointer<PreviewWindow> preview = rig.outputs.LoadedPreview();
    QVERIFY(preview);
    // The main window was loaded first and holds index 0, so the preview follows at 1.
    QCOMPARE(rig.windows.Count(), 2);
    QCOMPARE(rig.windows.At(1), preview.data());
    if (hidden)
        preview->BackButton()->click();

    QVERIFY(main.close());
    // The outputs must drop their pointer as well, or a later ShowPreview would use a deleted
    // window. A preview hidden with 戻る is still loaded and has to go the same way.
    QVERIFY(rig.outputs.LoadedPreview() == nullptr);
    QTRY_VERIFY(preview.isNull());
    // Closing unloads the preview but leaves the main window in the list, now as its only entry.
    QCOMPARE(rig.windows.Count(), 1);
    QCOMPARE(rig.windows.At(0), &main);
}

QTEST_MAIN(PreviewTest)
#include "PreviewTest.moc"
