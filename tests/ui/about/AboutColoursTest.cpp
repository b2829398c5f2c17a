// The About dialog's texts, whose colours are fixed, stay readable on any
// desktop: drawn, each stands on the dialog's own light face, not on the
// desktop's window colour, far enough from it in luminance to read. Run on
// the offscreen platform under a dark palette given to the program, and on
// an X server under the dark palettes two desktops give (qt6ct's "darker"
// with Fusion, GTK's Adwaita:dark), as their platform themes hand them on.

#include "AboutDialog.h"
#include "FakeProgramStarter.h"
#include "FakeRegistry.h"

#include "FakeDialogs.h"
#include "ProgramTexts.h"

#include <QApplication>
#include <QHash>
#include <QImage>
#include <QLabel>
#include <QPalette>
#include <QTest>

#include <cmath>

using namespace ordavia;
using namespace ordavia::about;
using ordavia::about::testing::FakeProgramStarter;
using ordavia::about::testing::FakeRegistry;
using ordavia::testing::FakeDialogs;

namespace {

// The relative luminance of a colour, and the contrast of two, as the
// accessibility guidelines for the web measure them.
double Luminance(QColor colour)
{
    const auto channel = [](double value) {
        value /= 255.0;
        return value <= 0.03928 ? value / 12.92 : std::pow((value + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(colour.red()) + 0.7152 * channel(colour.green()) + 0.0722 * channel(colour.blue());
}

double Contrast(QColor a, QColor b)
{
    const double lighter = std::max(Luminance(a), Luminance(b));
    const double darker = std::min(Luminance(a), Luminance(b));
    return (lighter + 0.05) / (darker + 0.05);
}

// The colour most of a region's pixels have: the ground its text stands on.
QColor Ground(const QImage& image)
{
    QHash<QRgb, int> counts;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            ++counts[image.pixel(x, y)];
    QRgb most = 0;
    int seen = -1;
    for (auto it = counts.constBegin(); it != counts.constEnd(); ++it)
        if (it.value() > seen) {
            most = it.key();
            seen = it.value();
        }
    return QColor::fromRgb(most);
}

// Whether some pixel is the text's own colour: the text is drawn in it.
bool Shows(const QImage& image, QColor colour)
{
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor pixel = image.pixelColor(x, y);
            if (std::abs(pixel.red() - colour.red()) + std::abs(pixel.green() - colour.green()) +
                    std::abs(pixel.blue() - colour.blue()) <=
                24)
                return true;
        }
    return false;
}

// The darkest of the dark palettes a program may be given.
QPalette DarkPalette()
{
    QPalette dark;
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        dark.setColor(group, QPalette::Window, QColor(0x20, 0x20, 0x20));
        dark.setColor(group, QPalette::WindowText, QColor(0xE0, 0xE0, 0xE0));
        dark.setColor(group, QPalette::Base, QColor(0x18, 0x18, 0x18));
        dark.setColor(group, QPalette::Text, QColor(0xE0, 0xE0, 0xE0));
        dark.setColor(group, QPalette::Button, QColor(0x30, 0x30, 0x30));
        dark.setColor(group, QPalette::ButtonText, QColor(0xE0, 0xE0, 0xE0));
    }
    return dark;
}

} // namespace

class AboutColoursTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // Where the platform gives no dark palette of a desktop's, the
        // program is given one itself.
        if (QGuiApplication::platformName() == QLatin1String("offscreen"))
            QApplication::setPalette(DarkPalette());
        QVERIFY2(Luminance(QApplication::palette().color(QPalette::Window)) < 0.1,
                 qPrintable(QStringLiteral("the desktop's window colour is %1, not a dark one")
                                .arg(QApplication::palette().color(QPalette::Window).name())));
    }

    // Each text whose colour is fixed, on the ground it is drawn on: black
    // and blue at 4.5:1 at least, as any text that must be read; the red of
    // the version, which no light ground takes to 4.5:1 (4:1 on white), at
    // the 3:1 of large type, and never on the desktop's own dark colour.
    void fixedColoursStandOnTheirOwnGround_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QColor>("colour");
        QTest::addColumn<double>("contrast");
        QTest::newRow("title") << QStringLiteral("title") << QColor(0x00, 0x00, 0xFF) << 4.5;
        QTest::newRow("version") << QStringLiteral("version") << QColor(0xFF, 0x00, 0x00) << 3.0;
        QTest::newRow("credits") << QStringLiteral("credits") << QColor(0x00, 0x00, 0x00) << 4.5;
        QTest::newRow("notice") << QStringLiteral("notice") << QColor(0x00, 0x00, 0x00) << 4.5;
    }

    void fixedColoursStandOnTheirOwnGround()
    {
        QFETCH(QString, name);
        QFETCH(QColor, colour);
        QFETCH(double, contrast);
        FakeDialogs dialogs;
        FakeRegistry registry;
        FakeProgramStarter programs;
        AboutDialog about({dialogs, registry, programs}, nullptr);
        about.show();
        QVERIFY(QTest::qWaitForWindowExposed(&about));
        auto* label = about.findChild<QLabel*>(name);
        QVERIFY(label != nullptr);
        const QImage drawn = about.grab(label->geometry()).toImage();
        const QColor ground = Ground(drawn);
        QVERIFY2(Shows(drawn, colour), qPrintable(QStringLiteral("no pixel of %1").arg(colour.name())));
        const double measured = Contrast(colour, ground);
        QVERIFY2(
            measured >= contrast,
            qPrintable(QStringLiteral("%1 on %2: %3:1").arg(colour.name(), ground.name()).arg(measured, 0, 'f', 2)));
        // The ground is the dialog's, not the desktop's.
        QVERIFY(Contrast(ground, QApplication::palette().color(QPalette::Window)) > 3);
    }
};

QTEST_MAIN(AboutColoursTest)
#include "AboutColoursTest.moc"
