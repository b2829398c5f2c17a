#include "QuestionFile.h"
#include "CodePage932.h"
#include "FieldReader.h"
#include "MemoryFiles.h"
#include "QuizBytes.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

namespace ordavia {
namespace {

using testing::CheckRecordLine;
using testing::MemoryFiles;
using testing::QuestionRecordsBytes;
using testing::QuizBytes;
using testing::QuizQuestion;
using testing::RunningPointSum;
using testing::Sjis;
using testing::UniformQuiz;
using testing::UniformQuizFields;

class QuestionFileFixture : public ::testing::Test {
protected:
    QuestionFileReport Read(std::string bytes, std::optional<std::uint64_t> statedLength = std::nullopt,
                            std::size_t failReadAfter = std::string::npos)
    {
        files.Add(path, std::move(bytes));
        files.files[path].statedLength = statedLength;
        files.files[path].failReadAfter = failReadAfter;
        auto file = files.Open(path).file;
        return ReadQuestionFile(*file);
    }

    const std::string path = "/問題/quiz.dat";
    MemoryFiles files;
};

// The table a quiz should read into, worked out from the quiz itself.
QuestionTable ExpectedQuestions(const std::vector<QuizQuestion>& quiz)
{
    QuestionTable table;
    for (int r = 1; r <= 20; ++r) {
        const QuizQuestion& q = quiz[static_cast<std::size_t>(r - 1)];
        table(r, 0) = q.text;
        for (int a = 0; a < 3; ++a) {
            table(r, 1 + a) = q.answers[static_cast<std::size_t>(a)];
            table(r, 4 + a) = std::strtod(q.points[static_cast<std::size_t>(a)].c_str(), nullptr);
        }
    }
    return table;
}

std::vector<QuizQuestion> VariedQuiz()
{
    auto quiz = UniformQuiz();
    quiz[0] = {"兄弟でケーキを分けるには？",
               {"一人が切り、もう一人が選ぶ", "年上が多めに取る", "親が決める"},
               {"5", "0", "2"}};
    quiz[19] = {"最後の問題、よく考えて", {"ｱ", "イ,ウ", "エ"}, {"1.5", "0", "5"}};
    return quiz;
}

TEST_F(QuestionFileFixture, ReadsAWholeQuizAndPassesBothChecks)
{
    const auto quiz = VariedQuiz();
    const std::string bytes = QuizBytes(quiz);
    const QuestionFileReport report = Read(bytes);

    ASSERT_EQ(report.problem, ReadProblem::None);
    EXPECT_TRUE(report.Accepted());
    QuestionTable expected = ExpectedQuestions(quiz);
    expected(21, 0) = static_cast<double>(RunningPointSum(quiz));
    expected(21, 1) = static_cast<double>(bytes.size());
    for (int c = 2; c < 7; ++c)
        expected(21, c) = 0.0;
    EXPECT_EQ(report.table, expected);
    EXPECT_EQ(report.pointSum, RunningPointSum(quiz));
    EXPECT_EQ(report.fileLength, bytes.size());
}

struct Layout {
    const char* name;
    std::string afterQuestion; // between the question text and the first answer
    std::string betweenFields;
    std::string betweenRecords;
    bool quoteTexts;
};

// Records 1-20 written with the given separators.
std::string WriteRecords(const std::vector<QuizQuestion>& quiz, const Layout& layout)
{
    std::string bytes;
    for (const QuizQuestion& q : quiz) {
        const auto text = [&](const std::string& t) { return layout.quoteTexts ? "\"" + Sjis(t) + "\"" : Sjis(t); };
        bytes += text(q.text) + layout.afterQuestion + text(q.answers[0]);
        for (const auto& answer : {q.answers[1], q.answers[2]})
            bytes += layout.betweenFields + text(answer);
        for (const auto& point : q.points)
            bytes += layout.betweenFields + point;
        bytes += layout.betweenRecords;
    }
    return bytes;
}

TEST_F(QuestionFileFixture, ReadsTheSameQuizWhateverTheLayout)
{
    auto quiz = UniformQuiz({"0", "2.5", "5"});
    quiz[4].text = "改行なしで続く問題";
    const Layout layouts[] = {
        {"one record a line", ",", ",", "\r\n", true},
        {"one field a line, LF", "\n", "\n", "\n", true},
        {"one field a line, CR", "\r", "\r", "\r", true},
        {"all on one line", ",", ",", ",", true},
        {"records break and share lines", "\r\n", ",", ",", true},
        {"unquoted texts", ",", ",", "\r\n", false},
        {"blanks before fields", ", ", ",  \t", "\r\n  ", true},
    };
    for (const Layout& layout : layouts) {
        SCOPED_TRACE(layout.name);
        const std::string records = WriteRecords(quiz, layout);
        const QuestionFileReport report =
            Read(records + CheckRecordLine(records.size(), std::to_string(RunningPointSum(quiz))));
        ASSERT_EQ(report.problem, ReadProblem::None);
        EXPECT_TRUE(report.Accepted());
        QuestionTable questions = report.table;
        for (int c = 0; c < 7; ++c)
            questions(21, c) = Cell();
        EXPECT_EQ(questions, ExpectedQuestions(quiz));
    }
}

struct CheckCase {
    const char* name;
    std::string bytes;
    std::optional<std::uint64_t> statedLength; // what the file system says, when not the size
    bool sumMatches;
    bool lengthMatches;
};

TEST_F(QuestionFileFixture, ChecksThePointSumAndTheFileLength)
{
    const std::string records = QuestionRecordsBytes(UniformQuiz());
    const std::string sum = std::to_string(RunningPointSum(UniformQuiz()));
    const std::string valid = QuizBytes();
    const std::string junk(5000, 'x');
    const CheckCase cases[] = {
        {"correct", valid, {}, true, true},
        {"sum one too high", records + CheckRecordLine(records.size(), "161"), {}, false, true},
        {"sum one too low", records + CheckRecordLine(records.size(), "159"), {}, false, true},
        {"sum written another way", records + CheckRecordLine(records.size(), "1.6e2"), {}, true, true},
        {"an added line break", valid + "\r\n", {}, true, false},
        {"an added space", valid + " ", {}, true, false},
        {"the last line break missing", valid.substr(0, valid.size() - 1), {}, true, false},
        {"stated length one too high", records + CheckRecordLine(records.size(), sum, 1), {}, true, false},
        {"bytes after the last field counted",
         records + CheckRecordLine(records.size(), sum, junk.size()) + junk,
         {},
         true,
         true},
        {"the file system says one byte more", valid, valid.size() + 1, true, false},
        // The length is the file system's, so the junk is never read.
        {"the file system's length counts", valid + junk, valid.size(), true, true},
        {"length written with an exponent", records + sum + ",1e3,0,0,0,0,0\r\n", 1000, true, true},
        {"length with a fraction", records + sum + ",1000.5,0,0,0,0,0\r\n", 1000, true, false},
        {"negative length", records + sum + ",-1000,0,0,0,0,0\r\n", 1000, true, false},
        {"reserved fields hold anything",
         records + CheckRecordLine(records.size(), sum, 0, "\"" + Sjis("予備、何でも") + "\",abc,,1e999,\"x,y\""),
         {},
         true,
         true},
    };
    for (const CheckCase& c : cases) {
        SCOPED_TRACE(c.name);
        const QuestionFileReport report = Read(c.bytes, c.statedLength);
        ASSERT_EQ(report.problem, ReadProblem::None);
        EXPECT_EQ(report.sumMatches, c.sumMatches);
        EXPECT_EQ(report.lengthMatches, c.lengthMatches);
        EXPECT_EQ(report.Accepted(), c.sumMatches && c.lengthMatches);
        EXPECT_EQ(report.fileLength, c.statedLength.value_or(c.bytes.size()));
    }
}

TEST_F(QuestionFileFixture, ReadsNothingOfTheJunkAfterTheLastField)
{
    const std::string records = QuestionRecordsBytes(UniformQuiz());
    const std::string junk(16 << 20, 'x');
    const std::string quiz = records + CheckRecordLine(records.size(), "160", junk.size());
    const QuestionFileReport report = Read(quiz + junk);
    EXPECT_TRUE(report.Accepted());
    EXPECT_LT(files.bytesRead[path], quiz.size() + FieldReader::BlockBytes);
}

struct SumCase {
    const char* name;
    std::array<std::string, 3> everyQuestion;
    std::array<std::string, 3> firstQuestion; // when set, for question 1 instead
    long long pointSum;
};

TEST_F(QuestionFileFixture, RoundsTheSumAfterEveryAddition)
{
    const SumCase cases[] = {
        {"halves round to even: 0.5 to 0 each time", {"0.5", "0.5", "0.5"}, {}, 0},
        {"one and a half up to 2 each time", {"1.5", "1.5", "1.5"}, {}, 120},
        {"two and a half down to 2 each time", {"2.5", "2.5", "2.5"}, {}, 120},
        {"negative halves", {"-0.5", "-0.5", "-0.5"}, {}, 0},
        {"0.6 rounds up each time", {"0.6", "0", "0"}, {}, 20},
        {"columns in order: 0.5 then 1", {"0", "0", "0"}, {"0.5", "1", "0"}, 1},
        {"columns in order: 1 then 0.5", {"0", "0", "0"}, {"1", "0.5", "0"}, 2},
        {"the largest sum", {"0", "0", "0"}, {"2147483647", "0", "0"}, 2147483647},
        {"a half below the smallest rounds back in", {"0", "0", "0"}, {"-2147483648", "-0.5", "0"}, -2147483648LL},
    };
    for (const SumCase& c : cases) {
        SCOPED_TRACE(c.name);
        auto quiz = UniformQuiz(c.everyQuestion);
        if (!c.firstQuestion[0].empty())
            quiz[0].points = c.firstQuestion;
        const std::string records = QuestionRecordsBytes(quiz);
        const std::string stated = std::to_string(c.pointSum);
        const QuestionFileReport report = Read(records + CheckRecordLine(records.size(), stated));
        ASSERT_EQ(report.problem, ReadProblem::None);
        EXPECT_EQ(report.pointSum, c.pointSum);
        EXPECT_TRUE(report.Accepted());
        const PointSum sum = SumPoints(report.table);
        ASSERT_FALSE(sum.overflow);
        EXPECT_EQ(sum.value, c.pointSum);
    }
}

TEST_F(QuestionFileFixture, RefusesTheSumOfThePointsRoundedOnlyOnce)
{
    const auto quiz = UniformQuiz({"0.5", "0.5", "0.5"});
    const std::string records = QuestionRecordsBytes(quiz);
    const QuestionFileReport report = Read(records + CheckRecordLine(records.size(), "30"));
    EXPECT_EQ(report.pointSum, 0);
    EXPECT_FALSE(report.sumMatches);
}

TEST(DataNameFromBareName, DropsTheLastFourCharacters)
{
    const struct {
        const char* bareName;
        const char* dataName;
    } cases[] = {
        {"abc.dat", "abc"},
        {"公平判断.dat", "公平判断"},
        {"ｺｳﾍｲ.dat", "ｺｳﾍｲ"},
        {"a.dat", "a"},
        {"quiz.txt", "quiz"}, // the last four, whatever they are
        {"x.dat.dat", "x.dat"},
        {"abcde", "a"},
        {"問題集です", "問"},
        {".dat", ""},
        {"abcd", ""},
        {"問題集", ""},
        {"", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bareName);
        EXPECT_EQ(DataNameFromBareName(c.bareName), c.dataName);
    }
}

std::string Join(const std::vector<std::string>& fields, std::size_t count)
{
    std::string bytes;
    for (std::size_t i = 0; i < count && i < fields.size(); ++i)
        bytes += fields[i] + "\r\n";
    return bytes;
}

// A valid quiz, one field a line, with some fields replaced: {record, column, text}.
struct Replacement {
    int record;
    int column;
    std::string text;
};
std::string QuizWith(std::initializer_list<Replacement> replacements)
{
    auto fields = UniformQuizFields();
    for (const auto& r : replacements)
        fields[static_cast<std::size_t>((r.record - 1) * 7 + r.column)] = r.text;
    return Join(fields, fields.size());
}

const std::string EscapeNote = "（\\xに続く2桁は、文字として表せないバイトを16進数で示したものです）";

std::string Repeated(std::string_view text, std::size_t times)
{
    std::string repeated;
    for (std::size_t i = 0; i < times; ++i)
        repeated += text;
    return repeated;
}

struct ProblemCase {
    const char* name;
    std::string bytes;
    std::size_t failReadAfter;
    ReadProblem problem;
    int record;
    int column;
    std::string detail; // the message's second line
};

TEST_F(QuestionFileFixture, ExplainsEveryRefusedFile)
{
    const auto fields = UniformQuizFields();
    const std::size_t all = std::string::npos;
    const ProblemCase cases[] = {
        {"empty file", "", all, ReadProblem::EndsEarly, 1, 0, "ファイルに項目が1つもありません（147項目が必要です）。"},
        {"only blanks", "   ", all, ReadProblem::EndsEarly, 1, 0,
         "ファイルに項目が1つもありません（147項目が必要です）。"},
        {"ends inside the first record", Join(fields, 3), all, ReadProblem::EndsEarly, 1, 3,
         "ファイルが途中で終わっています。第1レコードの第4項目（答え3）がありません（全147項目のうち3項目しかありません"
         "）。"},
        {"ends before the check record", Join(fields, 140), all, ReadProblem::EndsEarly, 21, 0,
         "ファイルが途中で終わっています。第21レコードの第1項目（点数の合計）がありません（全147項目のうち140項目しかあ"
         "りません）。"},
        {"ends before the length", Join(fields, 141), all, ReadProblem::EndsEarly, 21, 1,
         "ファイルが途中で終わっています。第21レコードの第2項目（ファイルの長さ）がありません（全147項目のうち141項目し"
         "かありません）。"},
        {"ends one field short, after a comma", Join(fields, 145) + fields[145] + ",", all, ReadProblem::EndsEarly, 21,
         6,
         "ファイルが途中で終わっています。第21レコードの第7項目（予備）がありません（全147項目のうち146項目しかありませ"
         "ん）。"},
        {"a point that is a word", QuizWith({{3, 4, "abc"}}), all, ReadProblem::NotANumber, 3, 4,
         "第3レコードの第5項目（答え1の点数）が数値ではありません：「abc」"},
        {"a point in full-width digits", QuizWith({{7, 6, Sjis("５")}}), all, ReadProblem::NotANumber, 7, 6,
         "第7レコードの第7項目（答え3の点数）が数値ではありません：「５」"},
        {"a point too large for a number", QuizWith({{1, 4, "1e999"}}), all, ReadProblem::NotANumber, 1, 4,
         "第1レコードの第5項目（答え1の点数）が数値ではありません：「1e999」"},
        {"a long word is shown in part", QuizWith({{2, 4, std::string(100, 'x')}}), all, ReadProblem::NotANumber, 2, 4,
         "第2レコードの第5項目（答え1の点数）が数値ではありません：「" + std::string(40, 'x') + "…」"},
        {"a quoted point", QuizWith({{2, 5, "\"5\""}}), all, ReadProblem::NotANumber, 2, 5,
         "第2レコードの第6項目（答え2の点数）が引用符で囲まれています。数値は引用符なしで書いて下さい：「\"5\"」"},
        {"an empty point", QuizWith({{20, 6, ""}}), all, ReadProblem::NotANumber, 20, 6,
         "第20レコードの第7項目（答え3の点数）が空です。数値を書いて下さい。"},
        {"a sum that is a word", QuizWith({{21, 0, Sjis("合計")}}), all, ReadProblem::NotANumber, 21, 0,
         "第21レコードの第1項目（点数の合計）が数値ではありません：「合計」"},
        {"a quoted length", QuizWith({{21, 1, "\"1234\""}}), all, ReadProblem::NotANumber, 21, 1,
         "第21レコードの第2項目（ファイルの長さ）が引用符で囲まれています。数値は引用符なしで書いて下さい：「\"1234\""
         "」"},
        // What does not decode, a control character and a backslash are
        // written as their bytes, so that none is taken for another.
        {"bytes that start no character", QuizWith({{3, 4, Sjis("五") + "\xFD\x81\x20\\\x07" + Sjis("点")}}), all,
         ReadProblem::NotANumber, 3, 4,
         "第3レコードの第5項目（答え1の点数）が数値ではありません：「五\\xFD\\x81 \\x5C\\x07点」" + EscapeNote},
        {"a long run of them is cut between two", QuizWith({{3, 4, std::string(60, '\xFD')}}), all,
         ReadProblem::NotANumber, 3, 4,
         "第3レコードの第5項目（答え1の点数）が数値ではありません：「" + Repeated("\\xFD", 40) + "…」" + EscapeNote},
        // UTF-8 without a tab is no quiz source: what decodes is quoted.
        {"UTF-8 that is no source", QuizWith({{3, 4, "\xE4\xBA\x94\xE7\x82\xB9"}}), all, ReadProblem::NotANumber, 3, 4,
         "第3レコードの第5項目（答え1の点数）が数値ではありません：「" + cp932::Decode("\xE4\xBA\x94\xE7\x82\xB9") +
             "」"},
        {"a question text over 64 KiB", QuizWith({{1, 0, std::string(65537, 'a')}}), all, ReadProblem::FieldTooLong, 1,
         0, "第1レコードの第1項目（問題文）が長すぎます（1つの項目は65536バイトまでです）。"},
        {"a quoted answer over 64 KiB", QuizWith({{5, 2, "\"" + std::string(65537, 'a') + "\""}}), all,
         ReadProblem::FieldTooLong, 5, 2,
         "第5レコードの第3項目（答え2）が長すぎます（1つの項目は65536バイトまでです）。"},
        {"a read failure", QuizWith({{4, 0, std::string(5000, 'a')}}), 1, ReadProblem::ReadFailed, 4, 0,
         "第4レコードの第1項目（問題文）を読んでいる途中で、ファイルの読み込みに失敗しました。"},
        {"a sum beyond the largest", QuizWith({{1, 4, "2000000000"}, {1, 5, "2000000000"}}), all,
         ReadProblem::PointSumOverflow, 1, 5,
         "第1レコードの第6項目（答え2の点数）まで足したところで、点数の合計が扱える範囲（-"
         "2147483648から2147483647まで）を超えました。"},
        {"a sum pushed over by rounding", QuizWith({{1, 4, "2147483647"}, {1, 5, "0.5"}}), all,
         ReadProblem::PointSumOverflow, 1, 5,
         "第1レコードの第6項目（答え2の点数）まで足したところで、点数の合計が扱える範囲（-"
         "2147483648から2147483647まで）を超えました。"},
        {"a sum below the smallest", QuizWith({{20, 5, "-2147483648"}, {20, 6, "-200"}}), all,
         ReadProblem::PointSumOverflow, 20, 6,
         "第20レコードの第7項目（答え3の点数）まで足したところで、点数の合計が扱える範囲（-"
         "2147483648から2147483647まで）を超えました。"},
    };
    for (const ProblemCase& c : cases) {
        SCOPED_TRACE(c.name);
        const QuestionFileReport report = Read(c.bytes, std::nullopt, c.failReadAfter);
        EXPECT_EQ(report.problem, c.problem);
        EXPECT_EQ(report.record, c.record);
        EXPECT_EQ(report.column, c.column);
        EXPECT_FALSE(report.Accepted());
        EXPECT_EQ(ProblemMessage(report, path), "問題ファイル「/問題/quiz.dat」を読み込めませんでした。\n" + c.detail);
    }
}

// A quiz source handed to the game is told as one, with how to make a
// question file of it, whatever field of it the reader stopped at: the
// sample's, which stops in its comments, and one read a byte at a time.
TEST_F(QuestionFileFixture, SaysASourceIsOneAndHowToMakeAQuestionFile)
{
    std::ifstream sample(ORDAVIA_DATA_DIR "/公平な判断.txt", std::ios::binary);
    const std::string source((std::istreambuf_iterator<char>(sample)), std::istreambuf_iterator<char>());
    ASSERT_FALSE(source.empty());
    std::string lines = "# 問題集\n";
    for (int n = 1; n <= 20; ++n)
        lines += "第" + std::to_string(n) + "問\t答えA\t答えB\t答えC\t1\t3\t5\n";
    const std::string told =
        "問題ファイル「/問題/quiz.dat」を読み込めませんでした。\nこのファイルは、UTF-8で書いたクイズの"
        "ソースのようです。ゲームが読むのは、ソースから作った問題ファイル（.dat）です。問題ファイルは"
        "「ordavia-dat make ソース -o 問題.dat」で作るか、問題エディタ（ordavia-editor）でソースを開い"
        "て保存すると作れます。";
    for (const std::string& bytes : {source, lines}) {
        for (const bool byteByByte : {false, true}) {
            files.Add(path, bytes);
            files.files[path].chunk = byteByByte ? 1 : 0;
            const QuestionFileReport report = ReadQuestionFile(*files.Open(path).file);
            EXPECT_NE(report.problem, ReadProblem::None);
            EXPECT_TRUE(report.looksLikeSource);
            EXPECT_EQ(ProblemMessage(report, path), told);
        }
    }
    // A question file with a tab in a text is still one.
    auto quiz = UniformQuiz();
    quiz[0].text = "問題\t1";
    const QuestionFileReport refused = Read(QuestionRecordsBytes(quiz));
    EXPECT_EQ(refused.problem, ReadProblem::EndsEarly);
    EXPECT_FALSE(refused.looksLikeSource);
}

// Blanks before fields are legal and cost nothing to keep, so a file made of
// them is refused only once the reader needs a byte beyond what the largest
// valid file holds.
TEST_F(QuestionFileFixture, RefusesAFileThatNeedsMoreThanTheReadLimit)
{
    const std::string records = QuestionRecordsBytes(UniformQuiz());
    // The check record's fields after `blanks` blanks, the length (of seven
    // digits here) stating the whole file.
    constexpr std::size_t tailBytes = 23;
    const auto padded = [&](std::size_t blanks) {
        const std::string tail = "160," + std::to_string(records.size() + blanks + tailBytes) + ",0,0,0,0,0\r\n";
        return records + std::string(blanks, ' ') + tail;
    };
    const std::size_t blanks = MaxQuestionFileBytesRead - records.size() - tailBytes;
    const std::string atTheLimit = padded(blanks);
    ASSERT_EQ(atTheLimit.size(), MaxQuestionFileBytesRead);
    const QuestionFileReport accepted = Read(atTheLimit);
    EXPECT_TRUE(accepted.Accepted()) << ProblemMessage(accepted, path);

    // Two blanks more push the last field's line break past the limit.
    const QuestionFileReport refused = Read(padded(blanks + 2));
    EXPECT_EQ(refused.problem, ReadProblem::LimitReached);
    EXPECT_EQ(refused.record, 21);
    EXPECT_EQ(refused.column, 6);
    EXPECT_EQ(files.bytesRead[path], MaxQuestionFileBytesRead + 1); // a byte more says it goes on
    EXPECT_EQ(
        ProblemMessage(refused, path),
        "問題ファイル「/問題/quiz.dat」を読み込めませんでした。\n第21レコードの第7項目（予備）を読んでいる途中で、"
        "読み込みの上限（9634380バイト）に達しました。147項目すべてを最も長く書いても、この中に収まります。");
}

TEST(OpenErrorMessage, NamesTheFileAndTheReason)
{
    const struct {
        OpenError error;
        const char* reason;
    } cases[] = {
        {{OpenFailure::NotFound, "No such file or directory"}, "ファイルが見つかりません。"},
        {{OpenFailure::AccessDenied, {}}, "ファイルを読む権限がありません。"},
        {{OpenFailure::NotRegularFile, {}},
         "通常のファイルではありません（フォルダ、名前付きパイプ、デバイスなどは開けません）。"},
        {{OpenFailure::Other, "Too many open files"}, "システムからの報告：Too many open files"},
        {{OpenFailure::Other, {}}, "原因は分かりません。"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reason);
        EXPECT_EQ(OpenErrorMessage(c.error, "/データ/公平.dat"),
                  std::string("問題ファイル「/データ/公平.dat」を開けませんでした。\n") + c.reason);
    }
}

} // namespace
} // namespace ordavia
