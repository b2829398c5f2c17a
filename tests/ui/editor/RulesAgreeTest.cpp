// One table of cells, and what the editor, make and check each say of it:
// nothing, a warning or an error. All three judge by the one function they
// share, with the board's own measure, so they must agree cell for cell.

#include "BoardInterface.h"
#include "CellChecks.h"
#include "CodePage932.h"
#include "DatCommands.h"
#include "HeldFiles.h"
#include "QtBoardMeasure.h"
#include "QuizChecks.h"
#include "QuizFiles.h"
#include "QuizSource.h"
#include "SourceEncodings.h"
#include "ToolTestSupport.h"

#include <QString>

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace ordavia::editor {
namespace {

using dat::Severity;

// Counts from 0, for the indexes into texts and questions. SaidOf asks for the same question by
// the number 3, counted from 1, so the two must change together.
constexpr int Row = 2; // question 3

// Counts bytes of UTF-8 whole, so no character is split: 111 times the two characters of "公平" is a
// question of 222 characters. Zero times gives an empty string.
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
    // The name comes from the program's own function, so a change to how fields are named does not
    // break the search. Columns count from 0, the question from 1.
    const std::string field = dat::FieldName(3, column);
    std::optional<Severity> worst;
    std::istringstream lines(said);
    for (std::string line; std::getline(lines, line);) {
        // Only the first mention in a line is looked at. When the name ends the line, the
        // comparison behind it sees an empty rest, which is not the suffix, so the line still
        // counts.
        const std::size_t at = line.find(field);
        // "3問目の答え1" is not "3問目の答え1の点数".
        if (at == std::string::npos || line.compare(at + field.size(), std::string("の点数").size(), "の点数") == 0)
            continue;
        // The worst line wins in either order. A line without the warning mark makes it Problem at
        // once; a warning after that leaves it Problem, and a warning on its own, while nothing is
        // noted yet, gives Warning.
        worst = line.find("警告: ") != std::string::npos && worst != Severity::Problem ? Severity::Warning
                                                                                       : Severity::Problem;
    }
    return worst;
}

// One cell to put into a quiz that is otherwise uniform. Column 0 is the question, 1 to 3 are its
// answers and 4 to 6 their points, the order in which the test fills a row.
struct RuleCase {
    const char* name;
    int column;
    std::string text;
    // Empty means that no tool may name the cell at all, which is stricter than merely accepting
    // it.
    std::optional<Severity> severity;
};

// Each case goes through the editor's checks, then make, then check, and the three verdicts are
// held against one expected severity. A case needs only a row in the table; nothing below depends
// on the kind of text except the quoting of the file written by hand.
TEST(Rules, TheEditorMakeAndCheckJudgeEveryCellAlike)
{
    // The accepted points show what counts as a number: a sign, an exponent and a fraction pass,
    // while full-width digits, a leading blank and a decimal comma do not. The texts about size
    // rest on the board's measure, so a change of its fonts or boxes may move them to another
    // severity.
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
    // One measure is handed to all three tools, so a difference between their verdicts cannot come
    // from a difference in measuring.
    dat::QtBoardMeasure board;
    testing::TempFolder folder;
    for (const RuleCase& c : cases) {
        // Names the case in a failure's message, as the expectations below are the same lines for
        // all of them.
        SCOPED_TRACE(c.name);

        // The editor.
        QuizTexts texts;
        // A fresh quiz for each case, so no cell of the case before is left in it. It must have at
        // least as many questions as texts has rows.
        const std::vector<testing::QuizQuestion> quiz = testing::UniformQuiz();
        for (std::size_t row = 0; row < texts.size(); ++row) {
            const testing::QuizQuestion& q = quiz[row];
            texts[row] = {q.text, q.answers[0], q.answers[1], q.answers[2], q.points[0], q.points[1], q.points[2]};
        }
        // Comes after the loop, which would otherwise overwrite the cell with the uniform text.
        texts[Row][static_cast<std::size_t>(c.column)] = c.text;
        QuizChecks checks(&board);
        // Fills in the verdicts that Worst is asked for below, so it has to run after the case's
        // cell is in place.
        checks.CheckAll(texts);
        EXPECT_EQ(checks.Worst(Row, c.column), c.severity) << "the editor";
        // The row's other cells must stay without a verdict: the case's text may not spill over to
        // its neighbours, and the uniform quiz may not bring messages of its own. ASSERT leaves
        // the whole test here, the remaining cases included.
        for (int column = 0; column < QuestionTable::Columns; ++column)
            if (column != c.column) {
                ASSERT_FALSE(checks.Worst(Row, column).has_value());
            }

        // make, from the source of those cells.
        std::vector<std::vector<std::string>> rows;
        for (const QuizRow& row : texts)
            rows.emplace_back(row.begin(), row.end());
        const std::string source = folder / "quiz.txt";
        const std::string made = folder / "quiz.dat";
        // Takes away the file of the case before, so make starts each time with nothing at its
        // target. In the first case there is none, which is why the result is not looked at.
        std::remove(made.c_str());
        testing::WriteFile(source, dat::WrittenSource(rows));
        std::ostringstream out;
        std::ostringstream err;
        dat::Console console{nullptr, out, err};
        const int status = dat::Make(source, made, console, &board);
        // Holds both ways: a Problem must make the tool refuse, and a warning or nothing must not.
        EXPECT_EQ(status == dat::ExitRefused, c.severity == Severity::Problem) << err.str();
        EXPECT_EQ(SaidOf(err.str(), c.column), c.severity) << "make: " << err.str();

        // check, of the question file that holds the cell: make's, or one
        // written by hand where make refuses to write it.
        if (status != dat::ExitAccepted) {
            auto questions = testing::UniformQuiz();
            // The question file holds its texts in Shift_JIS, so the UTF-8 of the case is
            // converted before it is put among the records.
            std::string field = testing::Sjis(c.text);
            // Quotes keep the cell one field: bare, "2,5" would part into two and give the record
            // eight fields instead of seven. A tab, an escape character and a leading blank are
            // quoted as well. The text with a double quote inside goes in bare, as do the
            // full-width digits and the word for a number.
            const bool quote = c.text.find_first_of(",\t\x1B") != std::string::npos || c.text.starts_with(' ');
            if (quote)
                field = "\"" + field + "\"";
            std::string records;
            for (std::size_t row = 0; row < questions.size(); ++row) {
                const testing::QuizQuestion& q = questions[row];
                // Question and answers stand in quotes and points do not. The case's field
                // replaces one of these whole, with the quotes it was given above or none, so it
                // must not be quoted again here.
                std::vector<std::string> fields{"\"" + testing::Sjis(q.text) + "\"",
                                                "\"" + testing::Sjis(q.answers[0]) + "\"",
                                                "\"" + testing::Sjis(q.answers[1]) + "\"",
                                                "\"" + testing::Sjis(q.answers[2]) + "\"",
                                                q.points[0],
                                                q.points[1],
                                                q.points[2]};
                if (row == Row)
                    fields[static_cast<std::size_t>(c.column)] = field;
                // Commas stand between the fields and the line end after the last, so each record
                // ends in CR LF.
                for (std::size_t i = 0; i < fields.size(); ++i)
                    records += fields[i] + (i + 1 < fields.size() ? "," : "\r\n");
            }
            // The closing record is made from the byte count of the records before it, so it can
            // be added only once all of them are in.
            testing::WriteFile(made, records + testing::CheckRecordLine(records.size(), "160"));
        }
        // Streams of its own, so that a message make wrote about the cell is not taken for one of
        // check's.
        std::ostringstream checkOut;
        std::ostringstream checkErr;
        dat::Console checking{nullptr, checkOut, checkErr};
        const int checked = dat::Check({made}, checking, &board);
        // A refusal counts as a Problem whatever field it names; the messages are searched only
        // when check does not refuse.
        const std::optional<Severity> said =
            checked == dat::ExitRefused ? Severity::Problem : SaidOf(checkErr.str(), c.column);
        EXPECT_EQ(said, c.severity) << "check: " << checkOut.str() << checkErr.str();
    }
}

// The bytes of a UTF-8 text in UTF-16, with its byte order mark.
std::string Utf16(const std::string& text, bool little)
{
    std::string bytes = little ? "\xFF\xFE" : "\xFE\xFF";
    // Goes by UTF-16 units, not characters: one outside the basic plane comes as two units, each
    // written in the chosen byte order.
    for (const char16_t unit : QString::fromStdString(text).toStdU16String()) {
        const char high = static_cast<char>(unit >> 8);
        const char low = static_cast<char>(unit & 0xFF);
        // For "A", 0x0041, little gives 41 00 and big gives 00 41. The braces build a string of
        // exactly two chars, so the zero byte is kept.
        bytes += little ? std::string{low, high} : std::string{high, low};
    }
    return bytes;
}

// Expects bare line feeds: a text that already has CR LF would get a second CR. It works on UTF-8
// bytes, where 0x0A is never part of a longer character, so it must run before the text is turned
// into another encoding.
std::string WithCrLf(const std::string& text)
{
    std::string crlf;
    for (const char c : text)
        crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
    return crlf;
}

// One quiz saved as Windows' editors and spreadsheets save it, in every
// encoding with tabs (".txt") and with commas (".csv"): make, check and the
// editor read the same cells from each, and make makes the same file.
TEST(SourceForms, EveryEncodingAndSeparatorGivesTheSameQuiz)
{
    std::vector<std::vector<std::string>> rows;
    for (const testing::QuizQuestion& q : testing::UniformQuiz())
        rows.push_back({q.text, q.answers[0], q.answers[1], q.answers[2], q.points[0], q.points[1], q.points[2]});
    // Cells that a separator, trimming or a change of encoding could spoil: a comma inside, a
    // leading blank, half-width kana. All characters of these two rows need a form in code page
    // 932, or the value() in the last encoder fails.
    rows[0] = {"兄弟でケーキを分けるには、どうする？",
               "一人が切り, もう一人が選ぶ",
               " 前に空白",
               "ｱｲｳ（半角カナ）",
               "-1.5",
               "0.25",
               "5"};
    rows[1] = {"=1+1", "#で始まる答え", "ー長音", "①丸数字", "0", "1e1", "2.5"};
    testing::TempFolder folder;
    const std::string expected = folder / "expected.dat";
    testing::WriteFile(folder / "plain.txt", dat::WrittenSource(rows));
    std::ostringstream out;
    std::ostringstream err;
    dat::Console console{nullptr, out, err};
    // The reference for all the forms below, so the test stops here if it cannot be made.
    ASSERT_EQ(dat::Make(folder / "plain.txt", expected, console), dat::ExitAccepted) << err.str();

    // The name becomes the file's name, the encoding is what the tools must report, and encode
    // turns the UTF-8 source into the bytes saved. Two entries leave the line ends as they are and
    // three change them to CR LF, so both kinds are read.
    const struct {
        const char* name;
        dat::SourceEncoding encoding;
        std::function<std::string(const std::string&)> encode;
    } encodings[] = {
        {"utf8", dat::SourceEncoding::Utf8, [](const std::string& text) { return text; }},
        {"utf8-mark", dat::SourceEncoding::Utf8WithMark,
         [](const std::string& text) { return "\xEF\xBB\xBF" + WithCrLf(text); }},
        {"utf16le", dat::SourceEncoding::Utf16LittleEndian,
         [](const std::string& text) { return Utf16(WithCrLf(text), true); }},
        {"utf16be", dat::SourceEncoding::Utf16BigEndian, [](const std::string& text) { return Utf16(text, false); }},
        {"cp932", dat::SourceEncoding::CodePage932,
         [](const std::string& text) { return cp932::Encode(WithCrLf(text)).bytes.value(); }},
    };
    for (const auto& encoding : encodings)
        for (const dat::SourceSeparator separator : {dat::SourceSeparator::Tab, dat::SourceSeparator::Comma}) {
            // The ending follows the separator, and the made file keeps it, as in "utf8.csv.dat",
            // so the two forms of one encoding do not overwrite each other.
            const std::string name =
                std::string(encoding.name) + (separator == dat::SourceSeparator::Comma ? ".csv" : ".txt");
            SCOPED_TRACE(name);
            const std::string source = folder / name;
            testing::WriteFile(source, encoding.encode(dat::WrittenSource(rows, separator)));

            const std::string made = folder / (name + ".dat");
            std::ostringstream makeErr;
            dat::Console making{nullptr, out, makeErr};
            EXPECT_EQ(dat::Make(source, made, making), dat::ExitAccepted) << makeErr.str();
            EXPECT_EQ(testing::ReadFile(made), testing::ReadFile(expected));

            std::ostringstream checkOut;
            std::ostringstream checkErr;
            dat::Console checking{nullptr, checkOut, checkErr};
            // Check is given the source itself here, not the file made from it, so its own reading
            // of encoding and separator is tested.
            EXPECT_EQ(dat::Check({source}, checking), dat::ExitAccepted) << checkErr.str();
            const std::string read = std::string(dat::EncodingName(encoding.encoding)) + "、" +
                                     std::string(dat::SeparatorName(separator)) + "区切り";
            EXPECT_NE(checkOut.str().find("ソースとして読みました（文字コード " + read + "）。make はこのソースから"),
                      std::string::npos)
                << checkOut.str();

            HeldFiles files;
            const OpenedQuiz opened = OpenQuiz(source, files);
            ASSERT_TRUE(opened.Opened()) << opened.error;
            EXPECT_EQ(opened.encoding, encoding.encoding);
            EXPECT_TRUE(opened.notices.empty());
            // Compares the cells as text, not as numbers: "1e1" has to come back as "1e1" and not
            // as "10".
            for (std::size_t row = 0; row < rows.size(); ++row)
                EXPECT_EQ(std::vector<std::string>(opened.texts[row].begin(), opened.texts[row].end()), rows[row]);
        }
}

} // namespace
} // namespace ordavia::editor
