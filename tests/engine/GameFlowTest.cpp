/*
 * Plays the quiz by pressing board buttons and checks along the way what the player would see and
 * what the state holds. The fixture wires GameFlow and QuestionLoader to one GameState and one
 * QuestionTable, with fakes around them for the board, the dialogs and the files, so a load made
 * past the buttons shows its effect at the next press. A test queues the file to choose, loads it,
 * presses Left to start and answers twenty questions to reach the result. Saving and quitting only
 * raise counters, so play can go on after either.
 */
#include "GameFlow.h"

#include "FakeDialogs.h"
#include "FakeFileDialog.h"
#include "FakeProgram.h"
#include "MemoryFiles.h"
#include "PrintCell.h"
#include "QuizBytes.h"
#include "RecordingBoard.h"

#include <gtest/gtest.h>

namespace ordavia {
namespace {

using namespace ordavia::testing;

// Twenty questions "<tag> 問n" whose answers are "<tag> n-1".."<tag> n-3",
// with the points that `points` gives for question n.
std::string Quiz(const std::string& tag, std::array<double, 3> (*points)(int))
{
    // The tag goes into every text, so a caption tells which of two loaded files it came from.
    std::vector<QuizQuestion> questions;
    for (int n = 1; n <= 20; ++n) {
        const std::string number = std::to_string(n);
        const std::array<double, 3> p = points(n);
        questions.push_back({tag + " 問" + number,
                             {tag + " " + number + "-1", tag + " " + number + "-2", tag + " " + number + "-3"},
                             {FormatNumber(p[0]), FormatNumber(p[1]), FormatNumber(p[2])}});
    }
    return QuizBytes(questions);
}

// The three answers earn different points, so a score shows which buttons were pressed.
std::array<double, 3> ZeroThreeFive(int)
{
    return {0, 3, 5};
}
// Shares no value with ZeroThreeFive, so a score also shows which file's points were added.
std::array<double, 3> TenTwentyThirty(int)
{
    return {10, 20, 30};
}

class GameFlowTest : public ::testing::Test {
protected:
    GameFlowTest()
    {
        files.Add("/quiz/a.dat", Quiz("A", ZeroThreeFive));
        files.Add("/quiz/b.dat", Quiz("B", TenTwentyThirty));
        // The members are all built before this body runs, so flow can be reset here. Tests that
        // expect an empty board.log soon afterwards rely on Reset leaving nothing in it.
        flow.Reset();
    }

    // Loads without a board button, so it works on any screen, even where Middle is an answer. The
    // path is queued first because the fake dialog takes its answer from choices; with nothing
    // queued the dialog counts as cancelled.
    void Load(const std::string& path)
    {
        dialog.choices.push_back(path);
        loader.Load();
    }

    void Press(BoardButton button) { flow.ButtonPressed(button); }

    // Every element's caption and visibility on one of the three screens.
    void ExpectScreen(Screen screen, const std::array<std::string, 3>& buttons)
    {
        for (BoardButton button : BoardButtons) {
            SCOPED_TRACE(PositionOf(button));
            EXPECT_EQ(board[ElementOf(button)].caption, buttons[PositionOf(button)]);
            EXPECT_TRUE(board[ElementOf(button)].visible);
        }
        // Visibility is compared with the screen both ways, so a label left over from the previous
        // screen fails just as a missing one does.
        for (BoardElement label : {BoardElement::Title, BoardElement::Version, BoardElement::Credits})
            EXPECT_EQ(board[label].visible, screen == Screen::Title);
        for (BoardElement label : {BoardElement::ResultHeading, BoardElement::PointsMark, BoardElement::Comment,
                                   BoardElement::Score, BoardElement::Level})
            EXPECT_EQ(board[label].visible, screen == Screen::Result);
        EXPECT_EQ(board[BoardElement::Question].visible, screen == Screen::Question);
        // These two captions must hold on every screen, even while their labels are hidden.
        EXPECT_EQ(board[BoardElement::ResultHeading].caption, "結果発表");
        EXPECT_EQ(board[BoardElement::PointsMark].caption, "点");
    }

    void ExpectQuestion(const std::string& tag, int n)
    {
        const std::string number = std::to_string(n);
        ExpectScreen(Screen::Question,
                     {tag + " " + number + "-1", tag + " " + number + "-2", tag + " " + number + "-3"});
        EXPECT_EQ(board[BoardElement::Question].caption, tag + " 問" + number);
        // The board and the state each hold the question number, and the two must not drift apart.
        EXPECT_EQ(board.questionNumber, n);
        EXPECT_EQ(state.questionNumber, n);
        EXPECT_EQ(state.screen, Screen::Question);
    }

    // The order matters: members are built from top to bottom, and loader and flow take references
    // to those above them, so loader must come after the fakes and flow after loader.
    GameState state;
    QuestionTable table;
    RecordingBoard board;
    FakeDialogs dialogs;
    FakeFileDialog dialog;
    MemoryFiles files;
    FakeProgram program;
    QuestionLoader loader{state, table, dialog, files, dialogs, program};
    int saves = 0;
    int quits = 0;
    GameFlow flow{state, table, board, dialogs, loader, {[this] { ++saves; }, [this] { ++quits; }}};
};

TEST_F(GameFlowTest, WholeQuizFromTitleToResultAndBack)
{
    ExpectScreen(Screen::Title, {"開始", "問題を開く", "終了"});

    dialog.choices.push_back("/quiz/a.dat");
    Press(BoardButton::Middle);
    EXPECT_TRUE(state.quizLoaded);
    EXPECT_EQ(state.dataName, Cell("a"));
    EXPECT_EQ(state.screen, Screen::Title);
    ExpectScreen(Screen::Title, {"開始", "問題を開く", "終了"});

    Press(BoardButton::Left);
    ExpectQuestion("A", 1);

    // Answers 2, 3, 2, 3, ... : ten times 3 and ten times 5.
    for (int n = 1; n <= 20; ++n) {
        Press(n % 2 == 1 ? BoardButton::Middle : BoardButton::Right);
        // The twentieth answer leads to the result, so there is no question 21 to expect.
        if (n < 20)
            ExpectQuestion("A", n + 1);
    }
    EXPECT_EQ(state.score, Cell(80.0));
    // One past the last question; the number stays there while the result is on show.
    EXPECT_EQ(state.questionNumber, 21);
    EXPECT_EQ(state.screen, Screen::Result);
    ExpectScreen(Screen::Result, {"結果保存", "新規開始", "終了"});
    EXPECT_EQ(board[BoardElement::Score].caption, "80");
    EXPECT_EQ(board[BoardElement::Level].caption, "高等裁判所裁判官");
    EXPECT_EQ(state.levelTitle, "高等裁判所裁判官");
    EXPECT_EQ(board[BoardElement::Comment].caption,
              "判断力は一流の域に達しています。しかし最高裁に行くにはさらなる努力が必要です。");
    // The list also holds titles that this score does not reach: entry 10 is the one shown for 100
    // points.
    EXPECT_EQ(state.levelTitles[10], "最高裁判所長官");

    Press(BoardButton::Left);
    EXPECT_EQ(saves, 1);
    EXPECT_EQ(state.screen, Screen::Result);

    // Emptied so that the comparison below covers the new start alone, in its exact order and with
    // no other entry.
    board.log.clear();
    Press(BoardButton::Middle);
    const std::vector<std::string> newStart = {
        "caption LeftButton 開始",
        "caption MiddleButton データを開く",
        "caption RightButton 終了",
        "hide Score",
        "hide Level",
        "hide ResultHeading",
        "show Title",
        "hide PointsMark",
        "show Version",
        "hide Comment",
        "show Credits",
    };
    EXPECT_EQ(board.log, newStart);
    ExpectScreen(Screen::Title, {"開始", "データを開く", "終了"});
    EXPECT_EQ(state.screen, Screen::Title);
    EXPECT_FALSE(state.quizLoaded);
    EXPECT_EQ(state.score, Cell(0.0));
    EXPECT_EQ(state.questionNumber, 0);
    EXPECT_FALSE(files.IsHeld("/quiz/a.dat"));
    EXPECT_EQ(table(1, 0), Cell("A 問1")); // the questions stay in memory

    // The old questions do not count: a file must be loaded again.
    Press(BoardButton::Left);
    // The refusal depends on quizLoaded and not on the table, which still holds the questions.
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0].text, "データを選んで下さい。");
    ExpectScreen(Screen::Title, {"開始", "データを開く", "終了"});
}

TEST_F(GameFlowTest, StartWithoutDataIsRefused)
{
    Press(BoardButton::Left);
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0].text, "データを選んで下さい。");
    EXPECT_EQ(dialogs.messages[0].caption, "データが必要です");
    EXPECT_EQ(dialogs.messages[0].icon, MessageIcon::Information);
    EXPECT_EQ(dialogs.messages[0].buttons, MessageButtons::OK);
    EXPECT_TRUE(board.log.empty());
    EXPECT_EQ(state.screen, Screen::Title);
    EXPECT_EQ(state.questionNumber, 0);
}

TEST_F(GameFlowTest, CancelledLoadOnTitleChangesNothing)
{
    Load("/quiz/a.dat");
    Press(BoardButton::Middle); // the dialog is cancelled
    EXPECT_TRUE(state.quizLoaded);
    EXPECT_TRUE(files.IsHeld("/quiz/a.dat"));
    // Neither the finished load nor the cancelled one touches the board, and the cancelled one
    // leaves the first file held.
    EXPECT_TRUE(board.log.empty());
    Press(BoardButton::Left);
    ExpectQuestion("A", 1);
}

TEST_F(GameFlowTest, QuitButtonAsksOnTitleAndResult)
{
    Press(BoardButton::Right);
    EXPECT_EQ(quits, 1);
    Load("/quiz/a.dat");
    Press(BoardButton::Left);
    for (int n = 1; n <= 20; ++n) {
        Press(BoardButton::Right);
        // Right quits on the title and the result, but on a question it is the third answer, up to
        // and including the twentieth press.
        EXPECT_EQ(quits, 1) << "an answer is not a quit";
    }
    Press(BoardButton::Right);
    EXPECT_EQ(quits, 2);
    EXPECT_EQ(state.score, Cell(100.0));
    EXPECT_EQ(board[BoardElement::Level].caption, "最高裁判所長官");
}

TEST_F(GameFlowTest, LoadInTheMiddleOfAQuiz)
{
    Load("/quiz/a.dat");
    Press(BoardButton::Left);
    for (int n = 1; n <= 4; ++n)
        Press(BoardButton::Right); // 5 each
    ExpectQuestion("A", 5);

    // A load in mid-quiz swaps the table, the data name and the held file, but leaves the question
    // number and the captions on show.
    Load("/quiz/b.dat");
    EXPECT_EQ(state.screen, Screen::Question);
    EXPECT_EQ(state.questionNumber, 5);
    EXPECT_EQ(state.dataName, Cell("b"));
    EXPECT_FALSE(files.IsHeld("/quiz/a.dat"));
    ExpectQuestion("A", 5); // the question on show keeps its texts

    Press(BoardButton::Left); // but earns the new file's points
    // The points come from the table at the moment of the press: four answers of 5 make 20, and
    // the left answer of b.dat adds 10. The left answer of a.dat would have added 0.
    EXPECT_EQ(state.score, Cell(30.0));
    ExpectQuestion("B", 6);
}

TEST_F(GameFlowTest, LoadOnTheResultScreenKeepsTheResult)
{
    Load("/quiz/a.dat");
    Press(BoardButton::Left);
    for (int n = 1; n <= 20; ++n)
        Press(BoardButton::Left);
    ExpectScreen(Screen::Result, {"結果保存", "新規開始", "終了"});
    board.log.clear();

    Load("/quiz/b.dat");
    EXPECT_TRUE(board.log.empty());
    EXPECT_EQ(state.screen, Screen::Result);
    EXPECT_EQ(state.questionNumber, 21);
    // The data name now belongs to b.dat, while the score and the level are still those earned
    // with a.dat.
    EXPECT_EQ(state.dataName, Cell("b"));
    EXPECT_EQ(state.score, Cell(0.0));
    EXPECT_EQ(board[BoardElement::Level].caption, "小学生");
}

TEST_F(GameFlowTest, CellsShowTheirDisplayText)
{
    table = QuestionTable();
    // Every answer earns 1, so the score is 20 at the end whichever buttons are pressed.
    for (int n = 1; n <= 20; ++n)
        for (int c = 4; c <= 6; ++c)
            table(n, c) = 1.0;
    // One cell of each kind: a fraction, an empty cell, a whole number and a text. The whole
    // number must show without decimals and the empty cell as an empty caption.
    table(1, 0) = 3.25;
    table(1, 1) = Cell();
    table(1, 2) = -7.0;
    table(1, 3) = "三";
    state.quizLoaded = true; // as a load would leave it

    Press(BoardButton::Left);
    EXPECT_EQ(board[BoardElement::Question].caption, "3.25");
    EXPECT_EQ(board[BoardElement::LeftButton].caption, "");
    EXPECT_EQ(board[BoardElement::MiddleButton].caption, "-7");
    EXPECT_EQ(board[BoardElement::RightButton].caption, "三");

    for (int n = 1; n <= 20; ++n)
        Press(BoardButton::Left);
    EXPECT_EQ(board[BoardElement::Score].caption, "20");
}

TEST_F(GameFlowTest, FractionalScoreIsShownAndRated)
{
    // Question 1 gives 99.5 and the others 0, which leaves the score just short of 100. It must
    // not be rounded on the way: 100 would earn 最高裁判所長官 instead of the title expected below. The
    // lambda captures nothing, so it converts to the function pointer that Quiz takes.
    files.Add("/quiz/half.dat", Quiz("H", [](int n) -> std::array<double, 3> { return {n == 1 ? 99.5 : 0.0, 0, 0}; }));
    Load("/quiz/half.dat");
    Press(BoardButton::Left);
    for (int n = 1; n <= 20; ++n)
        Press(BoardButton::Left);
    EXPECT_EQ(board[BoardElement::Score].caption, "99.5");
    EXPECT_EQ(board[BoardElement::Level].caption, "最高裁判所裁判官");
}

} // namespace
} // namespace ordavia
