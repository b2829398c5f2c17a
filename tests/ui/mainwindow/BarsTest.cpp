// The toolbar and the status bar as controls: the buttons, their keys and
// pictures, sharp at any pixel density and drawn anew for it; the two panels, the date and time
// forms, and how the bar keeps them current by itself.

#include "LoneWindow.h"
#include "UiTestSupport.h"

#include "ImageList.h"
#include "MainWindow.h"
#include "StatusBar.h"
#include "ToolBar.h"
#include "ToolbarIcons.h"

#include <QAccessible>
#include <QSet>

#include <memory>

using namespace ordavia;
using namespace ordavia::uitest;

namespace {

// A clock the test sets, counting how often the bar reads it.
struct TestClock {
    // Tests change this after the bar is built; the bar sees the new moment at its next reading.
    QDateTime now;
    // Lets a test prove that the bar did not wake, which its texts alone could not show.
    int reads = 0;

    // The function returned points back to this clock, so the clock must outlive the bar that
    // reads it. The tests declare it before the bar or board, which are then destroyed first.
    ui::StatusBar::Clock Reader()
    {
        return [this] {
            ++reads;
            return now;
        };
    }
};

// Milliseconds matter here: the tests start a fraction of a second before a text changes, to keep
// the real wait short.
QDateTime At(int year, int month, int day, int hour, int minute, int second, int msec)
{
    return QDateTime(QDate(year, month, day), QTime(hour, minute, second, msec));
}

// Gives an empty name where the object has no accessible interface, so comparing it with a real
// name fails instead of crashing.
QString NameOf(QObject* object)
{
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(object);
    return accessible != nullptr ? accessible->text(QAccessible::Name) : QString();
}

// Every distinct pixel value counts, alpha included, so full transparency is one entry of the set.
QSet<QRgb> Colours(const QImage& image)
{
    QSet<QRgb> colours;
    // One fixed format, so that values taken from images of different origin can be compared.
    const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < argb.height(); ++y)
        for (int x = 0; x < argb.width(); ++x)
            colours.insert(argb.pixel(x, y));
    return colours;
}

} // namespace

// Qt Test runs each private slot as a test, and one ending in _data first fills the table for the
// slot of the same name. Each test builds the objects it looks at, so none depends on what another
// left behind.
class BarsTest : public QObject {
    Q_OBJECT

private slots:
    // Qt Test calls this once, before the first test.
    void initTestCase() { PrepareUiTests(); }

    // The toolbar.

    void toolbarButtons_data()
    {
        // The names and types of the columns must match the QFETCH lines of the test, which look
        // them up by name at run time.
        QTest::addColumn<double>("dpi");
        QTest::addColumn<QList<QRect>>("buttons"); // 開く, 上書き保存, 印刷
        QTest::addColumn<QRect>("separator");
        // 23 x 22 pixels at 96 DPI, side by side, the separator between the
        // second and the third.
        QTest::newRow("96 dpi") << 96.0 << QList<QRect>{QRect(3, 3, 23, 22), QRect(26, 3, 23, 22), QRect(57, 3, 23, 22)}
                                << QRect(49, 3, 8, 22);
        // Twice the values at 96 DPI. The parts still join without a gap: the second button ends
        // at 52 + 46 = 98, where the separator starts, and 98 + 16 = 114 is where the third
        // begins.
        QTest::newRow("192 dpi") << 192.0
                                 << QList<QRect>{QRect(6, 6, 46, 44), QRect(52, 6, 46, 44), QRect(114, 6, 46, 44)}
                                 << QRect(98, 6, 16, 44);
    }

    void toolbarButtons()
    {
        QFETCH(double, dpi);
        QFETCH(QList<QRect>, buttons);
        QFETCH(QRect, separator);
        Board board;
        // Sets the density by hand, so the expected pixels do not depend on the screen of the
        // machine.
        board.window.ApplyDpi(dpi, dpi);
        ui::ToolBar* bar = board.window.ToolBarControl();
        const QStringList keys{QStringLiteral("開く"), QStringLiteral("上書き保存"), QStringLiteral("印刷")};
        QCOMPARE(bar->Keys(), keys);
        for (int i = 0; i < 3; ++i) {
            ui::ToolBarButton* button = bar->Button(keys[i]);
            // Stops the test before a missing button is used below.
            QVERIFY(button != nullptr);
            QCOMPARE(button->geometry(), buttons[i]);
            // 16 x 16 at 96 DPI, 32 x 32 at 192.
            QCOMPARE(button->iconSize(), QSize(16, 16) * (dpi / 96));
        }
        // The whole list is compared, so a second separator would fail too.
        QCOMPARE(bar->Separators(), QList<QRect>{separator});
        // A key must match as a whole: this one is only the end of 上書き保存 and finds no button.
        QVERIFY(bar->Button(QStringLiteral("保存")) == nullptr);
    }

    void toolbarButtonsForKeyboardAndScreenReader()
    {
        Board board;
        ui::ToolBar* bar = board.window.ToolBarControl();
        QCOMPARE(NameOf(bar), QStringLiteral("ツールバー"));
        // The interface is there to be used: without one, the name compared just before would have
        // been empty and the test over.
        QCOMPARE(QAccessible::queryAccessibleInterface(bar)->role(), QAccessible::ToolBar);
        // A set, so two buttons with the same tip would leave fewer than three entries at the end.
        QSet<QString> tips;
        for (const QString& key : bar->Keys()) {
            ui::ToolBarButton* button = bar->Button(key);
            QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(button);
            QCOMPARE(accessible->role(), QAccessible::Button);
            QCOMPARE(accessible->text(QAccessible::Name), key);
            // The screen reader is told the same words that the mouse pointer brings up.
            QCOMPARE(accessible->text(QAccessible::Description), button->toolTip());
            // Japanese, and a tip of its own.
            QVERIFY(button->toolTip().contains(
                QRegularExpression(QStringLiteral("[\\x{3040}-\\x{30FF}\\x{4E00}-\\x{9FFF}]"))));
            tips.insert(button->toolTip());
            // The board's buttons keep the keyboard to themselves.
            QCOMPARE(button->focusPolicy(), Qt::NoFocus);
        }
        QCOMPARE(tips.size(), 3);
    }

    void buttonsShowTheirPictures()
    {
        Board board;
        const ui::ImageList& pictures = board.window.ToolbarPictures();
        // Ties the key of each button to the name its picture has in the list; the two are
        // separate sets of names.
        const std::pair<std::string_view, std::string_view> keyed[] = {
            {ui::MainWindowTexts::OpenButton, ui::pictures::Open},
            {ui::MainWindowTexts::SaveButton, ui::pictures::Save},
            {ui::MainWindowTexts::PrintButton, ui::pictures::Print},
        };
        for (const auto& [key, picture] : keyed) {
            // The ratio of 1.0 is given so that the result is 16 x 16 device pixels on a dense
            // screen as well.
            const QImage shown =
                board.window.ToolBarControl()->Button(Q(key))->icon().pixmap(QSize(16, 16), 1.0).toImage();
            // Converted first, because images in different formats do not compare as equal.
            QCOMPARE(shown.convertToFormat(QImage::Format_ARGB32), pictures.Image(Q(picture)));
        }
    }

    // Our three drawings: 16 x 16 in sixteen colours, on silver that is left
    // out.
    void picturesAreDrawnOnTheMask()
    {
        // The list gets the mask colour when it is made, before a picture is added, and leaves
        // that colour out of what it hands back.
        ui::ImageList list(QColor::fromRgb(ui::ToolbarMask));
        ui::AddToolbarPictures(list);
        for (std::string_view key : {ui::pictures::Open, ui::pictures::Save, ui::pictures::Print}) {
            QVERIFY(list.Contains(Q(key)));
            const QImage picture = list.Image(Q(key));
            QCOMPARE(picture.size(), QSize(16, 16));
            const QSet<QRgb> colours = Colours(picture);
            // The silver must be gone and full transparency there in its place; either check alone
            // would pass a picture that was only half masked.
            QVERIFY(!colours.contains(ui::ToolbarMask));
            QVERIFY(colours.contains(qRgba(0, 0, 0, 0)));
            // The transparent entry is counted among the sixteen.
            QVERIFY(colours.size() <= 16);
            // The corner belongs to the background, so it must have been masked out.
            QCOMPARE(qAlpha(picture.pixel(0, 0)), 0);
            int drawn = 0;
            // Counts the fully opaque colours, so a picture that came out blank or in one flat
            // colour fails below.
            for (QRgb colour : colours)
                drawn += qAlpha(colour) == 255 ? 1 : 0;
            QVERIFY(drawn >= 3);
        }
        // An unknown key gives a null icon, not some other picture.
        QVERIFY(list.Icon(QStringLiteral("Close")).isNull());
    }

    void picturesStaySharp_data()
    {
        QTest::addColumn<int>("side"); // device pixels
        // The side is 16 times the scale: 1.25 gives 20, 1.5 gives 24.
        QTest::newRow("1x") << 16;
        QTest::newRow("1.25x") << 20;
        QTest::newRow("1.5x") << 24;
        QTest::newRow("2x") << 32;
        QTest::newRow("3x") << 48;
        QTest::newRow("4x") << 64;
    }

    // At its own size a picture is its sixteen-colour drawing, pixel for
    // pixel. At any other it is drawn anew: in the drawing's colours but
    // where slanted edges are smoothed; at a whole multiple, with every
    // cell's colour showing where the cell is, and from twice up with
    // outlines finer than the cells.
    void picturesStaySharp()
    {
        QFETCH(int, side);
        ui::ImageList list(QColor::fromRgb(ui::ToolbarMask));
        ui::AddToolbarPictures(list);
        for (std::string_view key : {ui::pictures::Open, ui::pictures::Save, ui::pictures::Print}) {
            const QImage picture = list.Image(Q(key));
            // Asked for at ratio 1.0, so the side is in device pixels whatever screen the test
            // runs on.
            const QImage drawn =
                list.Icon(Q(key)).pixmap(QSize(side, side), 1.0).toImage().convertToFormat(QImage::Format_ARGB32);
            QCOMPARE(drawn.size(), QSize(side, side));
            // At this size no tolerance applies, and the looser checks below have nothing to add.
            if (side == 16) {
                QCOMPARE(drawn, picture);
                continue;
            }
            // The palette comes from the small drawing and is the measure for the larger one.
            const QSet<QRgb> colours = Colours(picture);
            int opaque = 0;
            int ownColour = 0;
            for (int y = 0; y < side; ++y)
                for (int x = 0; x < side; ++x)
                    if (qAlpha(drawn.pixel(x, y)) == 255) {
                        ++opaque;
                        // Smoothing can blend two colours into an opaque third, so not every
                        // opaque pixel has to be in the palette.
                        ownColour += colours.contains(drawn.pixel(x, y)) ? 1 : 0;
                    }
            // At least 85 in 100: of 300 opaque pixels, 255 must have a colour of the drawing.
            // Multiplying before dividing keeps the integer rounding below one pixel.
            QVERIFY2(ownColour >= opaque * 85 / 100, qPrintable(QStringLiteral("%1 of %2").arg(ownColour).arg(opaque)));

            // At 20 or 24 pixels a cell is 1.25 or 1.5 pixels wide and its edges fall inside
            // pixels, so a comparison cell by cell has no meaning there.
            if (side % 16 != 0)
                continue;
            // The first device pixel of a cell. With a side of 48, cell 3 starts at 9 and cell 4
            // at 12, so cell 3 covers pixels 9 to 11.
            const auto edge = [side](int cell) { return cell * side / 16; };
            int cells = 0;
            int kept = 0;
            int finer = 0;
            for (int y = 0; y < 16; ++y) {
                for (int x = 0; x < 16; ++x) {
                    const QRgb colour = picture.pixel(x, y);
                    // The distinct colours within one cell of the enlarged picture, for instance 2
                    // x 2 pixels at a side of 32.
                    QSet<QRgb> block;
                    for (int py = edge(y); py < edge(y + 1); ++py)
                        for (int px = edge(x); px < edge(x + 1); ++px)
                            block.insert(drawn.pixel(px, py));
                    // More than one colour means that detail finer than the cell was drawn; plain
                    // enlarging would give one. This is counted before transparent cells are
                    // skipped, since an outline may run into those too.
                    finer += block.size() > 1 ? 1 : 0;
                    if (qAlpha(colour) != 255)
                        continue;
                    ++cells;
                    // The cell's colour need only appear somewhere in its block, which leaves room
                    // for a finer outline beside it.
                    kept += block.contains(colour) ? 1 : 0;
                }
            }
            // Nine in ten, rounded down: of 100 opaque cells, 90 must still show their colour.
            QVERIFY2(kept >= cells * 9 / 10, qPrintable(QStringLiteral("%1 of %2 cells").arg(kept).arg(cells)));
            if (side >= 32)
                QVERIFY2(finer >= cells / 4, qPrintable(QStringLiteral("%1 of %2 cells").arg(finer).arg(cells)));
        }
    }

    // On the screen, at this run's pixel density: the picture's place shows
    // the picture as drawn for that density, device pixel for device pixel.
    void picturesOnTheScreen()
    {
        Board board;
        // Shown first, so that the buttons take on the pixel density of the screen they are on.
        board.window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&board.window));
        for (const QString& key : board.window.ToolBarControl()->Keys()) {
            ui::ToolBarButton* button = board.window.ToolBarControl()->Button(key);
            // The grab has the density of the widget, and its ratio is used below to ask for the
            // picture at the same one.
            const QImage face = button->grab().toImage().convertToFormat(QImage::Format_ARGB32);
            const qreal ratio = face.devicePixelRatio();
            const QImage picture =
                button->icon().pixmap(QSize(16, 16), ratio).toImage().convertToFormat(QImage::Format_ARGB32);
            // A picture of any other size would have been scaled on its way to the screen, and the
            // comparison pixel by pixel would be off.
            QCOMPARE(picture.size(), QSize(16, 16) * ratio);
            // The picture is centred. The halving is in whole units before the ratio is applied: a
            // button of 23 x 22 gives 3 and 3, which at a ratio of 2 is pixel 6, 6.
            const QPoint at(qRound((button->width() - 16) / 2 * ratio), qRound((button->height() - 16) / 2 * ratio));
            int compared = 0;
            for (int y = 0; y < picture.height(); ++y) {
                for (int x = 0; x < picture.width(); ++x) {
                    const QRgb colour = picture.pixel(x, y);
                    // Where the picture is not fully opaque the button's face shows through, so
                    // the pixel on the screen differs by right.
                    if (qAlpha(colour) != 255)
                        continue;
                    ++compared;
                    QCOMPARE(face.pixel(at.x() + x, at.y() + y), colour);
                }
            }
            // Without this, a picture with hardly any opaque pixels would pass with nothing
            // compared.
            QVERIFY(compared > 20);
        }
    }

    void pressingAButtonNamesItsKey()
    {
        Board board;
        board.window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&board.window));
        ui::ToolBar* bar = board.window.ToolBarControl();
        QStringList pressed;
        // Keys are added as the signals arrive, so the list records their order and any repeats.
        connect(bar, &ui::ToolBar::ButtonPressed, this, [&pressed](const QString& key) { pressed.append(key); });
        for (const QString& key : bar->Keys())
            QTest::mouseClick(bar->Button(key), Qt::LeftButton);
        // The separator is no button.
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->Separators().front().center());
        // Equal lists mean one signal for each button, in the order clicked, and none from the
        // separator, which was clicked last and would have added an entry.
        QCOMPARE(pressed, bar->Keys());
    }

    // The status bar.

    void statusPanelsHalfTheBarEach_data()
    {
        QTest::addColumn<double>("dpi");
        QTest::newRow("96 dpi") << 96.0;
        QTest::newRow("144 dpi") << 144.0;
    }

    void statusPanelsHalfTheBarEach()
    {
        QFETCH(double, dpi);
        Board board;
        board.window.ApplyDpi(dpi, dpi);
        ui::StatusBar* bar = board.window.StatusBarControl();
        // Taken after the new density is applied, as that may change the bar's width. An odd width
        // rounds down: 801 gives 400, and the second panel gets the extra pixel.
        const int half = bar->width() / 2;
        const QRect date = bar->Panel(0)->geometry();
        const QRect time = bar->Panel(1)->geometry();
        QCOMPARE(date.left(), 0);
        QVERIFY(date.right() < half);
        // Together with the two checks above, this allows a gap of at most three pixels between
        // the panels.
        QVERIFY(date.width() >= half - 3);
        QCOMPARE(time.left(), half);
        // QRect::right() is the last pixel inside the rectangle, hence the one less than the
        // width.
        QCOMPARE(time.right(), bar->width() - 1);
        QCOMPARE(date.bottom(), bar->height() - 1);
        QCOMPARE(time.bottom(), bar->height() - 1);
        QCOMPARE(date.top(), time.top());
    }

    void statusBarForTheScreenReader()
    {
        Board board;
        ui::StatusBar* bar = board.window.StatusBarControl();
        QCOMPARE(NameOf(bar), QStringLiteral("ステータスバー"));
        // The name just compared was not empty, so the interface exists.
        QCOMPARE(QAccessible::queryAccessibleInterface(bar)->role(), QAccessible::StatusBar);
        for (int i = 0; i < 2; ++i) {
            QVERIFY(!bar->PanelText(i).isEmpty());
            // A panel's name is the text it shows, so a screen reader reads out the date or the
            // time itself.
            QCOMPARE(NameOf(bar->Panel(i)), bar->PanelText(i));
            QCOMPARE(bar->Panel(i)->focusPolicy(), Qt::NoFocus);
        }
    }

    void shortFormsOfTheSystem_data()
    {
        QTest::addColumn<QLocale>("system");
        QTest::addColumn<QString>("date");
        QTest::addColumn<QString>("time");
        QTest::newRow("Japanese") << QLocale(QLocale::Japanese, QLocale::Japan) << QStringLiteral("2026/12/31")
                                  << QStringLiteral("23:59");
        QTest::newRow("German") << QLocale(QLocale::German, QLocale::Germany) << QStringLiteral("31.12.26")
                                << QStringLiteral("23:59");
        // The system's order, but the words are Japanese.
        QTest::newRow("American") << QLocale(QLocale::English, QLocale::UnitedStates) << QStringLiteral("12/31/26")
                                  << QStringLiteral("11:59 午後");
        // No language chosen: the Japanese forms.
        QTest::newRow("C") << QLocale::c() << QStringLiteral("2026/12/31") << QStringLiteral("23:59");
    }

    void shortFormsOfTheSystem()
    {
        QFETCH(QLocale, system);
        QFETCH(QString, date);
        QFETCH(QString, time);
        // The clock stands still. Its 30 seconds appear in none of the expected texts, so a form
        // that shows seconds would be caught.
        TestClock clock{At(2026, 12, 31, 23, 59, 30, 0)};
        // Declared before the bar, so the bar is destroyed first and leaves its parent; the other
        // way round, the parent would try to delete an object on the stack.
        QWidget parent;
        ui::StatusBar bar(clock.Reader(), ui::ShortClockFormats(system), &parent);
        QCOMPARE(bar.PanelText(0), date);
        QCOMPARE(bar.PanelText(1), time);
    }

    void showsSeconds_data()
    {
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<bool>("seconds");
        QTest::newRow("H:mm") << QStringLiteral("H:mm") << false;
        QTest::newRow("HH:mm:ss") << QStringLiteral("HH:mm:ss") << true;
        QTest::newRow("H時mm分ss秒") << QStringLiteral("H時mm分ss秒") << true;
        // The s stands between quotes, where a pattern's letters are plain text and not a field.
        QTest::newRow("quoted s") << QStringLiteral("H:mm 'hours'") << false;
        // The quote closes before the time, so the letters after it count as fields again.
        QTest::newRow("after a quote") << QStringLiteral("'at' H:mm:ss") << true;
    }

    void showsSeconds()
    {
        QFETCH(QString, pattern);
        QFETCH(bool, seconds);
        QCOMPARE(ui::ShowsSeconds(pattern), seconds);
    }

    void keptCurrentByItself_data()
    {
        QTest::addColumn<QString>("timeFormat");
        QTest::addColumn<QDateTime>("start");
        QTest::addColumn<QDateTime>("later");
        // Both lists hold the date first and then the time, as the panels stand.
        QTest::addColumn<QStringList>("before");
        QTest::addColumn<QStringList>("after");
        // Starts 100 ms before midnight, so the bar's real wait is short, and both texts change at
        // once.
        QTest::newRow("minutes, across midnight")
            << QStringLiteral("H:mm") << At(2026, 12, 31, 23, 59, 59, 900) << At(2027, 1, 1, 0, 0, 0, 20)
            << QStringList{QStringLiteral("2026/12/31"), QStringLiteral("23:59")}
            << QStringList{QStringLiteral("2027/01/01"), QStringLiteral("0:00")};
        // 2027 is no leap year, so the day after 28 February is 1 March.
        QTest::newRow("seconds, across midnight")
            << QStringLiteral("HH:mm:ss") << At(2027, 2, 28, 23, 59, 59, 800) << At(2027, 3, 1, 0, 0, 0, 10)
            << QStringList{QStringLiteral("2027/02/28"), QStringLiteral("23:59:59")}
            << QStringList{QStringLiteral("2027/03/01"), QStringLiteral("00:00:00")};
        // Only the second changes here; the date must stay as it was.
        QTest::newRow("seconds, within the minute")
            << QStringLiteral("HH:mm:ss") << At(2026, 6, 1, 12, 0, 0, 700) << At(2026, 6, 1, 12, 0, 1, 5)
            << QStringList{QStringLiteral("2026/06/01"), QStringLiteral("12:00:00")}
            << QStringList{QStringLiteral("2026/06/01"), QStringLiteral("12:00:01")};
    }

    // The clock moves on; the bar, left alone, shows the new texts soon
    // after the moment they change.
    void keptCurrentByItself()
    {
        QFETCH(QString, timeFormat);
        QFETCH(QDateTime, start);
        QFETCH(QDateTime, later);
        QFETCH(QStringList, before);
        QFETCH(QStringList, after);
        TestClock clock{start};
        QWidget parent;
        ui::StatusBar bar(clock.Reader(), {QStringLiteral("yyyy/MM/dd"), timeFormat}, &parent);
        // The outer brackets keep the macro from taking the comma inside the braces as the end of
        // an argument.
        QCOMPARE((QStringList{bar.PanelText(0), bar.PanelText(1)}), before);
        // Nothing tells the bar of the change; it has to read the clock again by its own timer.
        clock.now = later;
        // Tries again with events running until the texts match. The longest real wait to the
        // coming change is 300 ms, so 1500 ms leaves room for a slow machine.
        QTRY_COMPARE_WITH_TIMEOUT((QStringList{bar.PanelText(0), bar.PanelText(1)}), after, 1500);
    }

    // It wakes when its texts may change, not every little while.
    void sleepsUntilTheTextsChange()
    {
        // On the full minute, with a form that has no seconds, the next change is 60 seconds away,
        // far beyond the wait below.
        TestClock clock{At(2026, 6, 1, 12, 0, 0, 0)};
        QWidget parent;
        ui::StatusBar bar(clock.Reader(), {QStringLiteral("yyyy/MM/dd"), QStringLiteral("H:mm")}, &parent);
        // Taken after the bar is built, so the readings it needed for its first texts do not
        // count.
        const int reads = clock.reads;
        // Runs the event loop while waiting, so a timer that was due would fire and add a reading.
        QTest::qWait(400);
        QCOMPARE(clock.reads, reads);
    }

    void theBoardsBarReadsTheGivenClock()
    {
        TestClock clock{At(2026, 12, 31, 23, 59, 59, 900)};
        // The reader is handed to the board, which must pass it on to its own bar.
        Board board(clock.Reader());
        ui::StatusBar* bar = board.window.StatusBarControl();
        // Kept to compare with, not checked against fixed texts, since the forms here are not
        // chosen by the test.
        const QStringList before{bar->PanelText(0), bar->PanelText(1)};
        clock.now = At(2027, 1, 1, 0, 0, 0, 10);
        // Both must change: a new year alters the date, and the passing of midnight the time. If
        // the bar read the real clock instead, the date would normally stay the same.
        QTRY_VERIFY_WITH_TIMEOUT(bar->PanelText(0) != before[0] && bar->PanelText(1) != before[1], 1500);
    }
};

// Supplies main() with the application object that widgets need. The include after it brings in
// the meta-object code for the Q_OBJECT class, which is declared in a source file and not in a
// header.
QTEST_MAIN(BarsTest)
#include "BarsTest.moc"
