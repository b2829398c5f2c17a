// Every text the board can show reads whole where it fits, smaller where it
// does not, and visibly cut only past the smallest size; bold stays bold.
// Run at normal and at double pixel density.

#include "LoneWindow.h"
#include "ProgramHarness.h"
#include "ShownText.h"
#include "UiTestSupport.h"

#include "BoardFonts.h"
#include "BoardLayout.h"
#include "BoardShape.h"
#include "Cell.h"
#include "FittedLabel.h"
#include "MainWindow.h"
#include "PaintedButton.h"
#include "ProgramTexts.h"
#include "QuestionFileMaker.h"
#include "QuizSource.h"
#include "Rating.h"

#include <QFile>
#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <QRegularExpression>
#include <QtMath>

#include <algorithm>

using namespace ordavia;
using namespace ordavia::uitest;

Q_DECLARE_METATYPE(ordavia::BoardElement)

namespace {

enum class Shows { AsDrawn, Smaller, Cut };

const QString Ellipsis = QStringLiteral("…");

QString Repeated(const QString& text, int times)
{
    QString repeated;
    for (int i = 0; i < times; ++i)
        repeated += text;
    return repeated;
}

long Ink(const QImage& image)
{
    long ink = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            ink += 255 - qGray(image.pixel(x, y));
    return ink;
}

// Black on white, through the drawing every board and About label uses.
QImage Drawn(const QString& text, double points, bool bold)
{
    ui::FittedLabel label(nullptr);
    label.setFont(ui::BoardFont(points, bold));
    QPalette palette = label.palette();
    palette.setColor(QPalette::Window, Qt::white);
    palette.setColor(QPalette::WindowText, Qt::black);
    label.setPalette(palette);
    label.setAutoFillBackground(true);
    label.setWordWrap(false);
    label.resize(700, 60);
    label.SetCaption(text);
    return label.grab().toImage();
}

// What an element given `text` shows stays within it: each line within the
// text's box, the lines' block within its height, the box within the
// element and the element on the board; a cut shows as "…", and the whole
// text is in the tooltip of a cut one and in every one's accessible name.
// QTest macros inside: callers follow with `if (QTest::currentTestFailed()) return;`.
void ExpectShownWithin(const ui::MainWindow& window, BoardElement element, const QString& text)
{
    const Shown shown = ShownOn(window, element);
    const ui::ElementLook look = ui::LookOf(element);
    QWidget* widget = window.Widget(element);
    QFont drawn = shown.font;
    drawn.setPointSizeF(shown.fitted.pointSize);
    const QFontMetricsF metrics(drawn, widget);

    QVERIFY(QRectF(widget->rect()).contains(shown.box.rect));
    qreal bottom = 0;
    for (const QString& line : shown.fitted.lines) {
        QVERIFY2(metrics.horizontalAdvance(line) <= shown.box.rect.width() + 0.01, qPrintable(line));
        bottom += metrics.lineSpacing();
    }
    if (look.lines == ui::TextLines::Many)
        QVERIFY(bottom - metrics.leading() <= shown.box.rect.height() + 1);
    else
        QCOMPARE(shown.fitted.lines.size(), 1); // a number never wraps
    QVERIFY(shown.fitted.pointSize >= ui::FloorPoints);

    const bool cut = shown.fitted.cut;
    QCOMPARE(!shown.fitted.lines.isEmpty() && shown.fitted.lines.back().endsWith(Ellipsis), cut);
    if (!cut)
        QCOMPARE(shown.fitted.lines.join(QString()), QString(text).remove(QLatin1Char('\n')));
    QCOMPARE(widget->toolTip(), cut ? text : QString());
    QCOMPARE(widget->accessibleName(), text); // read whole, even when cut

    // Texts stay on the board; the score keeps its right edge at "点".
    if (qobject_cast<ui::FittedLabel*>(widget) != nullptr)
        QVERIFY(window.BoardBackground()->geometry().contains(widget->geometry()));
    if (element == BoardElement::Score) {
        const QRect own = look.place.ToPixels(widget->logicalDpiX(), widget->logicalDpiY());
        QCOMPARE(widget->geometry().right(), own.right());
        QVERIFY(widget->geometry().left() <= own.left());
    }
}

} // namespace

class BoardTextTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { PrepareUiTests(); }

    void everyTextShowsWithinItsElement_data()
    {
        QTest::addColumn<BoardElement>("element");
        QTest::addColumn<QString>("text");
        QTest::addColumn<Shows>("shows");

        const QString question = QStringLiteral("電車の中で、お年寄りが立っています。あなたならどうしますか？");
        QTest::newRow("question") << BoardElement::Question << question << Shows::AsDrawn;
        QTest::newRow("question, eight times") << BoardElement::Question << Repeated(question, 8) << Shows::Smaller;
        QTest::newRow("question, forty times") << BoardElement::Question << Repeated(question, 40) << Shows::Cut;
        QTest::newRow("question in ASCII")
            << BoardElement::Question << Repeated(QStringLiteral("A question written in plain ASCII. "), 6)
            << Shows::AsDrawn;
        QTest::newRow("question without a space")
            << BoardElement::Question << Repeated(QStringLiteral("0123456789"), 30) << Shows::Smaller;
        QTest::newRow("empty question") << BoardElement::Question << QString() << Shows::AsDrawn;

        QTest::newRow("answer of 1") << BoardElement::LeftButton << QStringLiteral("は") << Shows::AsDrawn;
        QTest::newRow("answer of 12") << BoardElement::MiddleButton << QStringLiteral("あいうえおかきくけこさし")
                                      << Shows::AsDrawn;
        QTest::newRow("answer of 30 kana")
            << BoardElement::RightButton << Repeated(QStringLiteral("あいうえおかきくけこ"), 3) << Shows::Cut;
        QTest::newRow("answer of 12 ASCII")
            << BoardElement::LeftButton << QStringLiteral("ABCDEFGHIJKL") << Shows::AsDrawn;
        QTest::newRow("answer of 30 ASCII")
            << BoardElement::MiddleButton << QStringLiteral("abcdefghijklmnopqrstuvwxyz0123") << Shows::Smaller;
        QTest::newRow("address as an answer")
            << BoardElement::RightButton
            << QStringLiteral("https://example.invalid/quizzes/averyveryverylongfilenamewithoutspaces.dat")
            << Shows::Cut;

        for (double score : {100.0, 97.25, 69.5, 5.125, -12.5, 0.333333333333333, -123456789012345.0, 1.5e20}) {
            const QString text = QString::fromStdString(FormatNumber(score));
            QTest::addRow("score %s", qPrintable(text))
                << BoardElement::Score << text << (text.size() > 12 ? Shows::Smaller : Shows::AsDrawn);
        }
        for (std::size_t level = 0; level < LevelCount; ++level) {
            QTest::addRow("level %zu", level)
                << BoardElement::Level << QString::fromUtf8(LevelTitleTable[level].data()) << Shows::AsDrawn;
            QTest::addRow("comment %zu", level)
                << BoardElement::Comment << QString::fromUtf8(LevelCommentTable[level].data()) << Shows::AsDrawn;
        }
        QTest::newRow("title") << BoardElement::Title << Q(ui::ProgramTexts::Name) << Shows::AsDrawn;
        QTest::newRow("version") << BoardElement::Version << Q(ui::ProgramTexts::Version) << Shows::AsDrawn;
        QTest::newRow("credits") << BoardElement::Credits << Q(ui::ProgramTexts::Credits) << Shows::AsDrawn;
        QTest::newRow("result heading") << BoardElement::ResultHeading << Q(ui::BoardViewTexts::ResultHeading)
                                        << Shows::AsDrawn;
        QTest::newRow("points mark") << BoardElement::PointsMark << Q(ui::BoardViewTexts::PointsMark) << Shows::AsDrawn;
    }

    void everyTextShowsWithinItsElement()
    {
        QFETCH(BoardElement, element);
        QFETCH(QString, text);
        QFETCH(Shows, shows);
        Board board;
        board.window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&board.window));
        board.window.SetCaption(element, text.toStdString());

        ExpectShownWithin(board.window, element, text);
        if (QTest::currentTestFailed())
            return;

        // The size and the cut are what the text needs.
        const ui::FittedText fitted = ShownOn(board.window, element).fitted;
        const double asked = ui::FontOf(element).pointSizeF();
        switch (shows) {
        case Shows::AsDrawn: QCOMPARE(fitted.pointSize, asked); break;
        case Shows::Smaller:
            QVERIFY(fitted.pointSize < asked);
            QVERIFY(fitted.pointSize >= ui::FloorPoints);
            break;
        case Shows::Cut: QCOMPARE(fitted.pointSize, ui::FloorPoints); break;
        }
        QCOMPARE(fitted.cut, shows == Shows::Cut);
    }

    // The quiz of texts too long for the board (tests/ui/fixtures/stress.txt,
    // which the screenshots play too), played through the whole program with
    // the left answer every time: every question and answer stays within its
    // element, shrunk or cut where it must be and whole in its tooltip, and
    // its fractional points add up to the score shown.
    void stressQuizStaysWithinTheBoard()
    {
        QFile source(QStringLiteral(ORDAVIA_UI_FIXTURES "/stress.txt"));
        QVERIFY(source.open(QIODevice::ReadOnly));
        const dat::ParsedSource parsed = dat::ParseSource(source.readAll().toStdString());
        QVERIFY(parsed.Ok());
        const std::optional<std::string> bytes = dat::QuestionFileBytes(parsed.table);
        QVERIFY(bytes.has_value());
        QTemporaryDir folder;
        QFile quiz(folder.filePath(QStringLiteral("stress.dat")));
        QVERIFY(quiz.open(QIODevice::WriteOnly));
        QCOMPARE(quiz.write(bytes->data(), static_cast<qint64>(bytes->size())), static_cast<qint64>(bytes->size()));
        quiz.close();

        ProgramHarness program(folder.path());
        program.Start();
        QVERIFY(QTest::qWaitForWindowExposed(&program.window));
        program.scripted.answers.push_back(Choose(quiz.fileName()));
        program.Press(BoardButton::Middle);
        QVERIFY(program.state.quizLoaded);
        program.Press(BoardButton::Left);

        int smaller = 0; // whole, at a smaller size
        int cut = 0;
        for (int n = 1; n <= QuestionRecords; ++n) {
            const std::pair<BoardElement, int> texts[] = {{BoardElement::Question, 0},
                                                          {BoardElement::LeftButton, 1},
                                                          {BoardElement::MiddleButton, 2},
                                                          {BoardElement::RightButton, 3}};
            for (const auto& [element, column] : texts) {
                const QString text = QString::fromStdString(DisplayText(parsed.table(n, column)));
                QCOMPARE(program.window.Caption(element), text);
                ExpectShownWithin(program.window, element, text);
                if (QTest::currentTestFailed()) {
                    qWarning("question %d, column %d", n, column);
                    return;
                }
                const ui::FittedText fitted = ShownOn(program.window, element).fitted;
                smaller += !fitted.cut && fitted.pointSize < ui::FontOf(element).pointSizeF() ? 1 : 0;
                cut += fitted.cut ? 1 : 0;
            }
            program.Press(BoardButton::Left);
        }
        // What the quiz is there for: texts that the board must shrink, and
        // texts that it must cut.
        QVERIFY(smaller >= 1);
        QVERIFY(cut >= 2);

        QCOMPARE(program.state.screen, Screen::Result);
        QCOMPARE(program.window.Caption(BoardElement::Score), QStringLiteral("97.25"));
        for (BoardElement element : {BoardElement::Score, BoardElement::Level, BoardElement::Comment}) {
            ExpectShownWithin(program.window, element, program.window.Caption(element));
            if (QTest::currentTestFailed())
                return;
        }
    }

    // A caption that fills its button stays inside the dotted frame the
    // button draws while it has the keyboard: the frame crosses no glyph.
    void captionsStayInsideTheFocusFrame_data()
    {
        QTest::addColumn<BoardElement>("element");
        QTest::addColumn<QString>("caption");
        const std::pair<const char*, BoardElement> buttons[] = {{"left", BoardElement::LeftButton},
                                                                {"middle", BoardElement::MiddleButton},
                                                                {"right", BoardElement::RightButton}};
        for (const auto& [name, button] : buttons) {
            for (const QString& caption :
                 {QStringLiteral("ＷＷＷＷＷＷＷ"), QStringLiteral("公平な判断をする"),
                  QStringLiteral("WWWWWWWWWWWWWW"), QStringLiteral("ggjjppqqyy ggjjppqqyy"),
                  QStringLiteral("4.99999999999999"), QStringLiteral("あいうえおかきくけこさしすせそ"),
                  QStringLiteral("|||||||||||||||||||||||||||||||")})
                QTest::addRow("%s, %s", name, qPrintable(caption)) << button << caption;
        }
    }

    void captionsStayInsideTheFocusFrame()
    {
        QFETCH(BoardElement, element);
        QFETCH(QString, caption);
        Board board;
        board.window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&board.window));
        board.window.SetCaption(element, caption.toStdString());
        auto* button = static_cast<ui::PaintedButton*>(board.window.Widget(element));
        const QRect frame = ui::ButtonFocusFrame(button->size());

        // The frame is where the layout says, a dotted outline.
        button->setFocus();
        QVERIFY(QTest::qWaitFor([button] { return button->hasFocus(); }));
        const QImage focused = button->grab().toImage();
        const qreal ratio = focused.devicePixelRatio();
        const auto at = [ratio](const QImage& image, int x, int y) {
            return image.pixel(qFloor(x * ratio), qFloor(y * ratio));
        };
        int dots = 0;
        for (int x = frame.left(); x <= frame.left() + frame.width(); ++x)
            dots += qGray(at(focused, x, frame.top())) < 64 ? 1 : 0;
        QVERIFY2(dots > frame.width() / 4, qPrintable(QString::number(dots)));

        // Without the frame, every pixel between the bevel and the inside of
        // the frame is the bare face: at the sides always, above and below
        // where the caption keeps to one line. Two lines of the button's
        // font fill its height, room over and under the glyphs and all.
        button->clearFocus();
        QVERIFY(QTest::qWaitFor([button] { return !button->hasFocus(); }));
        const QImage face = button->grab().toImage();
        const QRect inside = frame.adjusted(1, 1, 0, 0);
        const QRect bevel = button->rect().adjusted(2, 2, -2, -2);
        const QColor faceColour = button->Face();
        for (int y = qCeil(bevel.top() * ratio); y < qFloor((bevel.bottom() + 1) * ratio); ++y) {
            for (int x = qCeil(bevel.left() * ratio); x < qFloor((bevel.right() + 1) * ratio); ++x) {
                const QPoint logical(qFloor(x / ratio), qFloor(y / ratio));
                if (inside.contains(logical))
                    continue;
                const QColor pixel = face.pixelColor(x, y);
                const int off =
                    std::max({std::abs(pixel.red() - faceColour.red()), std::abs(pixel.green() - faceColour.green()),
                              std::abs(pixel.blue() - faceColour.blue())});
                QVERIFY2(off < 16, qPrintable(QStringLiteral("ink at %1,%2 (device %3,%4) outside %5,%6 %7x%8")
                                                  .arg(logical.x())
                                                  .arg(logical.y())
                                                  .arg(x)
                                                  .arg(y)
                                                  .arg(inside.x())
                                                  .arg(inside.y())
                                                  .arg(inside.width())
                                                  .arg(inside.height())));
            }
        }
    }

    // A number reads as one: its lines never part it while a smaller size
    // holds it whole, and it moves to the next line whole rather than break
    // at its point.
    void numbersStayWhole_data()
    {
        QTest::addColumn<BoardElement>("element");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("number");
        QTest::addColumn<Shows>("shows");
        QTest::newRow("decimal, made smaller") << BoardElement::LeftButton << QStringLiteral("123456.78901")
                                               << QStringLiteral("123456.78901") << Shows::Smaller;
        QTest::newRow("decimal with a sign") << BoardElement::MiddleButton << QStringLiteral("-4.99999999")
                                             << QStringLiteral("-4.99999999") << Shows::AsDrawn;
        QTest::newRow("thousands") << BoardElement::MiddleButton << QStringLiteral("約1,234,567.5円")
                                   << QStringLiteral("1,234,567.5") << Shows::Smaller;
        QTest::newRow("full-width") << BoardElement::RightButton << QStringLiteral("およそ４．９９９９倍")
                                    << QStringLiteral("４．９９９９") << Shows::AsDrawn;
        // Too long to be whole at any size: all of it shows, parted where
        // the line is full rather than at its point.
        QTest::newRow("longer than a line")
            << BoardElement::MiddleButton << QStringLiteral("4.99999999999999") << QString() << Shows::AsDrawn;
    }

    void numbersStayWhole()
    {
        QFETCH(BoardElement, element);
        QFETCH(QString, text);
        QFETCH(QString, number);
        QFETCH(Shows, shows);
        Board board;
        board.window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&board.window));
        board.window.SetCaption(element, text.toStdString());
        const Shown shown = ShownOn(board.window, element);
        QVERIFY(!shown.fitted.cut);
        QCOMPARE(shown.fitted.lines.join(QString()), text);
        // Which sizes need shrinking follows Linux's font engine; Windows'
        // lays the same faces out a little wider or narrower, so there only
        // the number's wholeness is held.
#ifndef _WIN32
        const double asked = ui::FontOf(element).pointSizeF();
        QCOMPARE(shown.fitted.pointSize < asked, shows == Shows::Smaller);
#else
        Q_UNUSED(shows);
#endif
        const QString lines = shown.fitted.lines.join(QStringLiteral(" / "));
        if (!number.isEmpty())
            QVERIFY2(std::any_of(shown.fitted.lines.begin(), shown.fitted.lines.end(),
                                 [&number](const QString& line) { return line.contains(number); }),
                     qPrintable(lines));
        QVERIFY2(!lines.contains(QRegularExpression(QStringLiteral("[.,．，] / "))), qPrintable(lines));
    }

    // A score made smaller to fit stands on the line of its "点", as it does
    // at its own size.
    void theScoreStandsOnThePointsMarksLine_data()
    {
        QTest::addColumn<QString>("score");
        for (double score : {100.0, 97.25, -12.5, 0.333333333333333, -123456789012345.0, 1.5e20})
            QTest::addRow("%s", FormatNumber(score).c_str()) << QString::fromStdString(FormatNumber(score));
    }

    void theScoreStandsOnThePointsMarksLine()
    {
        QFETCH(QString, score);
        Board board;
        board.window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&board.window));
        board.window.SetCaption(BoardElement::Score, score.toStdString());
        for (BoardElement title : {BoardElement::Title, BoardElement::Version, BoardElement::Credits})
            board.window.SetVisible(title, false);
        board.window.SetVisible(BoardElement::Score, true);
        board.window.SetVisible(BoardElement::PointsMark, true);
        const auto baseline = [&board](BoardElement element) {
            QWidget* widget = board.window.Widget(element);
            const Shown shown = ShownOn(board.window, element);
            return widget->geometry().top() + shown.box.rect.top() +
                   ui::FirstBaseline(shown.fitted, shown.font, shown.box, widget);
        };
        const qreal line = baseline(BoardElement::PointsMark);
        QVERIFY2(qAbs(baseline(BoardElement::Score) - line) < 0.01,
                 qPrintable(QStringLiteral("%1 against %2").arg(baseline(BoardElement::Score)).arg(line)));

        // And it is drawn there: its digits end where a score of the
        // element's own size ends them.
        const auto inkBottom = [&board](const QString& shown) {
            board.window.SetCaption(BoardElement::Score, shown.toStdString());
            QWidget* label = board.window.Widget(BoardElement::Score);
            const QImage drawn = label->parentWidget()->grab(label->geometry()).toImage();
            int lowest = -1;
            for (int y = 0; y < drawn.height(); ++y)
                for (int x = 0; x < drawn.width(); ++x) {
                    const QColor pixel = drawn.pixelColor(x, y);
                    if (pixel.red() - pixel.green() > 80)
                        lowest = y;
                }
            return (lowest + 1) / drawn.devicePixelRatio();
        };
        const qreal own = inkBottom(QStringLiteral("100"));
        const qreal drawn = inkBottom(score);
        QVERIFY2(qAbs(drawn - own) <= 1.0,
                 qPrintable(QStringLiteral("ink to %1, at its own size to %2").arg(drawn).arg(own)));
    }

    // The faces have no bold of their own; the synthetic one must show at
    // every pixel density, where the toolkit's glyph cache would thin it to
    // about 1.3 times the regular ink at twice the density.
    void boldRendersHeavier_data()
    {
        QTest::addColumn<double>("points");
        for (double points : {9.0, 9.75, 12.0, 15.75, 18.0, 20.25})
            QTest::addRow("%g pt", points) << points;
    }

    void boldRendersHeavier()
    {
        QFETCH(double, points);
        const QString text = QStringLiteral("結果発表　あなたの点数は97.25点　最高裁判所長官");
        const double ratio = double(Ink(Drawn(text, points, true))) / double(Ink(Drawn(text, points, false)));
        QVERIFY2(ratio > 1.45, qPrintable(QString::number(ratio)));
    }
};

QTEST_MAIN(BoardTextTest)
#include "BoardTextTest.moc"
