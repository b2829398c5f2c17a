#include "CellChecks.h"

#include "BoardMeasureInterface.h"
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
        // What stands for bytes that did not read is not named as a character.
        {"bytes that did not read", 2, "答え\xEF\xBF\xBD", "3問目の答え2に、文字として読めないバイト", 2, "", {}},
        {"a control character", 0, "1行目\n2行目", "3問目の問題文に制御文字（\\x0A）があります", 3, "", {}},
        {"a text at the field limit", 3, longest, "", 0, "", Cell(longest)},
        {"a text over the field limit", 3, longest + "a", "3問目の答え3が長すぎます", 0, "", {}},
        {"a point that is a word", 4, "五", "3問目の答え1の点数「五」は数値ではありません", 0, "", {}},
        {"an empty point", 6, "", "3問目の答え3の点数が空です", 0, "", {}},
        {"a decimal comma", 5, "2,5", "「2,5」は数値ではありません。点数には「,」を使えません", 0, "", {}},
        {"an empty text", 2, "", "", 0, "3問目の答え2が空です", Cell("")},
        {"a point past fifteen digits", 5, "0.12345678901234567", "", 0, "「0.123456789012346」と書き込みます",
         Cell(0.123456789012346)},
        {"a fractional point", 4, "-2.5", "", 0, "", Cell(-2.5)},
        {"a plus sign", 4, "+5", "", 0, "", Cell(5.0)},
        {"an exponent", 4, "1e1", "", 0, "", Cell(10.0)},
        // The game reads none of the input method's forms: the half-width
        // one is offered.
        {"full-width digits",
         4,
         "５",
         "「５」は数値ではありません。全角の文字や前後の空白を除いて、半角で「5」と書けば",
         0,
         "",
         {}},
        {"a full-width fraction", 5, "－０．５", "半角で「-0.5」と書けば数値になります", 0, "", {}},
        {"the kana minus", 5, "ー３", "半角で「-3」と書けば", 0, "", {}},
        {"blanks around a point", 6, "　3 ", "半角で「3」と書けば", 0, "", {}},
        // What the game reads back: the code page's own tilde.
        {"a look-alike", 0, "〜", "", 0, "", Cell("～")},
        {"a text that reads as a number stays a text", 1, "5", "", 0, "", Cell("5")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const CellCheck check = CheckCell(3, c.column, c.text);
        std::vector<const CellNote*> problems;
        std::vector<const CellNote*> warnings;
        for (const CellNote& note : check.notes)
            (note.severity == Severity::Problem ? problems : warnings).push_back(&note);
        EXPECT_EQ(check.Refused(), !problems.empty());
        if (c.problem.empty()) {
            ASSERT_TRUE(problems.empty()) << problems.front()->message;
            EXPECT_EQ(check.cell, c.cell);
        } else {
            ASSERT_EQ(problems.size(), 1u);
            EXPECT_TRUE(Contains(problems[0]->message, c.problem)) << problems[0]->message;
            EXPECT_EQ(problems[0]->offset, c.offset);
        }
        ASSERT_EQ(warnings.size(), c.warning.empty() ? 0u : 1u);
        if (!c.warning.empty()) {
            EXPECT_TRUE(Contains(warnings[0]->message, c.warning)) << warnings[0]->message;
        }
    }
}

// Shrinks every text holding "長" and cuts every one holding "切"; notes the
// lengths it measured.
class MarkedTextsBoard : public BoardMeasureInterface {
public:
    std::vector<std::size_t> measured;

    BoardShowing Show(BoardElement, std::string_view utf8) override
    {
        measured.push_back(utf8.size());
        if (Contains(std::string(utf8), "切"))
            return {9.75, 7, true};
        if (Contains(std::string(utf8), "長"))
            return {9.75, 8.25, false};
        return {9.75, 9.75, false};
    }
};

TEST(CheckCell, WarnsOfTextsTheBoardShrinksOrCutsAndMeasuresOnlyWhatShows)
{
    MarkedTextsBoard board;
    const CellCheck shrunk = CheckCell(2, 0, "長い問題", &board);
    ASSERT_EQ(shrunk.notes.size(), 1u);
    EXPECT_EQ(shrunk.notes[0].severity, Severity::Warning);
    EXPECT_EQ(shrunk.notes[0].message, "2問目の問題文は、盤面に収まらないため、文字を9.75ポイントから8.25ポイントに"
                                       "小さくして表示されます。");
    EXPECT_EQ(shrunk.cell, Cell("長い問題"));

    const CellCheck cut = CheckCell(2, 1, "切れる答え", &board);
    ASSERT_EQ(cut.notes.size(), 1u);
    EXPECT_EQ(cut.notes[0].severity, Severity::Warning);
    EXPECT_TRUE(Contains(cut.notes[0].message, "途中で切れて「…」で終わります。遊ぶ人は全文を読めません。"));

    // A refused text is never measured; points never are.
    board.measured.clear();
    EXPECT_TRUE(CheckCell(2, 1, "切\"", &board).Refused());
    EXPECT_TRUE(CheckCell(2, 4, "5", &board).notes.empty());
    EXPECT_TRUE(board.measured.empty());

    // The longest legal text, cut from its start, is measured by its first
    // part only.
    std::string longest = "切";
    while (longest.size() + 3 <= 3 * 32767)
        longest += "漢";
    EXPECT_TRUE(Contains(CheckCell(2, 0, longest, &board).notes.at(0).message, "途中で切れて"));
    EXPECT_EQ(board.measured, std::vector<std::size_t>{3 * 128});
}

TEST(ShownPart, GivesTheBoardAsMuchOfATextAsShowsItAsTheWholeDoes)
{
    MarkedTextsBoard board;
    std::string cut = "切";
    std::string whole = "長";
    while (cut.size() < 3 * 5000) {
        cut += "漢";
        whole += "漢";
    }
    // Short enough to be drawn whole, and whole in its tooltip.
    const std::string shortCut = cut.substr(0, 3 * 1024);
    EXPECT_EQ(ShownPart(board, BoardElement::Question, shortCut), shortCut);
    // Longer, and cut from its first part: its first 1,024 characters.
    EXPECT_EQ(ShownPart(board, BoardElement::Question, cut), cut.substr(0, 3 * 1024));
    // Longer, but not cut: whole.
    EXPECT_EQ(ShownPart(board, BoardElement::LeftButton, whole), whole);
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
