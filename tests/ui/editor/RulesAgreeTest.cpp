// One table of cells, and what the editor, make and check each say of it:
// nothing, a warning or an error. All three judge by the one function they
// share, with the board's own measure, so they must agree cell for cell.

#include "BoardInterface.h"
#include "CellChecks.h"
#include "DatCommands.h"
#include "QtBoardMeasure.h"
#include "QuizChecks.h"
#include "QuizSource.h"
#include "ToolTestSupport.h"

#include <gtest/gtest.h>

#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace ordavia::editor {
namespace {

using dat::Severity;

// The index counts from zero, so it goes with the 3 that SaidOf gives to FieldName; change one and
// the other must follow.
constexpr int Row = 2; // question 3

std::string Repeated(const std::string& text, int times)
{
    std::string repeated;
    for (int i = 0; i < times; ++i)
        repeated += text;
    return repeated;
}

// What a tool said of question 3's field: an error or a warning that names
// it, or nothing.
std::optional<Severity> SaidOf(const std::string& said, int column)
{
    // FieldName counts questions from one, while the column is the same index the cells use: 1 is
    // the first answer, 4 its points.
    const std::string field = dat::FieldName(3, column);
    // Stays empty if no line names the field, which is how silence is told from a warning.
    std::optional<Severity> worst;
    std::istringstream lines(said);
    for (std::string line; std::getline(lines, line);) {
        // Only the first mention in a line counts. The npos test must come first; after it, at
        // plus the field's size is at most the line's length, so compare cannot throw even where
        // the field ends the line.
        const std::size_t at = line.find(field);
        // "3問目の答え1" is not "3問目の答え1の点数".
        if (at == std::string::npos || line.compare(at + field.size(), std::string("の点数").size(), "の点数") == 0)
            continue;
        // The worst line wins in either order: a warning after an error leaves Problem, an error
        // after a warning raises it. A line that names the field without the warning mark counts
        // as an error.
        worst = line.find("警告: ") != std::string::npos && worst != Severity::Problem ? Severity::Warning
                                                                                       : Severity::Problem;
    }
    return worst;
}

struct RuleCase {
    const char* name;
    // 0 is the question, 1 to 3 its answers, 4 to 6 their points, in the order the rows below are
    // filled.
    int column;
    std::string text;
    // Empty where every tool must stay silent.
    std::optional<Severity> severity;
};

// Each case puts one cell into an otherwise uniform quiz and takes it through the three tools in
// turn, so whatever is said can only come from that cell.
TEST(Rules, TheEditorMakeAndCheckJudgeEveryCellAlike)
{
    const RuleCase cases[] = {
        {"a plain answer", 1, "答えA", std::nullopt},
        {"a plus sign", 4, "+5", std::nullopt},
        {"an exponent", 5, "1e1", std::nullopt},
        {"a fraction", 6, "2.5", std::nullopt},
        {"full-width digits", 4, "５", Severity::Problem},
        {"a full-width fraction", 5, "０．５", Severity::Problem},
        {"a blank before a point", 6, " 3", Severity::Problem},
        {"a decimal comma", 4, "2,5", Severity::Problem},
        {"a word for a point", 5, "五", Severity::Problem},
        {"a double quote", 1, "答え\"A", Severity::Problem},
        {"a tab", 2, "答え\tB", Severity::Problem},
        {"an escape sequence", 0, "問題\x1B]0;x\x07", Severity::Problem},
        {"an empty answer", 3, "", Severity::Warning},
        {"a question the board shrinks", 0, Repeated("公平", 111), Severity::Warning},
        {"an answer the board shrinks", 2, "みんなの前ではっきりと理由を説明する", Severity::Warning},
        {"a question the board cuts", 0, Repeated("公平な判断とは何でしょうか。", 40), Severity::Warning},
    };
    // The measure and the folder serve all the cases, so the files of one case are still there
    // when the next begins.
    dat::QtBoardMeasure board;
    testing::TempFolder folder;
    for (const RuleCase& c : cases) {
        SCOPED_TRACE(c.name);

        // The editor.
        QuizTexts texts;
        const std::vector<testing::QuizQuestion> quiz = testing::UniformQuiz();
        for (std::size_t row = 0; row < texts.size(); ++row) {
            const testing::QuizQuestion& q = quiz[row];
            // The order here gives the column numbers of RuleCase their meaning.
            texts[row] = {q.text, q.answers[0], q.answers[1], q.answers[2], q.points[0], q.points[1], q.points[2]};
        }
        texts[Row][static_cast<std::size_t>(c.column)] = c.text;
        QuizChecks checks(&board);
        checks.CheckAll(texts);
        // A mismatch here does not end the case, so make and check are still asked and the log
        // shows which of the three disagrees.
        EXPECT_EQ(checks.Worst(Row, c.column), c.severity) << "the editor";
        for (int column = 0; column < QuestionTable::Columns; ++column)
            if (column != c.column) {
                // The other cells must be silent, or the test proves nothing about this one.
                // ASSERT leaves the whole test, with the later cases not run.
                ASSERT_FALSE(checks.Worst(Row, column).has_value());
            }

        // make, from the source of those cells.
        std::vector<std::vector<std::string>> rows;
        for (const QuizRow& row : texts)
            rows.emplace_back(row.begin(), row.end());
        const std::string source = folder / "quiz.txt";
        const std::string made = folder / "quiz.dat";
        // The path is the same in every case, so the last case's file goes first. In the first
        // case there is nothing to remove, and the result is ignored.
        std::remove(made.c_str());
        testing::WriteFile(source, dat::WrittenSource(rows));
        std::ostringstream out;
        std::ostringstream err;
        dat::Console console{nullptr, out, err};
        const int status = dat::Make(source, made, console, &board);
        // Holds both ways: an error must make it refuse, and a warning must not.
        EXPECT_EQ(status == dat::ExitRefused, c.severity == Severity::Problem) << err.str();
        EXPECT_EQ(SaidOf(err.str(), c.column), c.severity) << "make: " << err.str();

        // check, of the question file that holds the cell: make's, or one
        // written by hand where make refuses to write it.
        if (status != dat::ExitAccepted) {
            // The same uniform quiz that filled the editor's cells, so the two files differ from
            // each other in no other cell.
            auto questions = testing::UniformQuiz();
            std::string field = testing::Sjis(c.text);
            // Left bare, "2,5" would split in two and give its row eight fields. The text with a
            // double quote is not wrapped, as its own quote would end the field early.
            const bool quote = c.text.find_first_of(",\t\x1B") != std::string::npos || c.text.starts_with(' ');
            if (quote)
                field = "\"" + field + "\"";
            std::string records;
            for (std::size_t row = 0; row < questions.size(); ++row) {
                const testing::QuizQuestion& q = questions[row];
                std::vector<std::string> fields{"\"" + testing::Sjis(q.text) + "\"",
                                                "\"" + testing::Sjis(q.answers[0]) + "\"",
                                                "\"" + testing::Sjis(q.answers[1]) + "\"",
                                                "\"" + testing::Sjis(q.answers[2]) + "\"",
                                                q.points[0],
                                                q.points[1],
                                                q.points[2]};
                // Replaces the field with its quotes, so a text cell stands bare unless it was
                // wrapped above.
                if (row == Row)
                    fields[static_cast<std::size_t>(c.column)] = field;
                for (std::size_t i = 0; i < fields.size(); ++i)
                    records += fields[i] + (i + 1 < fields.size() ? "," : "\r\n");
            }
            // The last line is made from the size in bytes of all the records, so it can only be
            // built once they are complete.
            testing::WriteFile(made, records + testing::CheckRecordLine(records.size(), "160"));
        }
        std::ostringstream checkOut;
        std::ostringstream checkErr;
        dat::Console checking{nullptr, checkOut, checkErr};
        const int checked = dat::Check({made}, checking, &board);
        // A refusal counts as an error whichever field it names; the messages are searched only
        // when the file was not refused.
        const std::optional<Severity> said =
            checked == dat::ExitRefused ? Severity::Problem : SaidOf(checkErr.str(), c.column);
        EXPECT_EQ(said, c.severity) << "check: " << checkOut.str() << checkErr.str();
    }
}

} // namespace
} // namespace ordavia::editor
