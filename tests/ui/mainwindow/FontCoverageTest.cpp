// Every text that the windows show is drawn by a Japanese face of the board's
// family list that has a glyph for each of its characters: no missing-glyph
// boxes, and no fallback to a face with Chinese forms.

#include "ProgramHarness.h"
#include "QuestionFileTexts.h"
#include "TestQuizzes.h"

#include "BoardFonts.h"
#include "FakeDialogs.h"
#include "Guarded.h"
#include "QuestionFile.h"
#include "Rating.h"
#include "StatusBar.h"
#include "ToolBar.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetrics>
#include <QGlyphRun>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QRawFont>
#include <QTextLayout>

#include <stdexcept>

using namespace ordavia;
using namespace ordavia::uitest;

namespace {

// One text as it is drawn: `text` and `font` become a test row's data, while `where` goes only
// into the row's name, to tell which widget or message failed.
struct Shown {
    QString where;
    QString text;
    QFont font;
};

void Add(std::vector<Shown>& texts, QString where, std::string_view text, const QFont& font)
{
    texts.push_back({std::move(where), Q(text), font});
}

// Each glyph of a line of text, named by its face, as it is drawn.
QStringList Glyphs(const QString& text, const QFont& font)
{
    // A text layout picks a face for each stretch of text, falling back where the font's own face
    // lacks a character, and returns at least one glyph run per face used. A glyph index means
    // something only within its face, so each entry carries family and style too; two equal lists
    // therefore mean the same drawing, not just the same numbers.
    QTextLayout layout(text, font);
    layout.beginLayout();
    // The layout yields no glyph runs without a line. No width is set, so the text isn't wrapped.
    layout.createLine();
    layout.endLayout();
    QStringList glyphs;
    for (const QGlyphRun& run : layout.glyphRuns()) {
        const QString face = run.rawFont().familyName() + QLatin1Char('/') + run.rawFont().styleName();
        for (quint32 glyph : run.glyphIndexes())
            glyphs.append(face + QLatin1Char(' ') + QString::number(glyph));
    }
    return glyphs;
}

} // namespace

class FontCoverageTest : public QObject {
    Q_OBJECT

private:
    // Holds the quiz that BoardTexts writes. Qt Test runs initTestCase ahead of the data
    // functions, so the folder is checked before anything is written to it.
    QTemporaryDir folder_;

    // What the board, its menus and its boxes show in a played game.
    std::vector<Shown> BoardTexts()
    {
        std::vector<Shown> texts;
        const QString quiz = WriteQuiz(folder_.path(), QStringLiteral("文字.dat"));
        ProgramHarness game;
        game.Start();
        // The scripted dialogs put no real box on the screen to ask, so the font comes from what
        // the application sets for that widget class.
        const QFont boxFont = QApplication::font("QMessageBox");
        const auto element = [&game](BoardElement e) { return game.window.Widget(e)->font(); };
        // Takes the captions and fonts as they stand at the moment of the call. A later step of
        // the game replaces the captions, so it must run once after each change of screen.
        const auto captureAll = [&](const QString& step) {
            for (BoardElement e : BoardElements)
                texts.push_back({step + QStringLiteral(": ") + game.window.Widget(e)->objectName(),
                                 game.window.Caption(e), element(e)});
        };

        texts.push_back({QStringLiteral("window caption"), game.window.windowTitle(), QApplication::font()});
        for (QAction* menu : game.window.menuBar()->actions()) {
            // The ampersand marks the shortcut letter and isn't drawn as a character, so it is
            // taken out of the menu's title.
            texts.push_back(
                {QStringLiteral("menu"), menu->text().remove(QLatin1Char('&')), game.window.menuBar()->font()});
            for (QAction* entry : menu->menu()->actions())
                texts.push_back({QStringLiteral("menu entry"), entry->text(), menu->menu()->font()});
        }
        ui::ToolBar* toolbar = game.window.ToolBarControl();
        for (const QString& key : toolbar->Keys())
            texts.push_back(
                {QStringLiteral("toolbar tip"), toolbar->Button(key)->toolTip(), QApplication::font("QTipLabel")});
        ui::StatusBar* status = game.window.StatusBarControl();
        for (int panel = 0; panel < 2; ++panel)
            texts.push_back({QStringLiteral("status panel"), status->PanelText(panel), status->Panel(panel)->font()});
        captureAll(QStringLiteral("title"));
        // An answer has to be queued before the click that opens its box, because the box is shown
        // and answered while the click is still being handled.
        game.scripted.answers.push_back(Press(QMessageBox::Ok));
        toolbar->Button(Q(ui::MainWindowTexts::SaveButton))->click();

        game.scripted.answers.push_back(Press(QMessageBox::Ok));
        game.Press(BoardButton::Left); // no data yet
        // With the quiz chosen here, the middle button loads it, and the next press of the left
        // button starts the game instead of bringing up a box as it did above.
        game.scripted.answers.push_back(Choose(quiz));
        game.Press(BoardButton::Middle);
        game.Press(BoardButton::Left);
        captureAll(QStringLiteral("question"));
        // Twenty answers with the right button take the game from its first question to the result
        // screen.
        for (int n = 0; n < 20; ++n)
            game.Press(BoardButton::Right);
        captureAll(QStringLiteral("result"));
        // Answering No keeps the game running, so that the middle button can still make the new
        // start captured below.
        game.scripted.answers.push_back(Press(QMessageBox::No));
        game.Press(BoardButton::Right); // 本当に終了しますか？
        game.Press(BoardButton::Middle);
        captureAll(QStringLiteral("after a new start"));

        // Read only after the last step, so that the boxes of the whole game are in the list. An
        // empty title or text does no harm here: AddRows drops it.
        for (const ShownDialog& box : game.scripted.shown) {
            texts.push_back({QStringLiteral("box"), box.title, boxFont});
            texts.push_back({QStringLiteral("box"), box.text, boxFont});
            for (const QString& button : box.buttons)
                texts.push_back({QStringLiteral("box button"), button, boxFont});
        }

        // Every score, level and comment the result screen can show.
        for (std::size_t level = 0; level < LevelCount; ++level) {
            Add(texts, QStringLiteral("level title %1").arg(level), LevelTitleTable[level],
                element(BoardElement::Level));
            Add(texts, QStringLiteral("level comment %1").arg(level), LevelCommentTable[level],
                element(BoardElement::Comment));
        }
        // The test checks character by character, so this one string of twelve characters covers
        // whatever number can be written with them.
        Add(texts, QStringLiteral("score"), "-0123456789.", element(BoardElement::Score));
        for (std::string_view caption : {GameFlowTexts::Start, GameFlowTexts::OpenAfterNewStart, GameFlowTexts::Quit,
                                         GameFlowTexts::Save, GameFlowTexts::NewStart})
            Add(texts, QStringLiteral("button"), caption, element(BoardElement::LeftButton));

        // The load's own messages.
        Add(texts, QStringLiteral("tamper"), TamperMessage, boxFont);
        for (OpenFailure failure :
             {OpenFailure::NotFound, OpenFailure::AccessDenied, OpenFailure::NotRegularFile, OpenFailure::Other})
            Add(texts, QStringLiteral("open failure"), OpenErrorMessage({failure, {}}, "/問題/文字.dat"), boxFont);
        // The messages are built straight from a report, with no file behind them. Record, column
        // and field text are filled in so that a message that quotes them has something to show.
        for (ReadProblem problem :
             {ReadProblem::ReadFailed, ReadProblem::EndsEarly, ReadProblem::FieldTooLong, ReadProblem::NotANumber,
              ReadProblem::PointSumOverflow, ReadProblem::LimitReached}) {
            QuestionFileReport report;
            report.problem = problem;
            report.record = 3;
            report.column = 5;
            report.fieldText = "五点";
            Add(texts, QStringLiteral("refused file"), ProblemMessage(report, "/問題/文字.dat"), boxFont);
        }

        testing::FakeDialogs failures;
        // The thrown exception ends up as a message in `failures`, which the loop below turns into
        // rows.
        ui::RunGuarded(failures, [] { throw std::runtime_error("x"); });
        for (const auto& message : failures.messages)
            Add(texts, QStringLiteral("failure"), message.text, boxFont);
        return texts;
    }

    // The sample quizzes' questions and answers, as the board shows them.
    std::vector<Shown> SampleTexts()
    {
        std::vector<Shown> texts;
        ProgramHarness game;
        // The fonts are read from a window that hasn't been started; the widgets already have them
        // once the harness is built.
        const QFont question = game.window.Widget(BoardElement::Question)->font();
        const QFont answer = game.window.Widget(BoardElement::LeftButton)->font();
        const QStringList samples = QDir(QStringLiteral(ORDAVIA_DATA_DIR)).entryList({QStringLiteral("*.dat")});
        for (const QString& name : samples) {
            auto file = game.files.Open(QDir(QStringLiteral(ORDAVIA_DATA_DIR)).filePath(name).toStdString()).file;
            if (!file)
                continue;
            const QuestionFileReport report = ReadQuestionFile(*file);
            // Rows count from 1. Column 0 is the question and columns 1 to 3 its answers, so a
            // record gives four texts.
            for (int row = 1; row <= QuestionRecords; ++row) {
                Add(texts, name + QStringLiteral(" question"), DisplayText(report.table(row, 0)), question);
                for (int column = 1; column <= 3; ++column)
                    Add(texts, name + QStringLiteral(" answer"), DisplayText(report.table(row, column)), answer);
            }
        }
        return texts;
    }

    // Empty texts are skipped before the number goes up, so the numbers have no gaps: "A", "", "B"
    // become rows 1 and 2. The number keeps apart rows with the same `where`, such as the many
    // menu entries.
    static void AddRows(const std::vector<Shown>& texts)
    {
        int n = 0;
        for (const Shown& shown : texts) {
            if (shown.text.isEmpty())
                continue;
            QTest::addRow("%d %s", ++n, qPrintable(shown.where)) << shown.text << shown.font;
        }
    }

private slots:
    void initTestCase()
    {
        PrepareUiTests();
        QVERIFY(folder_.isValid());
    }

    // The whole game is played here, while the table is built. The rows hold copies of text and
    // font, so they outlive the window they came from.
    void everyCharacterHasAJapaneseGlyph_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QFont>("font");
        AddRows(BoardTexts());
        AddRows(SampleTexts());
    }

    void everyCharacterHasAJapaneseGlyph()
    {
        QFETCH(QString, text);
        QFETCH(QFont, font);
        const QStringList families = ui::InstalledBoardFamilies();
        // The list must match in content and order, as the order decides which face is tried
        // first. The checks after it ask which face that list really resolves to.
        QVERIFY2(font.families() == families, qPrintable(font.families().join(QLatin1Char(','))));
        const QFontInfo info(font);
        QVERIFY2(families.contains(info.family()), qPrintable(info.family()));
        const QRawFont raw = QRawFont::fromFont(font, QFontDatabase::Japanese);
        QVERIFY(raw.isValid());
        QVERIFY2(families.contains(raw.familyName()), qPrintable(raw.familyName()));
        const QFontMetrics metrics(font);
        // Goes by code points, not UTF-16 units: a character such as 𠀋 (U+2000B) is two units, and
        // neither half could be looked up alone.
        for (char32_t character : text.toUcs4()) {
            if (character < 0x20)
                continue; // line breaks
            const QString shown = QString::fromUcs4(&character, 1);
            // A raw font is one single face, so no fallback face can answer for a character it
            // lacks.
            QVERIFY2(raw.supportsCharacter(character), qPrintable(QStringLiteral("%1 in %2").arg(shown, text)));
            QVERIFY2(metrics.inFontUcs4(character), qPrintable(QStringLiteral("%1 in %2").arg(shown, text)));
        }
    }

    // The board's fonts start at the first family this machine has, and
    // draw every character with the face and the glyph the whole family
    // list gives it, those that no Japanese face has included.
    void installedFamiliesDrawAsTheWholeList_data()
    {
        QTest::addColumn<double>("points");
        QTest::addColumn<bool>("bold");
        QTest::addColumn<bool>("italic");
        QTest::addColumn<QString>("text");
        const QString japanese = QStringLiteral("オルダヴィア 問題を開く 最高裁判所長官 ０１２３ ｱｲｳ");
        // Symbols, accented and Cyrillic letters, an ideograph beyond 16 bits and plain ASCII, so
        // that fallback is compared too and not only the first face.
        const QString others = QStringLiteral("∑ é Ж ☃ ❤ 𠀋 ABC 123");
        QTest::newRow("default, Japanese") << 9.0 << false << false << japanese;
        QTest::newRow("default, others") << 9.0 << false << false << others;
        QTest::newRow("version, bold") << 9.0 << true << false << japanese;
        QTest::newRow("title, bold italic") << 18.0 << true << true << japanese + others;
        QTest::newRow("heading, bold") << 20.25 << true << false << others;
        QTest::newRow("question") << 9.75 << false << false << japanese + others;
        QTest::newRow("at the floor") << 7.0 << false << false << japanese + others;
    }

    void installedFamiliesDrawAsTheWholeList()
    {
        QFETCH(double, points);
        QFETCH(bool, bold);
        QFETCH(bool, italic);
        QFETCH(QString, text);
        const QStringList& installed = ui::InstalledBoardFamilies();
        const QStringList all = ui::BoardFamilies();
        // Only families this machine lacks are left out, and only in front.
        QVERIFY(!installed.isEmpty() && installed.size() <= all.size());
        // The installed list must be the tail of the whole one: with five families and three
        // installed, `mid(2)` has to equal it. A missing family behind the first one found may
        // stay in the list.
        QCOMPARE(all.mid(all.size() - installed.size()), installed);
        QVERIFY2(QFontDatabase::hasFamily(installed.front()), qPrintable(installed.front()));
        // Together with the check above, this fixes the cut at exactly the first family present.
        // When nothing was cut, the range is empty and the loop does nothing.
        for (const QString& family : all.mid(0, all.size() - installed.size()))
            QVERIFY2(!QFontDatabase::hasFamily(family), qPrintable(family));

        const QFont board = ui::BoardFont(points, bold, italic);
        // Copied from the board's font so that size, weight and slant are equal and the family
        // list is the only difference.
        QFont whole = board;
        whole.setFamilies(all);
        QCOMPARE(QFontInfo(board).family(), QFontInfo(whole).family());
        QCOMPARE(QFontInfo(board).styleName(), QFontInfo(whole).styleName());
        // The font info above speaks for the main face alone; this compares the face and glyph of
        // each character, fallbacks included.
        QCOMPARE(Glyphs(text, board), Glyphs(text, whole));
    }

    void samplesAreThere()
    {
        // The row set above reads them; without them it would prove less.
        QVERIFY(!SampleTexts().empty());
    }
};

QTEST_MAIN(FontCoverageTest)
#include "FontCoverageTest.moc"
