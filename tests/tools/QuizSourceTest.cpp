/*
 * Exercises the way from a tab-separated source text to the bytes of a question file and back.
 * ParseSource gives a table, the cells as written, problems and warnings; QuestionFileBytes turns
 * the table into comma-separated records closed by a check record; ReadQuestionBytes reads such
 * bytes into a table again, and DumpSource makes a source of that. The round-trip tests chain
 * these calls and compare bytes or cells at the far end, while the refusal tests spoil one part of
 * a sound quiz and pin the place and wording of the problem. The tests share no state: they start
 * from fresh quizzes, mostly UniformQuiz edited by index, where quiz[n] is question n + 1.
 */
#include "QuizSource.h"
#include "ToolTestSupport.h"

#include "Cell.h"
#include "FieldReader.h"
#include "MemoryFiles.h"
#include "QuestionFile.h"
#include "QuestionFileMaker.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

namespace ordavia::dat {
namespace {

using testing::JoinLines;
using testing::QuizQuestion;
using testing::SourceLines;
using testing::SourceText;
using testing::UniformQuiz;

// Texts that need quotes, that look like numbers or blanks, that hold
// half-width kana or a look-alike, and points that are not whole.
std::vector<QuizQuestion> TrickyQuiz()
{
    auto quiz = UniformQuiz();
    quiz[0] = {"兄弟でケーキを分けるには、どうする？",
               {"一人が切り, もう一人が選ぶ", " 前に空白", "後ろに空白 "},
               {"5", "0", "2.5"}};
    // Here the question and answers must stay texts although they read as numbers, while points in
    // the same forms must become numbers: "1e3" stays as it is, but the point "1e1" is 10.
    quiz[1] = {"2000", {"-1.5", "1e3", ".5"}, {"-3", "0.25", "1e1"}};
    // The answer with "#" stands after a tab, so it must not be taken for a comment, which begins
    // its line. The wave dash is the one text here that the table holds in another form.
    quiz[2] = {"ｱｲｳ（半角カナ）", {"〜波ダッシュ", "#で始まる答え", "x"}, {"0", "+4", "5."}};
    // A question of three blanks must survive whole, neither trimmed nor taken for an empty line.
    quiz[3] = {"   ", {"①丸数字", "a\\b", "=1+1"}, {"1", "2", "3"}};
    return quiz;
}

// Parses a source and returns the file made of it. It uses EXPECT, since gtest's ASSERT macros
// need a function returning void; after a failure the caller therefore still gets a string, empty
// if no bytes could be made.
std::string Made(const std::string& source)
{
    const ParsedSource parsed = ParseSource(source);
    EXPECT_TRUE(parsed.Ok()) << (parsed.problems.empty() ? "" : parsed.problems.front().message);
    const auto bytes = QuestionFileBytes(parsed.table);
    EXPECT_TRUE(bytes.has_value());
    return bytes.value_or("");
}

TEST(ParseSource, ReadsQuestionsAndSkipsCommentsEmptyLinesAndTheByteOrderMark)
{
    auto lines = SourceLines(TrickyQuiz());
    // The tab shows that a comment is dropped before it is split into columns; otherwise this line
    // would count as a record with too few of them.
    lines.insert(lines.begin(), "# コメント\tタブがあっても");
    // With the comment at index 0, question n stands at index n, so the empty line goes in before
    // question 5. That moves question 5 to index 6, and the lone "#" at index 9 then lands before
    // question 8.
    lines.insert(lines.begin() + 5, "");
    lines.insert(lines.begin() + 9, "#");
    std::string source = "\xEF\xBB\xBF" + JoinLines(lines);
    // CR LF and LF may mix, and the last line may lack its end.
    source.replace(source.find('\n'), 1, "\r\n");
    // Drops the final line feed, so question 20 ends with the text itself.
    source.pop_back();

    const ParsedSource parsed = ParseSource(source);
    ASSERT_TRUE(parsed.Ok()) << parsed.problems.front().message;
    EXPECT_EQ(parsed.records, 20);

    const auto quiz = TrickyQuiz();
    // Table rows count from 1 like the questions, while the quiz counts from 0. Column 0 is the
    // question, 1 to 3 are the answers and 4 to 6 their points.
    for (int r = 1; r <= 20; ++r) {
        SCOPED_TRACE("question " + std::to_string(r));
        const QuizQuestion& q = quiz[static_cast<std::size_t>(r - 1)];
        EXPECT_EQ(parsed.table(r, 0), Cell(q.text));
        for (int a = 0; a < 3; ++a) {
            // The expected point is a number parsed from the quiz's own text, so "5." and "+4" are
            // compared by value and not by spelling.
            const std::optional<double> point = ParseNumber(q.points[static_cast<std::size_t>(a)]);
            ASSERT_TRUE(point);
            EXPECT_EQ(parsed.table(r, 4 + a), Cell(*point));
            // Question 3's first answer holds the wave dash, which the table does not keep as
            // written; it is checked by itself after the loop.
            if (r != 3 || a != 0) {
                EXPECT_EQ(parsed.table(r, 1 + a), Cell(q.answers[static_cast<std::size_t>(a)]));
            }
        }
    }
    // What the game will show: the code page's own tilde.
    EXPECT_EQ(parsed.table(3, 1), Cell("～波ダッシュ"));
}

// One way to spoil a sound source, and where the single problem must be reported. Lines and
// columns count from 1, and a column is one character, not one byte, with each tab counting as
// one.
struct RefusalCase {
    const char* name;
    std::function<void(std::vector<std::string>&)> edit; // line 1 is a comment, questions from line 2
    int line;
    int column;
    std::string fragment;
    bool inTable; // a table of the texts as written shows it again
};

// Where a cell is missing, the column is just past the line's end: "問題8" with six cells is 19
// characters long, so the problem is at 20. Where there are too many, it is the start of the first
// surplus cell. A wrong number of questions is placed at column 1 of the last line.
TEST(ParseSource, RefusesWithTheLineAndColumn)
{
    // Builds question n's line from its number and the rest. As the comment line is at index 0,
    // l[n] is question n, reported as line n + 1.
    const auto question = [](int n, const std::string& fields) { return "問題" + std::to_string(n) + fields; };
    const RefusalCase cases[] = {
        {"a double quote", [&](auto& l) { l[3] = question(3, "\t答え\"A\t答えB\t答えC\t0\t3\t5"); }, 4, 7,
         "3問目の答え1に二重引用符", true},
        {"a character without a code page 932 form",
         [&](auto& l) { l[5] = question(5, "é\t答えA\t答えB\t答えC\t0\t3\t5"); }, 6, 4, "「é」", true},
        {"a character outside the basic plane counts as one column",
         [&](auto& l) { l[5] = question(5, "\t答えA\t😀😀\t答えC\t0\t3\t5"); }, 6, 9, "5問目の答え2の文字「😀」", true},
        {"bytes that are not UTF-8",
         [&](auto& l) {
             // The literal is split because a hex escape takes every hex digit that follows:
             // "\xFF2" would be one escape, too large for a char.
             l[2] = "問題\xFF"
                    "2\t答えA\t答えB\t答えC\t0\t3\t5";
         },
         3, 3, "UTF-8", false},
        // What sets a terminal's title, or any control character, stays out.
        {"an escape sequence", [&](auto& l) { l[3] = question(3, "\t答え\x1B]0;TITLE\a\t答えB\t答えC\t0\t3\t5"); }, 4,
         7, "3問目の答え1に制御文字（\\x1B）があります", true},
        {"a carriage return inside a line", [&](auto& l) { l[4] = question(4, "\r?\t答えA\t答えB\t答えC\t0\t3\t5"); },
         5, 4, "4問目の問題文に制御文字（\\x0D）", true},
        {"a point that is a word", [&](auto& l) { l[1] = question(1, "\t答えA\t答えB\t答えC\t五\t3\t5"); }, 2, 17,
         "1問目の答え1の点数「五」は数値ではありません", true},
        {"a decimal comma", [&](auto& l) { l[1] = question(1, "\t答えA\t答えB\t答えC\t0\t2,5\t5"); }, 2, 19,
         "答え2の点数「2,5」は数値ではありません", true},
        // A quoted cell may span lines; the line end in it is found where it
        // stands.
        {"a line end in a quoted question", [&](auto& l) { l[4] = "\"問題\n4\"\t答えA\t答えB\t答えC\t0\t3\t5"; }, 5, 4,
         "4問目の問題文に制御文字（\\x0A）", true},
        {"a quote that closes with more after it quotes nothing",
         [&](auto& l) { l[3] = question(3, "\t\"はい\"と言う\t答えB\t答えC\t0\t3\t5"); }, 4, 5,
         "3問目の答え1に二重引用符", true},
        {"an empty point", [&](auto& l) { l[20] = question(20, "\t答えA\t答えB\t答えC\t0\t3\t"); }, 21, 22,
         "20問目の答え3の点数が空です", true},
        {"a point too large for a number", [&](auto& l) { l[1] = question(1, "\t答えA\t答えB\t答えC\t1e999\t3\t5"); },
         2, 17, "「1e999」", true},
        {"six columns", [&](auto& l) { l[8] = question(8, "\t答えA\t答えB\t答えC\t0\t3"); }, 9, 20,
         "列が足りません（6列）", false},
        {"eight columns", [&](auto& l) { l[8] = question(8, "\t答えA\t答えB\t答えC\t0\t3\t5\t余分"); }, 9, 23,
         "列が多すぎます（8列）", false},
        {"a line of blanks is not empty", [&](auto& l) { l[2] = "  "; }, 3, 3, "列が足りません（1列）", false},
        {"nineteen questions", [&](auto& l) { l.pop_back(); }, 20, 1, "問題が19問しかありません", false},
        {"twenty-one questions", [&](auto& l) { l.push_back(question(21, "\t答えA\t答えB\t答えC\t0\t3\t5")); }, 22, 1,
         "問題が21問あります", false},
        {"a point sum that leaves 32 bits",
         [&](auto& l) {
             // All points become 0 first, so that only question 2 moves the sum.
             for (int n = 1; n <= 20; ++n)
                 l[static_cast<std::size_t>(n)] = question(n, "\t答えA\t答えB\t答えC\t0\t0\t0");
             // The sum is checked as it runs: 2147483647 still fits in 32 signed bits, and adding
             // the 1 of answer 2 makes 2147483648, which does not. The problem therefore points at
             // that 1: the large number fills columns 17 to 26, the tab is 27 and the 1 is 28.
             l[2] = question(2, "\t答えA\t答えB\t答えC\t2147483647\t1\t0");
         },
         3, 28, "2問目の答え2の点数まで足したところで", true},
    };
    for (const RefusalCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> lines = {"# 問題文\t答え1\t答え2\t答え3\t点数1\t点数2\t点数3"};
        for (int n = 1; n <= 20; ++n)
            lines.push_back("問題" + std::to_string(n) + "\t答えA\t答えB\t答えC\t0\t3\t5");
        // The edit changes a list built anew for each case, so cases cannot affect one another and
        // may add or remove lines.
        c.edit(lines);
        const ParsedSource parsed = ParseSource(JoinLines(lines));
        // Exactly one problem, even where a cell holds two bad characters, as with the two emoji
        // or the pair of quotes. A refused cell must not set off a second message about itself or
        // about the sum.
        ASSERT_EQ(parsed.problems.size(), 1u);
        EXPECT_EQ(parsed.problems[0].line, c.line);
        EXPECT_EQ(parsed.problems[0].column, c.column);
        EXPECT_NE(parsed.problems[0].message.find(c.fragment), std::string::npos) << parsed.problems[0].message;
        EXPECT_EQ(parsed.problems[0].inTable, c.inTable);
    }
}

TEST(ParseSource, ReportsEveryProblemNotOnlyTheFirst)
{
    // No comment line here, so question n is on line n.
    auto lines = SourceLines(UniformQuiz());
    // Two faults in one line, the quote in answer 1 and the point "x", must both be reported.
    lines[0] = "問題1\t答え\"A\t答えB\t答えC\tx\t3\t5";
    // A line short of columns gives one problem, not one for each absent cell, and it still counts
    // as a question: nothing is said of there being only nineteen.
    lines[9] = "問題10\t答えA";
    const ParsedSource parsed = ParseSource(JoinLines(lines));
    ASSERT_EQ(parsed.problems.size(), 3u);
    EXPECT_EQ(parsed.problems[0].line, 1);
    EXPECT_EQ(parsed.problems[1].line, 1);
    EXPECT_EQ(parsed.problems[2].line, 10);
}

// Warnings leave Ok() true, so such a source still yields a table. The point has 17 significant
// digits; rounded to 15, 0.12345678901234567 becomes 0.123456789012346, and the message must quote
// that rounded form.
TEST(ParseSource, WarnsAboutEmptyTextsAndPointsFinerThanFifteenDigits)
{
    auto quiz = UniformQuiz();
    quiz[4].answers[1] = "";
    quiz[6].points[2] = "0.12345678901234567";
    const ParsedSource parsed = ParseSource(SourceText(quiz));
    ASSERT_TRUE(parsed.Ok());
    ASSERT_EQ(parsed.warnings.size(), 2u);
    EXPECT_EQ(parsed.warnings[0].line, 5);
    EXPECT_NE(parsed.warnings[0].message.find("5問目の答え2が空"), std::string::npos);
    EXPECT_EQ(parsed.warnings[1].line, 7);
    EXPECT_NE(parsed.warnings[1].message.find("「0.123456789012346」"), std::string::npos);
    // The table holds the number the file will carry, not the finer one.
    EXPECT_EQ(parsed.table(7, 6), Cell(0.123456789012346));
    EXPECT_EQ(parsed.table(5, 2), Cell(""));
}

// Quotes are needed where a bare field would be read as a number, lose its outer blanks, be empty
// or be split at a comma. Full-width digits and a leading "#" need none: the first are not read as
// a number, and the second means something only in a source.
TEST(FieldBytes, QuotesATextOnlyWhenTheGameWouldReadItOtherwise)
{
    const struct {
        const char* text;
        bool quoted;
    } cases[] = {
        {"東京", false}, {"a b", false},   {"=1+1", false}, {"１０", false}, {"#x", false},    {"a,b", true},
        {" lead", true}, {"trail ", true}, {"", true},      {"10", true},    {"-1.5e3", true}, {".5", true},
        {"5.", true},    {"+4", true},     {"1,000", true}, {"\t", true},    {"ｱ", false},     {"a\\b", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const auto bytes = FieldBytes(Cell(c.text));
        ASSERT_TRUE(bytes.has_value());
        // Reading the first byte needs a field that is not empty; the empty text meets this
        // because it is written as a pair of quotes.
        EXPECT_EQ(bytes->front() == '"', c.quoted) << *bytes;
        // Whatever the form, the game's reader gives the same text back.
        testing::MemoryFiles files;
        files.Add("field", *bytes + "\r\n");
        const auto file = files.Open("field").file;
        FieldReader reader(*file);
        Field field;
        ASSERT_EQ(reader.Next(field), FieldReader::Status::Ok);
        EXPECT_EQ(FieldToCell(field), Cell(c.text));
        // The line end closes the field and must not yield an empty one after it.
        EXPECT_EQ(reader.Next(field), FieldReader::Status::EndOfFile);
    }
}

// A quote is refused wherever it stands, at the front, inside or at the end. The caller gets no
// value, instead of bytes that would read back as another text.
TEST(FieldBytes, HasNoFormForADoubleQuoteOrACharacterOutsideTheCodePage)
{
    for (const char* text : {"\"lead", "in\"side", "trail\"", "é"}) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(FieldBytes(Cell(text)).has_value());
    }
}

TEST(QuestionFileBytes, WritesCrLfRecordsAndACheckRecordTheGameAccepts)
{
    const ParsedSource parsed = ParseSource(SourceText(TrickyQuiz()));
    ASSERT_TRUE(parsed.Ok());
    const auto bytes = QuestionFileBytes(parsed.table);
    ASSERT_TRUE(bytes.has_value());

    std::vector<std::string> lines;
    // Each pass takes one record and steps over its two-byte line end, so the loop stops exactly
    // at the end of the file only if the last record is closed too.
    for (std::size_t at = 0; at < bytes->size();) {
        const std::size_t end = bytes->find("\r\n", at);
        ASSERT_NE(end, std::string::npos) << "the file must end with CR LF";
        lines.push_back(bytes->substr(at, end - at));
        at = end + 2;
    }
    // Twenty questions and the check record.
    ASSERT_EQ(lines.size(), 21u);
    for (const std::string& line : lines)
        EXPECT_EQ(line.find_first_of("\r\n"), std::string::npos);

    const PointSum sum = SumPoints(parsed.table);
    ASSERT_FALSE(sum.overflow);
    // The check record holds the sum of the points, then the length of the whole file including
    // this record and its line end, then five zeros that fill it up to seven columns.
    EXPECT_EQ(lines[20], std::to_string(sum.value) + "," + std::to_string(bytes->size()) + ",0,0,0,0,0");

    const QuestionFileReport report = ReadQuestionBytes(*bytes);
    ASSERT_EQ(report.problem, ReadProblem::None);
    EXPECT_TRUE(report.Accepted());
    for (int r = 1; r <= 20; ++r)
        for (int c = 0; c < 7; ++c)
            EXPECT_EQ(report.table(r, c), parsed.table(r, c)) << "record " << r << " column " << c;
}

// The stated length counts its own digits, so it depends on itself. With 996 other bytes the file
// is 996 + 3 = 999 long; with 997, three digits would give 1000, which needs four, so it is 997 +
// 4 = 1001. No file can be 1000 bytes long.
TEST(QuestionFileBytes, StatesItsOwnLengthAcrossTheStepFromThreeToFourDigits)
{
    // Grow one text a byte at a time through the sizes where the length
    // takes a fourth digit.
    std::set<std::size_t> sizes;
    std::size_t previous = 0;
    int steps = 0;
    for (std::size_t extra = 0; extra < 100; ++extra) {
        auto quiz = UniformQuiz({"1", "2", "3"});
        quiz[0].text = "q" + std::string(extra, 'x');
        // The length of these answers sets where the sweep starts. One byte more in each would add
        // 3 × 20 = 60 bytes to every file and carry the sweep past 999 before it begins.
        for (auto& q : quiz)
            q.answers = {"aaaaaaaaaa", "bbbbbbbbbb", "cccccccccc"};
        const std::string bytes = Made(SourceText(quiz));
        if (bytes.size() < 985)
            continue; // the sweep must start below the step
        const QuestionFileReport report = ReadQuestionBytes(bytes);
        EXPECT_TRUE(report.Accepted()) << bytes.size();
        // Row 21 is the check record, and its column 1 the stated length.
        EXPECT_EQ(report.table(21, 1), Cell(static_cast<double>(bytes.size())));
        // The first size measured has no earlier one to compare with.
        if (previous != 0) {
            // One more byte of text is one more byte of file, except where
            // the length's own fourth digit comes in.
            const std::size_t growth = bytes.size() - previous;
            EXPECT_EQ(growth, previous == 999 ? 2u : 1u) << "after " << previous;
        }
        previous = bytes.size();
        sizes.insert(bytes.size());
        ++steps;
    }
    // These guard against a sweep that passes without having tested the step: it must have sizes
    // on both sides of it, and both 999 and 1001 themselves.
    ASSERT_GT(steps, 10);
    EXPECT_TRUE(sizes.count(999));
    EXPECT_TRUE(sizes.count(1001));
    EXPECT_LT(*sizes.begin(), 999u);
    EXPECT_GT(*sizes.rbegin(), 1001u);
}

// Only the bytes are compared, not the two sources, which may spell the same number or character
// differently.
TEST(DumpSource, MakesTheSameBytesAgain)
{
    const std::string first = Made(SourceText(TrickyQuiz()));
    const QuestionFileReport report = ReadQuestionBytes(first);
    ASSERT_TRUE(report.Accepted());
    const DumpedSource dumped = DumpSource(report.table);
    ASSERT_TRUE(dumped.problems.empty()) << dumped.problems.front().message;
    EXPECT_EQ(Made(dumped.text), first);
}

TEST(DumpSource, KeepsWhatTheGameShowsOfAFileWrittenByHand)
{
    // Unquoted texts that read as numbers or as nothing, and a point
    // written with an exponent.
    auto quiz = UniformQuiz();
    // These points must match those in the line put in below, because the check record's sum is
    // computed from the quiz: 5 + 0 + 1 = 6 here and 8 for each other question.
    quiz[0].points = {"5e0", "0", "1"};
    std::string records = testing::QuestionRecordsBytes(quiz);
    const std::string first = "2000,1e3,,\"a\",5e0,0,1\r\n";
    // Replaces the first record together with its line end, hence the + 2. It has to come before
    // the check record is made, as that one states a length based on records.size().
    records.replace(0, records.find("\r\n") + 2, first);
    const std::string bytes =
        records + testing::CheckRecordLine(records.size(), std::to_string(testing::RunningPointSum(quiz)));
    const QuestionFileReport original = ReadQuestionBytes(bytes);
    ASSERT_TRUE(original.Accepted());

    const DumpedSource dumped = DumpSource(original.table);
    ASSERT_TRUE(dumped.problems.empty());
    const QuestionFileReport again = ReadQuestionBytes(Made(dumped.text));
    ASSERT_TRUE(again.Accepted());
    // The first four columns are compared as shown, because their kind may change: the bare 2000
    // was read as a number but comes back from the source as a text. Points must be equal as
    // cells.
    for (int r = 1; r <= 20; ++r) {
        for (int c = 0; c < 4; ++c)
            EXPECT_EQ(DisplayText(again.table(r, c)), DisplayText(original.table(r, c)));
        for (int c = 4; c < 7; ++c)
            EXPECT_EQ(again.table(r, c), original.table(r, c));
    }
}

TEST(DumpSource, RefusesCellsThatNoSourceLineCanHold)
{
    const struct {
        const char* name;
        int column;
        std::string field; // record 7's field as it stands in the file
        const char* fragment;
    } cases[] = {
        {"a tab inside quotes", 1, "\"a\tb\"", "タブか改行"},
        {"a line break inside quotes", 0, "\"a\r\nb\"", "タブか改行"},
        {"a double quote in an unquoted text", 2, "a\"b", "二重引用符"},
        {"a byte that is no code page 932 character", 3, "\x82\x20", "読めないバイト"},
        {"an escape sequence", 2, "\"a\x1B]0;TITLE\x07\"", "制御文字（\\x1B）があり、ソースに書けません"},
        {"a delete", 0, "\x7F", "制御文字（\\x7F）"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The file is put together by hand from a flat list of 140 fields, seven to a record,
        // because the fields under test are ones that a source cannot give. Fields of digits alone
        // stay bare and the others are quoted in the file's encoding.
        std::vector<std::string> fields;
        for (const auto& q : UniformQuiz())
            for (const std::string& f :
                 {q.text, q.answers[0], q.answers[1], q.answers[2], q.points[0], q.points[1], q.points[2]})
                fields.push_back(
                    f.find_first_not_of("0123456789") == std::string::npos ? f : "\"" + testing::Sjis(f) + "\"");
        // Record 7 begins at index 6 × 7 = 42, so column 2 is index 44.
        fields[static_cast<std::size_t>(6 * 7 + c.column)] = c.field;
        std::string records;
        for (std::size_t i = 0; i < fields.size(); ++i)
            records += fields[i] + (i % 7 == 6 ? "\r\n" : ",");
        // The sum stays 20 × (0 + 3 + 5) = 160 in all cases, since only columns 0 to 3 are
        // replaced.
        const QuestionFileReport report = ReadQuestionBytes(records + testing::CheckRecordLine(records.size(), "160"));
        ASSERT_EQ(report.problem, ReadProblem::None);

        const DumpedSource dumped = DumpSource(report.table);
        ASSERT_EQ(dumped.problems.size(), 1u);
        // For a dump, the line is the record's number and the column the field's number, both from
        // 1, not a place in the file's bytes.
        EXPECT_EQ(dumped.problems[0].line, 7);
        EXPECT_EQ(dumped.problems[0].column, c.column + 1);
        EXPECT_NE(dumped.problems[0].message.find(c.fragment), std::string::npos) << dumped.problems[0].message;
    }
}

// Looks at the cells as written and not at Ok(), because some of them, such as a cell with a line
// end, are read correctly and then refused as question text.
TEST(ParseSource, ReadsQuotedCellsAsSpreadsheetsWriteThem)
{
    const std::string rest = "\t答えA\t答えB\t答えC\t0\t3\t5";
    const struct {
        const char* name;
        std::string line; // question 1's line, the rest of the quiz as usual
        std::vector<std::string> cells;
    } cases[] = {
        {"a quoted line end", "\"1行目\n2行目\"" + rest, {"1行目\n2行目", "答えA", "答えB", "答えC", "0", "3", "5"}},
        {"a quoted CR LF", "\"1行目\r\n2行目\"" + rest, {"1行目\r\n2行目", "答えA", "答えB", "答えC", "0", "3", "5"}},
        {"a quoted tab",
         "問題\t\"答え\tA\"\t答えB\t答えC\t0\t3\t5",
         {"問題", "答え\tA", "答えB", "答えC", "0", "3", "5"}},
        {"doubled quotes", "\"引用符\"\"付き\"" + rest, {"引用符\"付き", "答えA", "答えB", "答えC", "0", "3", "5"}},
        {"a quoted last cell before CR LF",
         "問題\t答えA\t答えB\t答えC\t0\t3\t\"5\"\r",
         {"問題", "答えA", "答えB", "答えC", "0", "3", "5"}},
        {"a quoted question that would begin a comment",
         "\"#1は？\"" + rest,
         {"#1は？", "答えA", "答えB", "答えC", "0", "3", "5"}},
        {"empty cells, quoted and not", "\"\"\t\t答えB\t答えC\t0\t3\t5", {"", "", "答えB", "答えC", "0", "3", "5"}},
        {"a quote that never closes quotes nothing",
         "\"問題" + rest,
         {"\"問題", "答えA", "答えB", "答えC", "0", "3", "5"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto lines = SourceLines(UniformQuiz());
        lines[0] = c.line;
        const ParsedSource parsed = ParseSource(JoinLines(lines));
        // Still twenty records: a line end inside quotes must not start a new one. The check of
        // question 2 below shows that reading resumed at the right place.
        ASSERT_EQ(parsed.records, 20);
        EXPECT_EQ(parsed.written[0], c.cells);
        EXPECT_EQ(parsed.written[1], (std::vector<std::string>{"問題2", "答えA", "答えB", "答えC", "0", "3", "5"}));
    }
}

TEST(ParseSource, PlacesWhatFollowsAQuotedLineEndOnItsOwnLine)
{
    auto lines = SourceLines(UniformQuiz());
    lines[3] = "\"問題\n4\"\t答えA\t答えB\t答えC\t0\t五\t5";
    const ParsedSource parsed = ParseSource(JoinLines(lines));
    ASSERT_EQ(parsed.problems.size(), 2u);
    EXPECT_EQ(parsed.problems[0].line, 4); // the line end itself
    EXPECT_EQ(parsed.problems[0].column, 4);
    EXPECT_EQ(parsed.problems[1].line, 5);
    EXPECT_EQ(parsed.problems[1].column, 18);
    EXPECT_NE(parsed.problems[1].message.find("4問目の答え2の点数「五」"), std::string::npos);
    // The questions after it keep their own lines.
    lines[5] = "問題6\t答えA\t答えB\t答えC\t0\t六\t5";
    EXPECT_EQ(ParseSource(JoinLines(lines)).problems.back().line, 7);
}

// A draft is kept cell for cell, whatever its cells hold, and reads back the
// same; a source that make takes gives make's own table.
TEST(WrittenSource, ReadsBackExactlyAsWritten)
{
    // Splits the uniform quiz back into its cells. A plain split at tabs is enough, since none of
    // its texts needs quotes.
    std::vector<std::vector<std::string>> rows;
    for (const std::string& line : SourceLines(UniformQuiz())) {
        std::vector<std::string> row;
        for (std::size_t start = 0;;) {
            const std::size_t tab = line.find('\t', start);
            // For the last cell tab is npos, which makes the count far too large; substr cuts it
            // off at the line's end.
            row.push_back(line.substr(start, tab - start));
            if (tab == std::string::npos)
                break;
            start = tab + 1;
        }
        rows.push_back(row);
    }
    const QuestionTable made = ParseSource(WrittenSource(rows)).table;
    // The very last cell, so all rows and columns were written and read.
    EXPECT_EQ(made(20, 6), Cell(5.0));

    // Cells that would break the layout if written bare: line ends, tabs, quotes and, in the next
    // row, a leading "#" and a lone carriage return.
    rows[0] = {"1行目\n2行目", "タブ\tの答え", "\"引用符\"", "", " 空白 ", "５", ""};
    rows[1] = {"#コメントではない", "\r", "\"", "\xEF\xBF\xBD", "\x1B]0;x\x07", "2,5", "#"};
    // A row of seven empty cells must come back as a row and not vanish as an empty line.
    rows[19] = {"", "", "", "", "", "", ""};
    const std::string source = WrittenSource(rows);
    const ParsedSource parsed = ParseSource(source);
    // The cells must be kept although the draft has problems; Ok() being false must not cost the
    // author what was typed.
    EXPECT_EQ(parsed.written, rows);
    EXPECT_FALSE(parsed.Ok());
    // Every line but the draft's own cells' is a plain line of seven columns.
    EXPECT_TRUE(source.starts_with("# 問題文\t答え1\t答え2\t答え3\t答え1の点数\t答え2の点数\t答え3の点数\n"));
    // An ordinary row among the odd ones is written bare, with no quotes round its cells.
    EXPECT_NE(source.find("\n問題3\t答えA\t答えB\t答えC\t0\t3\t5\n"), std::string::npos);
}

} // namespace
} // namespace ordavia::dat
