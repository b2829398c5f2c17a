// The board fits its texts in whichever Japanese face the machine has: run
// under font configurations of its own naming Noto Sans CJK only, the IPA
// faces only, or both (FONTCONFIG_FILE, with the face the board must end on
// in ORDAVIA_EXPECTED_FACE). On the title screen, on every question of the
// sample quiz and on the result screen of every level, each text shows
// whole, its ink drawn within its box, and the board measure of
// ordavia-dat check finds it as the board shows it.

#include "ProgramHarness.h"
#include "ShownText.h"

#include "BoardFonts.h"
#include "BoardLayout.h"
#include "FittedLabel.h"
#include "PaintedButton.h"
#include "QtBoardMeasure.h"
#include "Rating.h"
#include "TextFit.h"

#include <QGlyphRun>
#include <QImage>
#include <QPainter>
#include <QRawFont>
#include <QTextLayout>

using namespace ordavia;
using namespace ordavia::uitest;

namespace {

const QString SamplePath = QStringLiteral(ORDAVIA_DATA_DIR "/公平な判断.dat");

// Where a fitted text's ink lies when nothing clips it, in its box's
// coordinates: drawn as the board draws it, on a canvas wider than the box.
QRectF InkOf(const Shown& shown, qreal ratio)
{
    constexpr int Margin = 40;
    const QSize room = shown.box.rect.size().toSize() + QSize(2 * Margin, 2 * Margin);
    QImage canvas(room * ratio, QImage::Format_ARGB32_Premultiplied);
    canvas.setDevicePixelRatio(ratio);
    canvas.fill(Qt::transparent);
    {
        QPainter painter(&canvas);
        painter.translate(Margin - shown.box.rect.x(), Margin - shown.box.rect.y());
        painter.setPen(Qt::black);
        ui::DrawFitted(painter, shown.fitted, shown.font, shown.box);
    }
    QRect ink;
    for (int y = 0; y < canvas.height(); ++y)
        for (int x = 0; x < canvas.width(); ++x)
            if (qAlpha(canvas.pixel(x, y)) > 64)
                ink |= QRect(x, y, 1, 1);
    if (ink.isNull())
        return {};
    const QRectF logical(ink.x() / ratio, ink.y() / ratio, ink.width() / ratio, ink.height() / ratio);
    return logical.translated(shown.box.rect.x() - Margin, shown.box.rect.y() - Margin);
}

// The faces that draw a text.
QStringList FacesOf(const QString& text, const QFont& font)
{
    QTextLayout layout(text, font);
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
    QStringList faces;
    for (const QGlyphRun& run : layout.glyphRuns())
        if (!faces.contains(run.rawFont().familyName()))
            faces.append(run.rawFont().familyName());
    return faces;
}

} // namespace

class FontFacesTest : public QObject {
    Q_OBJECT

private:
    dat::QtBoardMeasure measure_;

    // Every shown text of the board, as the player and ordavia-dat see it.
    // QTest macros inside: callers follow with `if (QTest::currentTestFailed()) return;`.
    void ExpectWhole(ProgramHarness& game, const QString& screen)
    {
        const QString expected = qEnvironmentVariable("ORDAVIA_EXPECTED_FACE");
        int looked = 0;
        for (BoardElement element : BoardElements) {
            QWidget* widget = game.window.Widget(element);
            const QString text = game.window.Caption(element);
            if (!widget->isVisible() || text.isEmpty())
                continue;
            ++looked;
            const Shown shown = ShownOn(game.window, element);
            const QString where = screen + QStringLiteral(", ") + widget->objectName() + QStringLiteral(": ") + text;
            QVERIFY2(!shown.fitted.cut, qPrintable(where + QStringLiteral(" is cut")));
            if (!expected.isEmpty())
                QVERIFY2(FacesOf(text, shown.font).contains(expected),
                         qPrintable(where + QStringLiteral(" is drawn in ") +
                                    FacesOf(text, shown.font).join(QStringLiteral(", "))));

            // A pixel's leeway: the outline a synthetic bold adds to a glyph,
            // and a glyph's overshoot, reach a pixel past the line it is on.
            const QRectF ink = InkOf(shown, widget->devicePixelRatioF());
            const QRectF box = shown.box.rect.adjusted(-1, -1, 1, 1);
            QVERIFY2(box.contains(ink), qPrintable(QStringLiteral("%1: ink %2,%3 %4x%5 outside its box %6,%7 %8x%9")
                                                       .arg(where)
                                                       .arg(ink.x())
                                                       .arg(ink.y())
                                                       .arg(ink.width())
                                                       .arg(ink.height())
                                                       .arg(shown.box.rect.x())
                                                       .arg(shown.box.rect.y())
                                                       .arg(shown.box.rect.width())
                                                       .arg(shown.box.rect.height())));
            QVERIFY2(QRectF(widget->rect()).contains(shown.box.rect), qPrintable(where));

            // The author's check finds what the player sees.
            const dat::BoardShowing measured = measure_.Show(element, text.toStdString());
            QVERIFY2(measured.cut == shown.fitted.cut && qFuzzyCompare(measured.shownPoints, shown.fitted.pointSize),
                     qPrintable(QStringLiteral("%1 shows at %2 pt, the measure says %3 pt")
                                    .arg(where)
                                    .arg(shown.fitted.pointSize)
                                    .arg(measured.shownPoints)));
        }
        // Every screen shows its three buttons at least: a board that showed
        // nothing would pass the loop unlooked at.
        QVERIFY2(looked >= 3, qPrintable(screen + QStringLiteral(": %1 texts shown").arg(looked)));
    }

private slots:
    void initTestCase()
    {
        PrepareUiTests();
        const QString expected = qEnvironmentVariable("ORDAVIA_EXPECTED_FACE");
        if (!expected.isEmpty())
            QVERIFY2(ui::InstalledBoardFamilies().front() == expected,
                     qPrintable(QStringLiteral("the board's first installed face is %1")
                                    .arg(ui::InstalledBoardFamilies().front())));
    }

    // The title screen, the sample's twenty questions and their answers.
    void theSampleQuizShowsWhole()
    {
        ProgramHarness game;
        game.Start();
        QVERIFY(QTest::qWaitForWindowExposed(&game.window));
        ExpectWhole(game, QStringLiteral("title"));
        if (QTest::currentTestFailed())
            return;
        game.game.loader.LoadPath(SamplePath.toStdString());
        QVERIFY(game.state.quizLoaded);
        game.Press(BoardButton::Left);
        for (int question = 1; question <= 20; ++question) {
            ExpectWhole(game, QStringLiteral("question %1").arg(question));
            if (QTest::currentTestFailed())
                return;
            game.Press(BoardButton::Middle);
        }
    }

    // Each level's result screen, with the scores that show longest.
    void everyResultShowsWhole_data()
    {
        QTest::addColumn<QString>("score");
        QTest::addColumn<int>("level");
        for (int level = 0; level < LevelCount; ++level)
            QTest::addRow("level %d", level) << QString::number(level == 10 ? 100 : level * 10 + 9) << level;
        QTest::newRow("a fractional score") << QStringLiteral("99.5") << 9;
    }

    void everyResultShowsWhole()
    {
        QFETCH(QString, score);
        QFETCH(int, level);
        ProgramHarness game;
        game.Start();
        QVERIFY(QTest::qWaitForWindowExposed(&game.window));
        for (BoardElement title : {BoardElement::Title, BoardElement::Version, BoardElement::Credits})
            game.window.SetVisible(title, false);
        for (BoardElement shown : {BoardElement::ResultHeading, BoardElement::Score, BoardElement::PointsMark,
                                   BoardElement::Level, BoardElement::Comment})
            game.window.SetVisible(shown, true);
        game.window.SetCaption(BoardElement::Score, score.toStdString());
        game.window.SetCaption(BoardElement::Level, LevelTitleTable[static_cast<std::size_t>(level)]);
        game.window.SetCaption(BoardElement::Comment, LevelCommentTable[static_cast<std::size_t>(level)]);
        game.window.SetCaption(BoardElement::LeftButton, "結果保存");
        game.window.SetCaption(BoardElement::MiddleButton, "新規開始");
        ExpectWhole(game, QStringLiteral("result"));
    }
};

QTEST_MAIN(FontFacesTest)
#include "FontFacesTest.moc"
