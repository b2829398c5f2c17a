#include "GameFlow.h"

#include "FakeCommonDialog.h"
#include "FakeDialogs.h"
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

std::array<double, 3> ZeroThreeFive(int) { return {0, 3, 5}; }
std::array<double, 3> TenTwentyThirty(int) { return {10, 20, 30}; }

enum class Screen { Title, Question, Result };

class GameFlowTest : public ::testing::Test {
protected:
    GameFlowTest()
    {
        files.Add("/quiz/a.dat", Quiz("A", ZeroThreeFive));
        files.Add("/quiz/b.dat", Quiz("B", TenTwentyThirty));
        flow.Reset();
    }

    void Load(const std::string& path)
    {
        dialog.choices.push_back(path);
        loader.Load();
    }

    void Press(int index) { flow.ButtonPressed(index); }

    // Every element's caption and visibility on one of the three screens.
    void ExpectScreen(Screen screen, const std::array<std::string, 3>& buttons)
    {
        for (int j = 0; j < 3; ++j) {
            SCOPED_TRACE(j);
            EXPECT_EQ(board.CBottun[j].caption, buttons[j]);
            EXPECT_TRUE(board.CBottun[j].visible);
            EXPECT_EQ(board.Title[j].visible, screen == Screen::Title);
            EXPECT_EQ(board.Kekka[j].visible, screen == Screen::Result);
        }
        EXPECT_EQ(board.BBoard.visible, screen == Screen::Question);
        EXPECT_EQ(board.KTen.visible, screen == Screen::Result);
        EXPECT_EQ(board.KLevel.visible, screen == Screen::Result);
        EXPECT_EQ(board.Kekka[0].caption, "結果発表");
        EXPECT_EQ(board.Kekka[1].caption, "点");
    }

    void ExpectQuestion(const std::string& tag, int n)
    {
        const std::string number = std::to_string(n);
        ExpectScreen(Screen::Question, {tag + " " + number + "-1", tag + " " + number + "-2", tag + " " + number + "-3"});
        EXPECT_EQ(board.BBoard.caption, tag + " 問" + number);
        EXPECT_EQ(state.QNo, n);
        EXPECT_EQ(state.Mode, 1);
    }

    Module1 state;
    QTable table;
    RecordingBoard board;
    FakeDialogs dialogs;
    FakeCommonDialog dialog;
    MemoryFiles files;
    FakeProgram program;
    QuestionLoader loader{state, table, dialog, files, dialogs, program};
    int saves = 0;
    int fins = 0;
    GameFlow flow{state, table, board, dialogs, loader, {[this] { ++saves; }, [this] { ++fins; }}};
};

TEST_F(GameFlowTest, WholeQuizFromTitleToResultAndBack)
{
    ExpectScreen(Screen::Title, {"開始", "問題を開く", "終了"});

    dialog.choices.push_back("/quiz/a.dat");
    Press(1);
    EXPECT_EQ(state.DataLoaded, 1);
    EXPECT_EQ(state.DataName, Cell("a"));
    EXPECT_EQ(state.Mode, 0);
    ExpectScreen(Screen::Title, {"開始", "問題を開く", "終了"});

    Press(0);
    ExpectQuestion("A", 1);

    // Answers 2, 3, 2, 3, ... : ten times 3 and ten times 5.
    for (int n = 1; n <= 20; ++n) {
        Press(n % 2 == 1 ? 1 : 2);
        if (n < 20)
            ExpectQuestion("A", n + 1);
    }
    EXPECT_EQ(state.Score, Cell(80.0));
    EXPECT_EQ(state.QNo, 21);
    EXPECT_EQ(state.Mode, 2);
    ExpectScreen(Screen::Result, {"結果保存", "新規開始", "終了"});
    EXPECT_EQ(board.KTen.caption, "80");
    EXPECT_EQ(board.KLevel.caption, "高等裁判所裁判官");
    EXPECT_EQ(state.LevelTitle, "高等裁判所裁判官");
    EXPECT_EQ(board.Kekka[2].caption, "判断力は一流の域に達しています。しかし最高裁に行くにはさらなる努力が必要です。");
    EXPECT_EQ(state.LevelTitles[10], "最高裁判所長官");

    Press(0);
    EXPECT_EQ(saves, 1);
    EXPECT_EQ(state.Mode, 2);

    board.log.clear();
    Press(1);
    const std::vector<std::string> newStart = {
        "caption CBottun(0) 開始", "caption CBottun(1) データを開く", "caption CBottun(2) 終了",
        "hide KTen", "hide KLevel",
        "hide Kekka(0)", "show Title(0)", "hide Kekka(1)", "show Title(1)", "hide Kekka(2)", "show Title(2)",
    };
    EXPECT_EQ(board.log, newStart);
    ExpectScreen(Screen::Title, {"開始", "データを開く", "終了"});
    EXPECT_EQ(state.Mode, 0);
    EXPECT_EQ(state.DataLoaded, 0);
    EXPECT_EQ(state.Score, Cell(0.0));
    EXPECT_EQ(state.QNo, 0);
    EXPECT_FALSE(files.IsHeld("/quiz/a.dat"));
    EXPECT_EQ(table(1, 0), Cell("A 問1")); // the questions stay in memory

    // The old questions do not count: a file must be loaded again.
    Press(0);
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0].text, "データを選んで下さい。");
    ExpectScreen(Screen::Title, {"開始", "データを開く", "終了"});
}

TEST_F(GameFlowTest, StartWithoutDataIsRefused)
{
    Press(0);
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0].text, "データを選んで下さい。");
    EXPECT_EQ(dialogs.messages[0].caption, "データが必要です");
    EXPECT_EQ(dialogs.messages[0].icon, MessageIcon::Information);
    EXPECT_EQ(dialogs.messages[0].buttons, MessageButtons::OK);
    EXPECT_TRUE(board.log.empty());
    EXPECT_EQ(state.Mode, 0);
    EXPECT_EQ(state.QNo, 0);
}

TEST_F(GameFlowTest, CancelledLoadOnTitleChangesNothing)
{
    Load("/quiz/a.dat");
    Press(1); // the dialog is cancelled
    EXPECT_EQ(state.DataLoaded, 1);
    EXPECT_TRUE(files.IsHeld("/quiz/a.dat"));
    EXPECT_TRUE(board.log.empty());
    Press(0);
    ExpectQuestion("A", 1);
}

TEST_F(GameFlowTest, QuitButtonRunsFinOnTitleAndResult)
{
    Press(2);
    EXPECT_EQ(fins, 1);
    Load("/quiz/a.dat");
    Press(0);
    for (int n = 1; n <= 20; ++n) {
        Press(2);
        EXPECT_EQ(fins, 1) << "an answer is not a quit";
    }
    Press(2);
    EXPECT_EQ(fins, 2);
    EXPECT_EQ(state.Score, Cell(100.0));
    EXPECT_EQ(board.KLevel.caption, "最高裁判所長官");
}

TEST_F(GameFlowTest, LoadInTheMiddleOfAQuiz)
{
    Load("/quiz/a.dat");
    Press(0);
    for (int n = 1; n <= 4; ++n)
        Press(2); // 5 each
    ExpectQuestion("A", 5);

    Load("/quiz/b.dat");
    EXPECT_EQ(state.Mode, 1);
    EXPECT_EQ(state.QNo, 5);
    EXPECT_EQ(state.DataName, Cell("b"));
    EXPECT_FALSE(files.IsHeld("/quiz/a.dat"));
    ExpectQuestion("A", 5); // the question on show keeps its texts

    Press(0); // but earns the new file's points
    EXPECT_EQ(state.Score, Cell(30.0));
    ExpectQuestion("B", 6);
}

TEST_F(GameFlowTest, LoadOnTheResultScreenKeepsTheResult)
{
    Load("/quiz/a.dat");
    Press(0);
    for (int n = 1; n <= 20; ++n)
        Press(0);
    ExpectScreen(Screen::Result, {"結果保存", "新規開始", "終了"});
    board.log.clear();

    Load("/quiz/b.dat");
    EXPECT_TRUE(board.log.empty());
    EXPECT_EQ(state.Mode, 2);
    EXPECT_EQ(state.QNo, 21);
    EXPECT_EQ(state.DataName, Cell("b"));
    EXPECT_EQ(state.Score, Cell(0.0));
    EXPECT_EQ(board.KLevel.caption, "小学生");
}

TEST_F(GameFlowTest, CellsShowTheirDisplayText)
{
    table = QTable();
    for (int n = 1; n <= 20; ++n)
        for (int c = 4; c <= 6; ++c)
            table(n, c) = 1.0;
    table(1, 0) = 3.25;
    table(1, 1) = Cell();
    table(1, 2) = -7.0;
    table(1, 3) = "三";
    state.DataLoaded = 1; // as a load would leave it

    Press(0);
    EXPECT_EQ(board.BBoard.caption, "3.25");
    EXPECT_EQ(board.CBottun[0].caption, "");
    EXPECT_EQ(board.CBottun[1].caption, "-7");
    EXPECT_EQ(board.CBottun[2].caption, "三");

    for (int n = 1; n <= 20; ++n)
        Press(0);
    EXPECT_EQ(board.KTen.caption, "20");
}

TEST_F(GameFlowTest, FractionalScoreIsShownAndRated)
{
    files.Add("/quiz/half.dat", Quiz("H", [](int n) -> std::array<double, 3> {
                  return {n == 1 ? 99.5 : 0.0, 0, 0};
              }));
    Load("/quiz/half.dat");
    Press(0);
    for (int n = 1; n <= 20; ++n)
        Press(0);
    EXPECT_EQ(board.KTen.caption, "99.5");
    EXPECT_EQ(board.KLevel.caption, "最高裁判所裁判官");
}

} // namespace
} // namespace ordavia
