// The built program, run as an author runs it.
#include "ToolTestSupport.h"

#include <gtest/gtest.h>

#include <string>

namespace ordavia::testing {
namespace {

// Commas, blanks, texts that read as numbers, half-width kana, fractions.
std::vector<QuizQuestion> AuthorsQuiz()
{
    auto quiz = UniformQuiz({"0", "2.5", "5"});
    quiz[0] = {"ケーキを分けるには、どうする？", {"切る人, 選ぶ人", " 先に空白", "100"}, {"5", "0", "2"}};
    quiz[9] = {"ｺｳﾍｲ", {"-1", "1e3", "〜"}, {"0.5", "-1", "4"}};
    return quiz;
}

TEST(DatProgram, MakeCheckDumpMakeGivesTheSameBytes)
{
    TempFolder folder;
    WriteFile(folder / "quiz.txt", "# 作者のメモ\n\n" + SourceText(AuthorsQuiz()));

    const ToolRun made = RunProgram(folder, {"make", folder / "quiz.txt", "-o", folder / "quiz.dat"});
    ASSERT_EQ(made.status, 0) << made.err;
    const ToolRun checked = RunProgram(folder, {"check", folder / "quiz.dat"});
    EXPECT_EQ(checked.status, 0) << checked.err;
    const ToolRun dumped = RunProgram(folder, {"dump", folder / "quiz.dat"});
    ASSERT_EQ(dumped.status, 0) << dumped.err;
    WriteFile(folder / "again.txt", dumped.out);
    const ToolRun again = RunProgram(folder, {"make", folder / "again.txt", "-o", folder / "again.dat"});
    ASSERT_EQ(again.status, 0) << again.err;

    EXPECT_EQ(ReadFile(folder / "again.dat"), ReadFile(folder / "quiz.dat"));
}

// With the game's own fonts and board.
TEST(DatProgram, CheckWarnsOfTextsTheBoardShrinksOrCuts)
{
#ifndef ORDAVIA_DAT_BOARD
    GTEST_SKIP() << "built without the desktop program, so ordavia-dat has no board to measure on";
#endif
    TempFolder folder;
    auto quiz = UniformQuiz();
    std::string question;
    for (int i = 0; i < 40; ++i)
        question += "この問題文は盤面に収まらないほど長く書かれています。";
    quiz[0].text = question;
    quiz[1].answers[2] = "あいうえおかきくけこさしすせそたちつてとなにぬねのはひふへほ";
    quiz[2].answers[0] = "選ぶ";
    WriteFile(folder / "quiz.txt", SourceText(quiz));
    ASSERT_EQ(RunProgram(folder, {"make", folder / "quiz.txt", "-o", folder / "quiz.dat"}).status, 0);

    const ToolRun checked = RunProgram(folder, {"check", folder / "quiz.dat"});
    EXPECT_EQ(checked.status, 0) << checked.err;
    EXPECT_NE(checked.err.find("問1の問題文は、盤面に収まらず"), std::string::npos) << checked.err;
    EXPECT_NE(checked.err.find("問2の答え3は、ボタンに収まらず"), std::string::npos) << checked.err;
    EXPECT_EQ(checked.err.find("問3の"), std::string::npos) << checked.err;
    // Nothing but the tool's own words.
    EXPECT_EQ(checked.err.find("QStandardPaths"), std::string::npos) << checked.err;

    const ToolRun sample = RunProgram(folder, {"check", std::string(ORDAVIA_DATA_DIR) + "/公平な判断.dat"});
    EXPECT_EQ(sample.err.find("ポイント"), std::string::npos) << sample.err;
}

TEST(DatProgram, EndsWithZeroOneOrTwo)
{
    TempFolder folder;
    WriteFile(folder / "good.txt", SourceText(UniformQuiz()));
    auto quiz = UniformQuiz();
    quiz[4].text = "引用符\"入り";
    WriteFile(folder / "bad.txt", SourceText(quiz));

    const ToolRun good = RunProgram(folder, {"make", folder / "good.txt", "-o", folder / "good.dat"});
    EXPECT_EQ(good.status, 0);
    EXPECT_EQ(good.out, "");
    const ToolRun bad = RunProgram(folder, {"make", folder / "bad.txt", "-o", folder / "bad.dat"});
    EXPECT_EQ(bad.status, 1);
    EXPECT_NE(bad.err.find(folder / "bad.txt" + ":5:4: "), std::string::npos) << bad.err;
    EXPECT_EQ(RunProgram(folder, {"check", folder / "missing.dat"}).status, 2);
    EXPECT_EQ(RunProgram(folder, {"unknown"}).status, 2);

    const ToolRun version = RunProgram(folder, {"--version"});
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.out, std::string("ordavia-dat ") + ORDAVIA_EXPECTED_VERSION + "\n");
    const ToolRun raw = RunProgram(folder, {"code", "--raw", "T", "42"});
    EXPECT_EQ(raw.out, "84\n*");
}

} // namespace
} // namespace ordavia::testing
