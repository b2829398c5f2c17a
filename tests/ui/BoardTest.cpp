// The main window as a board: where each element sits, how it looks, what
// lies over what, and how keyboard and screen reader reach it.

#include "UiTestSupport.h"

#include "BoardButton.h"
#include "BoardFonts.h"
#include "BoardShape.h"
#include "FakeDialogs.h"
#include "FakeProgram.h"
#include "LoadedWindows.h"
#include "ProgramIcon.h"
#include "SettingsStore.h"
#include "frmMain.h"

#include <QAccessible>
#include <QLabel>
#include <QMenuBar>
#include <QSignalSpy>

using namespace ordavia;
using namespace ordavia::uitest;

// Checks the main window by building it afresh in each test and reading back geometry, palette,
// focus and signals from its real widgets. A slot whose name ends in _data fills a table, and the
// slot without the suffix then runs once per row and fetches that row's columns by name. Widgets
// are found either by object name among the client area's direct children or by element and index
// through the form. Since no window outlives its test, the slots can run in any order once the
// shared preparation is done. Element is registered as a metatype here because two of the tables
// have a column of that type.
Q_DECLARE_METATYPE(ordavia::Element)

namespace {

// One window with the fakes and stores it is built from. The form must stay the last member:
// members are built in order of declaration and destroyed in reverse, so the four objects handed
// to it exist before it and outlast it.
struct Board {
    testing::FakeDialogs dialogs;
    testing::FakeProgram program;
    ui::SettingsStore settings;
    ui::LoadedWindows windows;
    ui::frmMain form{{dialogs, program, settings, windows}};
};

// Takes "#RRGGBB", so "#804000" gives red 128, green 64 and blue 0. Text that does not parse gives
// an invalid colour, which labelLooks would read as a transparent background.
QColor Colour(const char* hex)
{
    return QColor(QLatin1String(hex));
}

} // namespace

// The private slots are found and run by Qt Test through the meta-object; the two static helpers
// above them are plain functions, so they are not taken for tests.
class BoardTest : public QObject {
    Q_OBJECT

private:
    // Rows of element, index and the place in pixels for a DPI of 96, where
    // 15 twips make a pixel.
    static void AddPlacesAt96()
    {
        // Title(0) has no row here because its size comes from the font;
        // titleZeroTakesTheSizeOfItsText covers it.
        QTest::addColumn<QString>("name");
        QTest::addColumn<QRect>("place");
        QTest::newRow("Shape1") << QStringLiteral("Shape1") << QRect(24, 32, 257, 153);
        QTest::newRow("Shape2") << QStringLiteral("Shape2") << QRect(16, 168, 273, 17);
        QTest::newRow("BBoard") << QStringLiteral("BBoard") << QRect(32, 40, 241, 121);
        QTest::newRow("Kekka(0)") << QStringLiteral("Kekka(0)") << QRect(104, 40, 121, 33);
        QTest::newRow("KLevel") << QStringLiteral("KLevel") << QRect(48, 96, 209, 17);
        QTest::newRow("KTen") << QStringLiteral("KTen") << QRect(120, 72, 41, 25);
        QTest::newRow("Kekka(1)") << QStringLiteral("Kekka(1)") << QRect(160, 72, 33, 25);
        QTest::newRow("Kekka(2)") << QStringLiteral("Kekka(2)") << QRect(32, 120, 241, 41);
        QTest::newRow("Title(2)") << QStringLiteral("Title(2)") << QRect(40, 128, 217, 33);
        QTest::newRow("Title(1)") << QStringLiteral("Title(1)") << QRect(112, 88, 81, 17);
        QTest::newRow("CBottun(0)") << QStringLiteral("CBottun(0)") << QRect(16, 192, 89, 33);
        QTest::newRow("CBottun(1)") << QStringLiteral("CBottun(1)") << QRect(112, 192, 89, 33);
        QTest::newRow("CBottun(2)") << QStringLiteral("CBottun(2)") << QRect(208, 192, 81, 33);
        QTest::newRow("tbToolBar") << QStringLiteral("tbToolBar") << QRect(0, 0, 305, 28);
        // The bar ends exactly at the bottom of the client area: 231 + 18 = 249, the height
        // checked in clientAreaUnderTheMenuBar.
        QTest::newRow("sbStatusBar") << QStringLiteral("sbStatusBar") << QRect(0, 231, 305, 18);
    }

    // Looks at direct children only, so a widget nested inside a bar or another element is not
    // found by mistake. Gives null when no child has the name.
    static QWidget* Named(const ui::frmMain& form, const QString& name)
    {
        return form.Client()->findChild<QWidget*>(name, Qt::FindDirectChildrenOnly);
    }

private slots:
    // Qt Test calls this once, before the first test and its table.
    void initTestCase() { PrepareUiTests(); }

    void elementPlacesAt96Dpi_data() { AddPlacesAt96(); }

    void elementPlacesAt96Dpi()
    {
        QFETCH(QString, name);
        QFETCH(QRect, place);
        Board board;
        // The table holds for 96 DPI only. On a screen with another DPI the test stops here, with
        // a clearer message than a wrong rectangle would give.
        QCOMPARE(board.form.logicalDpiX(), 96);
        QCOMPARE(board.form.logicalDpiY(), 96);
        QWidget* element = Named(board.form, name);
        // A failed QVERIFY returns from the slot, so the null pointer is never used below.
        QVERIFY(element != nullptr);
        QCOMPARE(element->geometry(), place);
    }

    void clientAreaUnderTheMenuBar()
    {
        Board board;
        board.form.show();
        // The menu bar gets its final height when the window is laid out for showing, so its
        // geometry is read only after that.
        QVERIFY(QTest::qWaitForWindowExposed(&board.form));
        QWidget* client = board.form.Client();
        QCOMPARE(client->size(), QSize(305, 249)); // 4575 x 3735 twips
        const QRect bar = board.form.menuBar()->geometry();
        QVERIFY(bar.height() > 0);
        // QRect::bottom() is the last row inside the rectangle, not the one after it: a bar at 0
        // with height 22 has its bottom at 21, and the client area begins at 22.
        QCOMPARE(client->geometry().topLeft(), QPoint(0, bar.bottom() + 1));
        // The menu bar adds to the window's height and takes nothing from the client area's 249
        // pixels.
        QCOMPARE(board.form.size(), QSize(305, bar.height() + 249));
        // Equal limits keep the user from resizing the window.
        QCOMPARE(board.form.minimumSize(), board.form.maximumSize());
    }

    void titleZeroTakesTheSizeOfItsText()
    {
        Board board;
        auto* title = static_cast<QLabel*>(board.form.ElementWidget(Element::Title, 0));
        QCOMPARE(title->pos(), QPoint(40, 48));
        const QFontMetrics metrics(title->font());
        const int textWidth = metrics.horizontalAdvance(title->text());
        // Its own width, not the 219 pixels it was drawn with; a slanted last
        // glyph may reach a little past the advance.
        QVERIFY(title->width() >= textWidth);
        // Half a line height is the room left for the slant: with a line height of 24, text 200
        // pixels wide allows a label from 200 to 212.
        QVERIFY(title->width() <= textWidth + metrics.height() / 2);
        QVERIFY(title->height() >= metrics.height());

        // A new caption must size the label again while its top left corner stays put. The metrics
        // still hold, as only the text changes and not the font.
        board.form.SetCaption(Element::Title, 0, "オルダヴィア・オルダヴィア");
        QCOMPARE(title->pos(), QPoint(40, 48));
        QVERIFY(title->width() >= metrics.horizontalAdvance(title->text()));
    }

    void placesFollowTheDpi_data()
    {
        QTest::addColumn<double>("dpi");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QRect>("place");
        // Edges are rounded to the nearest pixel, so touching elements touch.
        QTest::newRow("144: Shape1") << 144.0 << QStringLiteral("Shape1") << QRect(36, 48, 386, 230);
        // Left is 120 * 1.5 = 180. The right edge is (120 + 41) * 1.5 = 241.5, rounded up to 242,
        // so the width is 242 - 180 = 62.
        QTest::newRow("144: KTen") << 144.0 << QStringLiteral("KTen") << QRect(180, 108, 62, 38);
        QTest::newRow("144: CBottun(2)") << 144.0 << QStringLiteral("CBottun(2)") << QRect(312, 288, 122, 50);
        QTest::newRow("120: Shape1") << 120.0 << QStringLiteral("Shape1") << QRect(30, 40, 321, 191);
        QTest::newRow("120: Title(1)") << 120.0 << QStringLiteral("Title(1)") << QRect(140, 110, 101, 21);
        QTest::newRow("120: CBottun(2)") << 120.0 << QStringLiteral("CBottun(2)") << QRect(260, 240, 101, 41);
        QTest::newRow("144: tbToolBar") << 144.0 << QStringLiteral("tbToolBar") << QRect(0, 0, 458, 42);
        QTest::newRow("144: sbStatusBar") << 144.0 << QStringLiteral("sbStatusBar") << QRect(0, 347, 458, 27);
        // This row tells rounded edges from rounded sizes: the top is 231 * 1.25 = 288.75, so 289,
        // and the bottom 249 * 1.25 = 311.25, so 311, which leaves 22. Scaling the height by
        // itself would give 18 * 1.25 = 22.5 and so 23, one pixel past the client area.
        QTest::newRow("120: sbStatusBar") << 120.0 << QStringLiteral("sbStatusBar") << QRect(0, 289, 381, 22);
    }

    void placesFollowTheDpi()
    {
        QFETCH(double, dpi);
        QFETCH(QString, name);
        QFETCH(QRect, place);
        Board board;
        // The DPI is passed in rather than taken from the screen, so both scales can be tested on
        // any machine.
        board.form.ApplyDpi(dpi, dpi);
        QCOMPARE(Named(board.form, name)->geometry(), place);
        // 305 x 249 grows to 457.5 x 373.5 at 144 DPI and to 381.25 x 311.25 at 120, rounded like
        // the elements' edges. Any DPI other than 144 is taken for 120, so a row for a third one
        // needs its own size here.
        const QSize client = dpi == 144.0 ? QSize(458, 374) : QSize(381, 311);
        QCOMPARE(board.form.Client()->size(), client);
    }

    void windowHasACloseBoxOnly()
    {
        Board board;
        const Qt::WindowFlags flags = board.form.windowFlags();
        QVERIFY(flags.testFlag(Qt::WindowTitleHint));
        QVERIFY(flags.testFlag(Qt::WindowCloseButtonHint));
        // With this hint Qt drops its default title bar controls and keeps just those asked for,
        // so the absent minimize and maximize flags below count.
        QVERIFY(flags.testFlag(Qt::CustomizeWindowHint));
        QVERIFY(!flags.testFlag(Qt::WindowMinimizeButtonHint));
        QVERIFY(!flags.testFlag(Qt::WindowMaximizeButtonHint));
        QCOMPARE(board.form.windowTitle(), Q(ui::startup::Caption));
        QCOMPARE(board.form.accessibleName(), Q(ui::startup::Caption));
    }

    void programIconHasEverySize()
    {
        const QIcon icon = ui::ProgramIcon();
        for (int size : {16, 32, 48, 256}) {
            // The ratio of 1.0 makes the pixmap's size in device pixels equal the size asked for,
            // whatever the screen's scale.
            const QPixmap pixmap = icon.pixmap(QSize(size, size), 1.0);
            QCOMPARE(pixmap.size(), QSize(size, size));
            // The corner is clear, the middle is the board's green or drawn on.
            const QImage image = pixmap.toImage();
            QCOMPARE(qAlpha(image.pixel(0, 0)), 0);
            QCOMPARE(qAlpha(image.pixel(size / 2, size / 2)), 255);
        }
    }

    void zOrderBackToFront()
    {
        Board board;
        QStringList order;
        // Qt keeps child widgets in stacking order, the rearmost first, so this list is the
        // z-order. Children that are not widgets have no place in it and are skipped.
        for (QObject* child : board.form.Client()->children())
            if (child->isWidgetType())
                order.append(child->objectName());
        // The order matters where places overlap: Shape2 covers the lower edge of Shape1, the
        // result labels lie on BBoard, and Title(2) lies over part of Kekka(2).
        QCOMPARE(order, (QStringList{
                            QStringLiteral("Shape1"), QStringLiteral("Shape2"), QStringLiteral("BBoard"),
                            QStringLiteral("Kekka(0)"), QStringLiteral("KLevel"), QStringLiteral("KTen"),
                            QStringLiteral("Kekka(1)"), QStringLiteral("Kekka(2)"), QStringLiteral("Title(2)"),
                            QStringLiteral("Title(1)"), QStringLiteral("Title(0)"), QStringLiteral("CBottun(0)"),
                            QStringLiteral("CBottun(1)"), QStringLiteral("CBottun(2)"), QStringLiteral("tbToolBar"),
                            QStringLiteral("sbStatusBar"),
                        }));
    }

    void paintedColours_data()
    {
        QTest::addColumn<QPoint>("point"); // in the client area, at 96 DPI
        QTest::addColumn<QColor>("colour");
        // Four pixels inside Shape1's left edge at 24 and still left of BBoard, which begins at 32
        // and would hide the fill.
        QTest::newRow("Shape1 fill") << QPoint(28, 110) << Colour("#004000");
        QTest::newRow("Shape2 fill") << QPoint(150, 176) << Colour("#804040");
        // Row 168 is the topmost row of Shape2; the fill is probed eight rows further down.
        QTest::newRow("Shape2 border") << QPoint(150, 168) << Colour("#804000");
        // The three face points each lie 10 pixels right and 7 down from their button's corner, as
        // 16 + 10 = 26 and 192 + 7 = 199. Moving a button means moving its point.
        QTest::newRow("CBottun(0) face") << QPoint(26, 199) << Colour("#FFC0C0");
        QTest::newRow("CBottun(1) face") << QPoint(122, 199) << Colour("#C0C0FF");
        QTest::newRow("CBottun(2) face") << QPoint(218, 199) << Colour("#FFFFC0");
        // One pixel inside the label's corner, where the background shows rather than the yellow
        // text.
        QTest::newRow("Title(1) back") << QPoint(113, 89) << Colour("#004000");
    }

    void paintedColours()
    {
        QFETCH(QPoint, point);
        QFETCH(QColor, colour);
        Board board;
        board.form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&board.form));
        const QImage image = board.form.Client()->grab().toImage();
        // Sharp at any scale: the same colour on every device pixel of the
        // logical one.
        const int ratio = qRound(image.devicePixelRatio());
        // At a ratio of 2 the point (28, 110) stands for the four pixels with x 56 to 57 and y 220
        // to 221. A blurred or shifted edge would alter at least one of them.
        for (int dy = 0; dy < ratio; ++dy)
            for (int dx = 0; dx < ratio; ++dx)
                QCOMPARE(image.pixelColor(point.x() * ratio + dx, point.y() * ratio + dy), colour);
    }

    void labelLooks_data()
    {
        QTest::addColumn<Element>("element");
        QTest::addColumn<int>("index");
        QTest::addColumn<QColor>("text");
        QTest::addColumn<QColor>("back"); // invalid: transparent
        QTest::addColumn<double>("points");
        QTest::addColumn<bool>("bold");
        QTest::addColumn<bool>("italic");
        QTest::addColumn<int>("alignment");
        // A default-built QColor is invalid, which is how a row says that the label has no
        // background of its own.
        const QColor none;
        const int left = Qt::AlignLeft;
        const int centre = Qt::AlignHCenter;
        const int right = Qt::AlignRight;
        QTest::newRow("BBoard") << Element::BBoard << 0 << Colour("#FFFFFF") << Colour("#004000") << 9.75 << false
                                << false << left;
        QTest::newRow("Kekka(0)") << Element::Kekka << 0 << Colour("#00FFFF") << none << 20.25 << true << false
                                  << left;
        QTest::newRow("KLevel") << Element::KLevel << 0 << Colour("#FFFF00") << none << 12.0 << true << false
                                << centre;
        QTest::newRow("KTen") << Element::KTen << 0 << Colour("#FF0000") << none << 15.75 << true << false << right;
        QTest::newRow("Kekka(1)") << Element::Kekka << 1 << Colour("#FF0000") << none << 15.75 << true << false
                                  << left;
        QTest::newRow("Kekka(2)") << Element::Kekka << 2 << Colour("#FFFFFF") << none << 9.75 << true << false
                                  << left;
        QTest::newRow("Title(2), the default font") << Element::Title << 2 << Colour("#FFFFFF") << Colour("#004000")
                                                    << 9.0 << false << false << centre;
        QTest::newRow("Title(1)") << Element::Title << 1 << Colour("#FFFF00") << Colour("#004000") << 9.0 << true
                                  << false << centre;
        QTest::newRow("Title(0)") << Element::Title << 0 << Colour("#00FFFF") << Colour("#004000") << 18.0 << true
                                  << true << left;
    }

    void labelLooks()
    {
        QFETCH(Element, element);
        QFETCH(int, index);
        QFETCH(QColor, text);
        QFETCH(QColor, back);
        QFETCH(double, points);
        QFETCH(bool, bold);
        QFETCH(bool, italic);
        QFETCH(int, alignment);
        Board board;
        // qobject_cast gives null for a widget that is not a QLabel, so the next line checks the
        // type as well as the presence.
        auto* label = qobject_cast<QLabel*>(board.form.ElementWidget(element, index));
        QVERIFY(label != nullptr);
        QCOMPARE(label->palette().color(QPalette::WindowText), text);
        // Without auto fill the label lets what lies behind it show through, so its Window colour
        // is compared only when the row names one.
        QCOMPARE(label->autoFillBackground(), back.isValid());
        if (back.isValid())
            QCOMPARE(label->palette().color(QPalette::Window), back);
        QCOMPARE(label->font().families(), ui::BoardFamilies());
        QCOMPARE(label->font().pointSizeF(), points);
        QCOMPARE(label->font().bold(), bold);
        QCOMPARE(label->font().italic(), italic);
        // The mask drops the vertical bits, which would otherwise make the number differ from the
        // row's; the vertical part is tested on the next line.
        QCOMPARE(static_cast<int>(label->alignment() & Qt::AlignHorizontal_Mask), alignment);
        QVERIFY(label->alignment().testFlag(Qt::AlignTop));
        // With automatic detection a caption that looks like HTML would be rendered as such
        // instead of shown as typed.
        QCOMPARE(label->textFormat(), Qt::PlainText);
    }

    void buttonsUseTheDefaultFont()
    {
        Board board;
        for (int i = 0; i < 3; ++i) {
            const QFont font = board.form.ElementWidget(Element::CBottun, i)->font();
            QCOMPARE(font.families(), ui::BoardFamilies());
            QCOMPARE(font.pointSizeF(), 9.0);
            QVERIFY(!font.bold());
        }
    }

    void tabMovesOverTheButtonsInOrder()
    {
        Board board;
        board.form.show();
        // Keyboard focus exists only in an active window; before that focusWidget() may be null.
        QVERIFY(QTest::qWaitForWindowActive(&board.form));
        QWidget* buttons[] = {board.form.ElementWidget(Element::CBottun, 0),
                              board.form.ElementWidget(Element::CBottun, 1),
                              board.form.ElementWidget(Element::CBottun, 2)};
        QCOMPARE(QApplication::focusWidget(), buttons[0]);
        // The steps expect buttons 1, 2 and then 3 % 3 = 0. The wrap back to the first shows that
        // nothing but the three buttons takes part in the Tab order.
        for (int step = 1; step <= 3; ++step) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QCOMPARE(QApplication::focusWidget(), buttons[step % 3]);
        }
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
        QCOMPARE(QApplication::focusWidget(), buttons[2]);
    }

    void keysPressButtons_data()
    {
        QTest::addColumn<int>("focused");
        QTest::addColumn<int>("key");
        // Key and modifiers travel as plain ints, so these columns need no metatype;
        // keysPressButtons casts them back.
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<int>("pressed");
        const int none = Qt::NoModifier;
        const int keypad = Qt::KeypadModifier;
        QTest::newRow("Space on CBottun(1)") << 1 << int(Qt::Key_Space) << none << 1;
        QTest::newRow("Return on CBottun(2)") << 2 << int(Qt::Key_Return) << none << 2;
        QTest::newRow("keypad Enter on CBottun(0)") << 0 << int(Qt::Key_Enter) << keypad << 0;
        // In the digit rows the focus is on another button than the one expected, so a digit that
        // merely pressed the focused button would fail. The three rows above expect the focused
        // button itself.
        QTest::newRow("1") << 2 << int(Qt::Key_1) << none << 0;
        QTest::newRow("2") << 0 << int(Qt::Key_2) << none << 1;
        QTest::newRow("3") << 0 << int(Qt::Key_3) << none << 2;
        QTest::newRow("keypad 1") << 2 << int(Qt::Key_1) << keypad << 0;
        QTest::newRow("keypad 2") << 0 << int(Qt::Key_2) << keypad << 1;
        QTest::newRow("keypad 3") << 0 << int(Qt::Key_3) << keypad << 2;
    }

    void keysPressButtons()
    {
        QFETCH(int, focused);
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(int, pressed);
        Board board;
        board.form.show();
        QVERIFY(QTest::qWaitForWindowActive(&board.form));
        QWidget* button = board.form.ElementWidget(Element::CBottun, focused);
        button->setFocus();
        QSignalSpy clicks(&board.form, &ui::frmMain::CBottunClick);
        QTest::keyClick(button, static_cast<Qt::Key>(key), static_cast<Qt::KeyboardModifiers>(modifiers));
        // Exactly one: a key handled both by the form and by the button would count twice.
        QCOMPARE(clicks.size(), 1);
        // The first front() is the recorded signal, the second its first argument, the index of
        // the button.
        QCOMPARE(clicks.front().front().toInt(), pressed);
    }

    void otherKeysPressNothing()
    {
        Board board;
        board.form.show();
        QVERIFY(QTest::qWaitForWindowActive(&board.form));
        QSignalSpy clicks(&board.form, &ui::frmMain::CBottunClick);
        // Digits just outside 1 to 3, a letter, and Escape, which closes a dialog by default. The
        // count is taken once, after all four.
        for (Qt::Key key : {Qt::Key_4, Qt::Key_0, Qt::Key_A, Qt::Key_Escape})
            QTest::keyClick(QApplication::focusWidget(), key);
        QCOMPARE(clicks.size(), 0);
    }

    void captionsAreShownAndReadAsTheyStand_data()
    {
        QTest::addColumn<Element>("element");
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("caption");
        QTest::newRow("question with markup") << Element::BBoard << 0 << QStringLiteral("<b>太字</b>ですか？");
        // In a button's text Qt takes a single ampersand as the mark of a shortcut and would show
        // "AB", with Alt+B pressing it.
        QTest::newRow("answer with an ampersand") << Element::CBottun << 1 << QStringLiteral("A&B");
        QTest::newRow("level") << Element::KLevel << 0 << QStringLiteral("最高裁判所長官");
        // Clearing a caption must clear the name too. The row's null QString compares equal to an
        // empty one.
        QTest::newRow("empty") << Element::CBottun << 0 << QString();
    }

    void captionsAreShownAndReadAsTheyStand()
    {
        QFETCH(Element, element);
        QFETCH(int, index);
        QFETCH(QString, caption);
        Board board;
        board.form.show();
        QVERIFY(QTest::qWaitForWindowActive(&board.form));
        // toStdString() encodes as UTF-8, so the Japanese captions also test the way back through
        // Caption().
        board.form.SetCaption(element, index, caption.toStdString());
        QWidget* widget = board.form.ElementWidget(element, index);
        QCOMPARE(board.form.Caption(element, index), caption);
        QCOMPARE(widget->accessibleName(), caption);
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(widget);
        QVERIFY(accessible != nullptr);
        // Asks what a screen reader would be told. The interface may work out a name from the
        // widget's own text, so the property checked above does not settle this.
        QCOMPARE(accessible->text(QAccessible::Name), caption);

        // A character of an answer never becomes a shortcut.
        QSignalSpy clicks(&board.form, &ui::frmMain::CBottunClick);
        // Alt+B is what "A&B" would answer to if its ampersand were taken as a mark. The other
        // rows run the same check without such a letter.
        QTest::keyClick(&board.form, Qt::Key_B, Qt::AltModifier);
        QCOMPARE(clicks.size(), 0);
    }

    void everyElementCarriesItsCaptionAsItsName()
    {
        Board board;
        // BBoard, KLevel, KTen and Kekka(2) are not in this list; a pair added here must have a
        // caption as soon as the window is built.
        const std::pair<Element, int> elements[] = {
            {Element::CBottun, 0}, {Element::CBottun, 1}, {Element::CBottun, 2}, {Element::Title, 0},
            {Element::Title, 1},   {Element::Title, 2},   {Element::Kekka, 0},   {Element::Kekka, 1},
        };
        for (const auto& [element, index] : elements) {
            QWidget* widget = board.form.ElementWidget(element, index);
            // Without this, an empty caption would match an empty name and the comparison would
            // prove nothing.
            QVERIFY(!board.form.Caption(element, index).isEmpty());
            QCOMPARE(widget->accessibleName(), board.form.Caption(element, index));
        }
        QAccessibleInterface* button =
            QAccessible::queryAccessibleInterface(board.form.ElementWidget(Element::CBottun, 0));
        QCOMPARE(button->role(), QAccessible::Button);
    }
};

// Supplies main() with a QApplication, which widgets need before they can be made. The moc output
// is included below because a class with Q_OBJECT is defined in this source file and not in a
// header.
QTEST_MAIN(BoardTest)
#include "BoardTest.moc"
