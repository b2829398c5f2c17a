#include "CellChecks.h"

#include "QuizSource.h"
#include "ToolTestSupport.h"

#include "Cell.h"
#include "FieldReader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace ordavia::dat {
namespace {

bool Contains(const std::string& text, const std::string& part)
{
    return text.find(part) != std::string::npos;
}

TEST(CheckCell, JudgesOneCellAsMakeDoes)
{
    const std::string longest(FieldReader::MaxFieldBytes, 'a');
    const struct {
        const char* name;
        int column;
        std::string text;
        std::string problem; // a fragment of it; "" for none
        std::size_t offset;  // of the problem, in characters
        std::string warning; // a fragment of the one warning; "" for none
        Cell cell;           // when there is no problem
    } cases[] = {
        {"a double quote", 1, "答え\"A", "3問目の答え1に二重引用符", 2, "", {}},
        {"no code page 932 form", 0, "問題é", "3問目の問題文の文字「é」", 2, "", {}},
        {"a text at the field limit", 3, longest, "", 0, "", Cell(longest)},
        {"a text over the field limit", 3, longest + "a", "3問目の答え3が長すぎます", 0, "", {}},
        {"a point that is a word", 4, "五", "3問目の答え1の点数「五」は数値ではありません", 0, "", {}},
        {"a point with a blank", 5, "3 ", "「3 」は数値ではありません", 0, "", {}},
        {"an empty point", 6, "", "3問目の答え3の点数が空です", 0, "", {}},
        {"an empty text", 2, "", "", 0, "3問目の答え2が空です", Cell("")},
        {"a point past fifteen digits", 5, "0.12345678901234567", "", 0, "「0.123456789012346」と書き込みます",
         Cell(0.123456789012346)},
        {"a fractional point", 4, "-2.5", "", 0, "", Cell(-2.5)},
        // What the game reads back: the code page's own tilde.
        {"a look-alike", 0, "〜", "", 0, "", Cell("～")},
        {"a text that reads as a number stays a text", 1, "5", "", 0, "", Cell("5")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const CellCheck check = CheckCell(3, c.column, c.text);
        if (c.problem.empty()) {
            ASSERT_FALSE(check.problem.has_value()) << check.problem->reason;
            EXPECT_EQ(check.cell, c.cell);
        } else {
            ASSERT_TRUE(check.problem.has_value());
            EXPECT_TRUE(Contains(check.problem->reason, c.problem)) << check.problem->reason;
            EXPECT_EQ(check.problem->offset, c.offset);
        }
        ASSERT_EQ(check.warnings.size(), c.warning.empty() ? 0u : 1u);
        if (!c.warning.empty()) {
            EXPECT_TRUE(Contains(check.warnings[0], c.warning)) << check.warnings[0];
        }
    }
}

TEST(PointSumOverflow, NamesThePointAtWhichTheGameStops)
{
    QuestionTable table;
    for (int record = 1; record <= 20; ++record)
        for (int column = 4; column < 7; ++column)
            table(record, column) = 0.0;
    EXPECT_FALSE(SumPoints(table).overflow.has_value());

    table(2, 4) = 2147483647.0;
    table(2, 5) = "x";                                              // adds nothing, as in the game
    table(3, 0) = std::string(FieldReader::MaxFieldBytes + 1, 'a'); // no part of the sum
    EXPECT_FALSE(SumPoints(table).overflow.has_value());
    table(4, 6) = 1.0;
    const auto at = SumPoints(table).overflow;
    ASSERT_TRUE(at.has_value());
    EXPECT_EQ(at->record, 4);
    EXPECT_EQ(at->column, 6);
    EXPECT_TRUE(Contains(PointSumOverflowMessage(*at), "4問目の答え3の点数まで足したところで"));
}

TEST(ParseSource, KeepsEveryQuestionLineAsWritten)
{
    auto lines = testing::SourceLines(testing::UniformQuiz());
    lines[1] = "問題2\t答\"え\t答えB"; // refused: three columns
    lines[4] = "問題\xFF"
               "5\t\t\t\t\t\t"; // refused: not UTF-8
    const ParsedSource parsed = ParseSource("# 見出し\n" + testing::JoinLines(lines));
    ASSERT_EQ(parsed.written.size(), 20u);
    EXPECT_EQ(parsed.written[0], (std::vector<std::string>{"問題1", "答えA", "答えB", "答えC", "0", "3", "5"}));
    EXPECT_EQ(parsed.written[1], (std::vector<std::string>{"問題2", "答\"え", "答えB"}));
    EXPECT_EQ(parsed.written[4].size(), 7u);
    EXPECT_EQ(parsed.written[4][0], "問題\xFF"
                                    "5");
}

} // namespace
} // namespace ordavia::dat
