// The main window as a board: where each element sits, how it looks, what
// lies over what, and how keyboard and screen reader reach it.

#include "HeldKeys.h"
#include "LoneWindow.h"
#include "UiTestSupport.h"

#include "BoardFonts.h"
#include "BoardShape.h"
#include "FittedLabel.h"
#include "MainWindow.h"
#include "PaintedButton.h"
#include "ProgramTexts.h"

#include <QAccessible>
#include <QLabel>
#include <QMenuBar>
#include <QSignalSpy>

using namespace ordavia;
using namespace ordavia::uitest;

// The tests build a new board window in each case, drive it through its public calls or through
// simulated keys, and compare geometry, palette, fonts, signals and accessible names with fixed
// expectations. Most checks are table driven: a slot ending in _data fills rows, and the slot of
// the same name without that ending runs once for each row. Tests that only read geometry or
// styles leave the window hidden, those about painting wait until it is exposed, and those about
// keys wait until it is active, since focus exists only in an active window. The two enums are
// declared as metatypes because they pass through QVariant, both as table columns and as arguments
// recorded from the ButtonPressed signal.
Q_DECLARE_METATYPE(ordavia::BoardElement)
Q_DECLARE_METATYPE(ordavia::BoardButton)

namespace {

// Takes the #RRGGBB form. QColor turns a string it can't parse into an invalid colour, and in the
// label table an invalid background means transparent, so the form matters.
QColor Colour(const char* hex)
{
    return QColor(QLatin1String(hex));
}

} // namespace

// Qt Test runs the private slots in the order of their declaration, so helpers stay in the plain
// private section, where they aren't taken for tests. No slot leaves a window or a member behind
// for the next one.
class BoardTest : public QObject {
    Q_OBJECT

private:
    // Rows of element and the place in pixels for a DPI of 96, where
    // 15 twips make a pixel.
    static void AddPlacesAt96()
    {
        // The column names and types have to match the QFETCH lines of the test that reads the
        // rows. The title has no row because its size depends on its text and font;
        // titleTakesTheSizeOfItsText covers it.
        QTest::addColumn<QString>("name");
        QTest::addColumn<QRect>("place");
        // The rectangles are x, y, width and height within the client area, not the window, so the
        // menu bar doesn't shift them. Several overlap on purpose of the layout: the question
        // covers x 32 to 272 and y 40 to 160, which takes in the result heading, the score and the
        // level.
        QTest::newRow("board") << QStringLiteral("board") << QRect(24, 32, 257, 153);
        // The strip runs from x 16 to 288, the same span as the button row below it, whose last
        // button starts at 208 and is 81 wide.
        QTest::newRow("strip") << QStringLiteral("strip") << QRect(16, 168, 273, 17);
        QTest::newRow("question") << QStringLiteral("question") << QRect(32, 40, 241, 121);
        QTest::newRow("resultHeading") << QStringLiteral("resultHeading") << QRect(104, 40, 121, 33);
        QTest::newRow("level") << QStringLiteral("level") << QRect(48, 96, 209, 17);
        QTest::newRow("score") << QStringLiteral("score") << QRect(120, 72, 41, 25);
        QTest::newRow("pointsMark") << QStringLiteral("pointsMark") << QRect(160, 72, 33, 25);
        QTest::newRow("comment") << QStringLiteral("comment") << QRect(32, 120, 241, 41);
        QTest::newRow("credits") << QStringLiteral("credits") << QRect(40, 128, 217, 33);
        QTest::newRow("version") << QStringLiteral("version") << QRect(112, 88, 81, 17);
        QTest::newRow("leftButton") << QStringLiteral("leftButton") << QRect(16, 192, 89, 33);
        QTest::newRow("middleButton") << QStringLiteral("middleButton") << QRect(112, 192, 89, 33);
        QTest::newRow("rightButton") << QStringLiteral("rightButton") << QRect(208, 192, 81, 33);
        QTest::newRow("toolBar") << QStringLiteral("toolBar") << QRect(0, 0, 305, 28);
        // The status bar closes the client area: 231 + 18 gives its full height of 249.
        QTest::newRow("statusBar") << QStringLiteral("statusBar") << QRect(0, 231, 305, 18);
    }

    // Looks only among the direct children of the client area, so a widget of the same name nested
    // deeper isn't found. The result is null when no child has the name.
    static QWidget* Named(const ui::MainWindow& window, const QString& name)
    {
        return window.Client()->findChild<QWidget*>(name, Qt::FindDirectChildrenOnly);
    }

private slots:
    void initTestCase() { PrepareUiTests(); }

    void elementPlacesAt96Dpi_data() { AddPlacesAt96(); }

    void elementPlacesAt96Dpi()
    {
        QFETCH(QString, name);
        QFETCH(QRect, place);
        Board board;
        // The expected rectangles hold at 96 DPI only. Checking this first makes a wrong test
        // setup show up as a wrong DPI and not as a row of misplaced elements.
        QCOMPARE(board.window.logicalDpiX(), 96);
        QCOMPARE(board.window.logicalDpiY(), 96);
        QWidget* element = Named(board.window, name);
        QVERIFY(element != nullptr);
        QCOMPARE(element->geometry(), place);
    }

    void clientAreaUnderTheMenuBar()
    {
        Board board;
        // The menu bar gets its final height and the client area its position from the window's
        // layout, so the window is shown before either is measured.
        board.window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&board.window));
        QWidget* client = board.window.Client();
        QCOMPARE(client->size(), QSize(305, 249)); // 4575 x 3735 twips
        const QRect bar = board.window.menuBar()->geometry();
        // The height of the bar depends on style and font, so it is only required to be present,
        // and the checks below are stated relative to it.
        QVERIFY(bar.height() > 0);
        // QRect::bottom() is the last row inside the rectangle, hence the + 1: a bar 22 pixels
        // high has its bottom at 21, and the client area starts at 22.
        QCOMPARE(client->geometry().topLeft(), QPoint(0, bar.bottom() + 1));
        QCOMPARE(board.window.size(), QSize(305, bar.height() + 249));
        // Equal minimum and maximum sizes are what keep the user from resizing the window.
        QCOMPARE(board.window.minimumSize(), board.window.maximumSize());
    }

    // The title grows and shrinks with its caption while its top left corner stays put. Three
    // captions are tried on one window: the initial one, another that still fits, and one too long
    // for the board.
    void titleTakesTheSizeOfItsText()
    {
        Board board;
        auto* title = static_cast<QLabel*>(board.window.Widget(BoardElement::Title));
        QCOMPARE(title->pos(), QPoint(40, 48));
        const QFontMetrics metrics(title->font());
        const int textWidth = metrics.horizontalAdvance(title->text());
        // Its own width, not the 219 pixels it was drawn with; a slanted last
        // glyph may reach a little past the advance.
        QVERIFY(title->width() >= textWidth);
        // The slack is half the line height. With a text advance of 200 and a line height of 30,
        // widths from 200 to 215 pass.
        QVERIFY(title->width() <= textWidth + metrics.height() / 2);
        QVERIFY(title->height() >= metrics.height());

        board.window.SetCaption(BoardElement::Title, "オルダヴィア２");
        QCOMPARE(title->pos(), QPoint(40, 48));
        QVERIFY(title->width() >= metrics.horizontalAdvance(title->text()));

        // Never past the board: there the text is drawn smaller instead.
        board.window.SetCaption(BoardElement::Title, "オルダヴィア・オルダヴィア・オルダヴィア");
        QCOMPARE(title->pos(), QPoint(40, 48));
        // The board ends at pixel 24 + 257 - 1 = 280 and the title starts at 40, so at 96 DPI a
        // shrunk title is exactly 241 pixels wide.
        QCOMPARE(title->geometry().right(), board.window.BoardBackground()->geometry().right());
        QVERIFY(static_cast<ui::FittedLabel*>(title)->Shown().shrunk);
    }

    // Each edge is scaled and rounded by itself, and the size is the difference of the rounded
    // edges. For the board at 144 DPI the left edge is 24 * 1.5 = 36 and the right edge 281 * 1.5
    // = 421.5, rounded to 422, which gives a width of 386. Scaling the width alone, 257 * 1.5 =
    // 385.5, hits the same number here but can differ by a pixel elsewhere.
    void placesFollowTheDpi_data()
    {
        QTest::addColumn<double>("dpi");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QRect>("place");
        // Edges are rounded to the nearest pixel, so touching elements touch.
        QTest::newRow("144: board") << 144.0 << QStringLiteral("board") << QRect(36, 48, 386, 230);
        QTest::newRow("144: score") << 144.0 << QStringLiteral("score") << QRect(180, 108, 62, 38);
        QTest::newRow("144: rightButton") << 144.0 << QStringLiteral("rightButton") << QRect(312, 288, 122, 50);
        QTest::newRow("120: board") << 120.0 << QStringLiteral("board") << QRect(30, 40, 321, 191);
        QTest::newRow("120: version") << 120.0 << QStringLiteral("version") << QRect(140, 110, 101, 21);
        QTest::newRow("120: rightButton") << 120.0 << QStringLiteral("rightButton") << QRect(260, 240, 101, 41);
        QTest::newRow("144: toolBar") << 144.0 << QStringLiteral("toolBar") << QRect(0, 0, 458, 42);
        // The top is 231 * 1.5 = 346.5, rounded to 347, and the bottom 249 * 1.5 = 373.5, rounded
        // to 374. The height is therefore 27, and the bar still ends at the edge of the client
        // area.
        QTest::newRow("144: statusBar") << 144.0 << QStringLiteral("statusBar") << QRect(0, 347, 458, 27);
        QTest::newRow("120: statusBar") << 120.0 << QStringLiteral("statusBar") << QRect(0, 289, 381, 22);
    }

    void placesFollowTheDpi()
    {
        QFETCH(double, dpi);
        QFETCH(QString, name);
        QFETCH(QRect, place);
        Board board;
        // Handing over the DPI directly lets the 120 and 144 rows run on a screen of another
        // density.
        board.window.ApplyDpi(dpi, dpi);
        QCOMPARE(Named(board.window, name)->geometry(), place);
        // The client area follows the same rounding: 305 * 1.5 = 457.5 becomes 458, and 305 * 1.25
        // = 381.25 becomes 381. A row with a third DPI needs its own size here, as everything but
        // 144 is measured against the size for 120.
        const QSize client = dpi == 144.0 ? QSize(458, 374) : QSize(381, 311);
        QCOMPARE(board.window.Client()->size(), client);
    }

    void windowHasACloseBoxOnly()
    {
        Board board;
        const Qt::WindowFlags flags = board.window.windowFlags();
        QVERIFY(flags.testFlag(Qt::WindowTitleHint));
        QVERIFY(flags.testFlag(Qt::WindowCloseButtonHint));
        // CustomizeWindowHint switches off the default title bar buttons, so that just the hints
        // set explicitly apply.
        QVERIFY(flags.testFlag(Qt::CustomizeWindowHint));
        QVERIFY(!flags.testFlag(Qt::WindowMinimizeButtonHint));
        QVERIFY(!flags.testFlag(Qt::WindowMaximizeButtonHint));
        QCOMPARE(board.window.windowTitle(), QStringLiteral("オルダヴィア"));
        QCOMPARE(board.window.accessibleName(), QStringLiteral("オルダヴィア"));
    }

    // Qt paints sibling widgets in the order of the parent's child list, and raise() and lower()
    // move a widget within that list, so the list itself is the stacking order. The strip has to
    // follow the board, for instance, because it covers the board's lowest rows, 168 to 184.
    void zOrderBackToFront()
    {
        Board board;
        QStringList order;
        // The child list may also hold objects that aren't widgets, such as a layout; they have no
        // place in the stacking and are skipped.
        for (QObject* child : board.window.Client()->children())
            if (child->isWidgetType())
                order.append(child->objectName());
        // The whole list is compared, so a widget added to the client area needs its name entered
        // here at the right depth.
        QCOMPARE(order, (QStringList{
                            QStringLiteral("board"),
                            QStringLiteral("strip"),
                            QStringLiteral("question"),
                            QStringLiteral("resultHeading"),
                            QStringLiteral("level"),
                            QStringLiteral("score"),
                            QStringLiteral("pointsMark"),
                            QStringLiteral("comment"),
                            QStringLiteral("credits"),
                            QStringLiteral("version"),
                            QStringLiteral("title"),
                            QStringLiteral("leftButton"),
                            QStringLiteral("middleButton"),
                            QStringLiteral("rightButton"),
                            QStringLiteral("toolBar"),
                            QStringLiteral("statusBar"),
                        }));
    }

    void paintedColours_data()
    {
        QTest::addColumn<QPoint>("point"); // in the client area, at 96 DPI
        QTest::addColumn<QColor>("colour");
        // Each point is picked so that nothing else lies over it. This one has x 28, inside the
        // board, which starts at 24, but left of the question, which starts at 32.
        QTest::newRow("board fill") << QPoint(28, 110) << Colour("#004000");
        QTest::newRow("strip fill") << QPoint(150, 176) << Colour("#804040");
        // Row 168 is the strip's topmost, where the border is drawn; the fill is sampled eight
        // rows lower.
        QTest::newRow("strip border") << QPoint(150, 168) << Colour("#804000");
        // All three button points lie 10 pixels right and 7 below the button's corner, inside the
        // frame and away from the middle, where a caption would be.
        QTest::newRow("left button's face") << QPoint(26, 199) << Colour("#FFC0C0");
        QTest::newRow("middle button's face") << QPoint(122, 199) << Colour("#C0C0FF");
        QTest::newRow("right button's face") << QPoint(218, 199) << Colour("#FFFFC0");
        QTest::newRow("version's back") << QPoint(113, 89) << Colour("#004000");
    }

    void paintedColours()
    {
        QFETCH(QPoint, point);
        QFETCH(QColor, colour);
        Board board;
        board.window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&board.window));
        const QImage image = board.window.Client()->grab().toImage();
        // Sharp at any scale: the same colour on every device pixel of the
        // logical one.
        const int ratio = qRound(image.devicePixelRatio());
        for (int dy = 0; dy < ratio; ++dy)
            for (int dx = 0; dx < ratio; ++dx)
                QCOMPARE(image.pixelColor(point.x() * ratio + dx, point.y() * ratio + dy), colour);
    }

    void labelLooks_data()
    {
        QTest::addColumn<BoardElement>("element");
        QTest::addColumn<QColor>("text");
        QTest::addColumn<QColor>("back"); // invalid: transparent
        QTest::addColumn<double>("points");
        QTest::addColumn<bool>("bold");
        QTest::addColumn<bool>("italic");
        QTest::addColumn<int>("alignment");
        // A default constructed QColor is invalid, which marks a label that lets the board show
        // through.
        const QColor none;
        const int left = Qt::AlignLeft;
        const int centre = Qt::AlignHCenter;
        const int right = Qt::AlignRight;
        QTest::newRow("question") << BoardElement::Question << Colour("#FFFFFF") << Colour("#004000") << 9.75 << false
                                  << false << left;
        QTest::newRow("resultHeading") << BoardElement::ResultHeading << Colour("#00FFFF") << none << 20.25 << true
                                       << false << left;
        QTest::newRow("level") << BoardElement::Level << Colour("#FFFF00") << none << 12.0 << true << false << centre;
        QTest::newRow("score") << BoardElement::Score << Colour("#FF0000") << none << 15.75 << true << false << right;
        QTest::newRow("pointsMark") << BoardElement::PointsMark << Colour("#FF0000") << none << 15.75 << true << false
                                    << left;
        QTest::newRow("comment") << BoardElement::Comment << Colour("#FFFFFF") << none << 9.75 << true << false << left;
        QTest::newRow("credits, the default font")
            << BoardElement::Credits << Colour("#FFFFFF") << Colour("#004000") << 9.0 << false << false << centre;
        QTest::newRow("version") << BoardElement::Version << Colour("#FFFF00") << Colour("#004000") << 9.0 << true
                                 << false << centre;
        QTest::newRow("title") << BoardElement::Title << Colour("#00FFFF") << Colour("#004000") << 18.0 << true << true
                               << left;
    }

    void labelLooks()
    {
        QFETCH(BoardElement, element);
        QFETCH(QColor, text);
        QFETCH(QColor, back);
        QFETCH(double, points);
        QFETCH(bool, bold);
        QFETCH(bool, italic);
        QFETCH(int, alignment);
        Board board;
        auto* label = qobject_cast<QLabel*>(board.window.Widget(element));
        QVERIFY(label != nullptr);
        QCOMPARE(label->palette().color(QPalette::WindowText), text);
        // An opaque label fills its own background and a transparent one must not, so the flag is
        // checked in both cases and the colour only when there is one.
        QCOMPARE(label->autoFillBackground(), back.isValid());
        if (back.isValid())
            QCOMPARE(label->palette().color(QPalette::Window), back);
        QCOMPARE(label->font().families(), ui::InstalledBoardFamilies());
        // pointSizeF() keeps the fraction; pointSize() would round 9.75 to a whole number.
        QCOMPARE(label->font().pointSizeF(), points);
        QCOMPARE(label->font().bold(), bold);
        QCOMPARE(label->font().italic(), italic);
        // alignment() combines horizontal and vertical flags, so the mask cuts out the horizontal
        // part before the comparison. The vertical part is checked on the next line.
        QCOMPARE(static_cast<int>(label->alignment() & Qt::AlignHorizontal_Mask), alignment);
        QVERIFY(label->alignment().testFlag(Qt::AlignTop));
        // With plain text a caption that contains tags is shown literally; Qt's automatic
        // detection would render it as rich text.
        QCOMPARE(label->textFormat(), Qt::PlainText);
    }

    void buttonsUseTheDefaultFont()
    {
        Board board;
        for (BoardButton button : BoardButtons) {
            const QFont font = board.window.Widget(ElementOf(button))->font();
            QCOMPARE(font.families(), ui::InstalledBoardFamilies());
            QCOMPARE(font.pointSizeF(), 9.0);
            QVERIFY(!font.bold());
        }
    }

    void tabMovesOverTheButtonsInOrder()
    {
        Board board;
        board.window.show();
        QVERIFY(WaitActive(board.window));
        QWidget* buttons[] = {board.window.Widget(BoardElement::LeftButton),
                              board.window.Widget(BoardElement::MiddleButton),
                              board.window.Widget(BoardElement::RightButton)};
        // The left button has the focus as soon as the window is active, without any key or click.
        QCOMPARE(QApplication::focusWidget(), buttons[0]);
        // The index wraps: steps 1, 2 and 3 expect buttons 1, 2 and 0. Coming back to the first
        // button after three tabs shows that no other element takes part in the tab order.
        for (int step = 1; step <= 3; ++step) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QCOMPARE(QApplication::focusWidget(), buttons[step % 3]);
        }
        // Going back from the first button has to wrap to the last.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
        QCOMPARE(QApplication::focusWidget(), buttons[2]);
    }

    void keysPressButtons_data()
    {
        QTest::addColumn<BoardButton>("focused");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<BoardButton>("pressed");
        const int none = Qt::NoModifier;
        const int keypad = Qt::KeypadModifier;
        const BoardButton left = BoardButton::Left;
        const BoardButton middle = BoardButton::Middle;
        const BoardButton right = BoardButton::Right;
        QTest::newRow("Space on the middle button") << middle << int(Qt::Key_Space) << none << middle;
        QTest::newRow("Return on the right button") << right << int(Qt::Key_Return) << none << right;
        QTest::newRow("keypad Enter on the left button") << left << int(Qt::Key_Enter) << keypad << left;
        // In the digit rows the focus is on a button other than the expected one. A digit that
        // merely pressed the focused button would therefore fail.
        QTest::newRow("1") << right << int(Qt::Key_1) << none << left;
        QTest::newRow("2") << left << int(Qt::Key_2) << none << middle;
        QTest::newRow("3") << left << int(Qt::Key_3) << none << right;
        QTest::newRow("keypad 1") << right << int(Qt::Key_1) << keypad << left;
        QTest::newRow("keypad 2") << left << int(Qt::Key_2) << keypad << middle;
        QTest::newRow("keypad 3") << left << int(Qt::Key_3) << keypad << right;
    }

    void keysPressButtons()
    {
        QFETCH(BoardButton, focused);
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(BoardButton, pressed);
        Board board;
        board.window.show();
        QVERIFY(WaitActive(board.window));
        QWidget* button = board.window.Widget(ElementOf(focused));
        button->setFocus();
        // The spy is created after the focus change, so it records only what the key causes.
        QSignalSpy clicks(&board.window, &ui::MainWindow::ButtonPressed);
        QTest::keyClick(button, static_cast<Qt::Key>(key), static_cast<Qt::KeyboardModifiers>(modifiers));
        QCOMPARE(clicks.size(), 1);
        // The first front() is the first recorded signal, the second its first argument, which
        // names the pressed button.
        QCOMPARE(clicks.front().front().value<BoardButton>(), pressed);
    }

    void aHeldKeyPressesOnce_data() { AddHeldKeyRows(); }

    // Holding a key sends its repeats: the button is pressed once, or the
    // held key would answer the rest of the quiz. So for 1 and for the
    // focused button's Space and Enter.
    void aHeldKeyPressesOnce()
    {
        // The strokes and the expected number of presses come from the rows that AddHeldKeyRows
        // adds, so its column names must stay the same as here.
        QFETCH(QList<KeyStroke>, strokes);
        QFETCH(int, presses);
        Board board;
        board.window.show();
        QVERIFY(WaitActive(board.window));
        QWidget* focused = QApplication::focusWidget();
        QCOMPARE(focused, board.window.Widget(BoardElement::LeftButton));
        // The 1 key stands for the left button and the other two act on the focused one, which is
        // also the left, so a single expected button serves all three. Naming std::pair in the
        // first entry gives the list its element type.
        for (const auto& [key, text] : {std::pair{Qt::Key_1, "1"}, {Qt::Key_Space, " "}, {Qt::Key_Return, "\r"}}) {
            // A new spy for each key starts the count at zero; all three keys go to the same
            // window.
            QSignalSpy clicks(&board.window, &ui::MainWindow::ButtonPressed);
            SendStrokes(*focused, key, QString::fromLatin1(text), strokes);
            QCOMPARE(clicks.size(), presses);
            for (const QList<QVariant>& click : clicks)
                QCOMPARE(click.front().value<BoardButton>(), BoardButton::Left);
        }
    }

    void otherKeysPressNothing()
    {
        Board board;
        board.window.show();
        QVERIFY(WaitActive(board.window));
        QSignalSpy clicks(&board.window, &ui::MainWindow::ButtonPressed);
        // 4 and 0 are the digits next to the range 1 to 3 that does press buttons.
        for (Qt::Key key : {Qt::Key_4, Qt::Key_0, Qt::Key_A, Qt::Key_Escape})
            QTest::keyClick(QApplication::focusWidget(), key);
        QCOMPARE(clicks.size(), 0);
    }

    void captionsAreShownAndReadAsTheyStand_data()
    {
        QTest::addColumn<BoardElement>("element");
        QTest::addColumn<QString>("caption");
        QTest::newRow("question with markup") << BoardElement::Question << QStringLiteral("<b>太字</b>ですか？");
        // In Qt button texts an ampersand normally marks the next character as a shortcut and
        // isn't shown. The caption has to come back with it, unescaped and undoubled.
        QTest::newRow("answer with an ampersand") << BoardElement::MiddleButton << QStringLiteral("A&B");
        QTest::newRow("level") << BoardElement::Level << QStringLiteral("最高裁判所長官");
        QTest::newRow("empty") << BoardElement::LeftButton << QString();
    }

    void captionsAreShownAndReadAsTheyStand()
    {
        QFETCH(BoardElement, element);
        QFETCH(QString, caption);
        Board board;
        board.window.show();
        QVERIFY(WaitActive(board.window));
        board.window.SetCaption(element, caption.toStdString());
        QWidget* widget = board.window.Widget(element);
        QCOMPARE(board.window.Caption(element), caption);
        QCOMPARE(widget->accessibleName(), caption);
        // This asks the interface a screen reader uses, so the name is checked where it is read
        // and not just in the widget's property.
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(widget);
        QVERIFY(accessible != nullptr);
        QCOMPARE(accessible->text(QAccessible::Name), caption);

        // A character of an answer never becomes a shortcut.
        QSignalSpy clicks(&board.window, &ui::MainWindow::ButtonPressed);
        // With A&B taken as a mnemonic, Alt+B would press the middle button. The key goes to the
        // window because such shortcuts work wherever the focus is.
        QTest::keyClick(&board.window, Qt::Key_B, Qt::AltModifier);
        QCOMPARE(clicks.size(), 0);
    }

    void everyElementCarriesItsCaptionAsItsName()
    {
        Board board;
        // These are the elements that must have a caption in a new window, before anything is set.
        const BoardElement elements[] = {
            BoardElement::LeftButton, BoardElement::MiddleButton, BoardElement::RightButton,   BoardElement::Title,
            BoardElement::Version,    BoardElement::Credits,      BoardElement::ResultHeading, BoardElement::PointsMark,
        };
        for (BoardElement element : elements) {
            QWidget* widget = board.window.Widget(element);
            // Without this check a missing caption would pass, since an empty caption equals an
            // empty accessible name.
            QVERIFY(!board.window.Caption(element).isEmpty());
            QCOMPARE(widget->accessibleName(), board.window.Caption(element));
        }
        QAccessibleInterface* button =
            QAccessible::queryAccessibleInterface(board.window.Widget(BoardElement::LeftButton));
        // The role tells a screen reader to announce the element as a button and not as plain text
        // or a graphic.
        QCOMPARE(button->role(), QAccessible::Button);
    }
};

// Expands to a main() that creates the QApplication the widgets need and then runs the slots. The
// moc output is included below it because a Q_OBJECT class defined in a source file has no header
// for moc to process.
QTEST_MAIN(BoardTest)
#include "BoardTest.moc"
