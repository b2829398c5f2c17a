/*
 * Reads question files from memory and checks the report: the table, the point sum, the two checks
 * and the message for a refused file. The bytes come from a quiz built here or from the shared
 * corpus, go through ReadQuestionFile and are compared with values worked out apart from the
 * reader. A valid file is twenty records of seven fields, then a check record, number 21, that
 * states the point sum and the file length. The data name and the messages for files that cannot
 * be opened are tested without reading a file.
 */
#include "QuestionFile.h"
#include "CodePage932.h"
#include "FieldReader.h"
#include "MemoryFiles.h"
#include "QuestionFileCorpus.h"
#include "QuestionFileTexts.h"
#include "QuizBytes.h"
#include "TempFolder.h"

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
using testing::CorpusFile;
using testing::CorpusFileNamed;
using testing::MemoryFiles;
using testing::QuestionFileCorpus;
using testing::QuestionRecordsBytes;
using testing::QuizBytes;
using testing::QuizQuestion;
using testing::RunningPointSum;
using testing::UniformQuiz;
using testing::UniformQuizFields;

class QuestionFileFixture : public ::testing::Test {
protected:
    // Puts the bytes at the fixed path and reads them from there. Both settings are assigned on
    // every call, defaults included, so a case in a loop cannot pass its stated length or its
    // failure on to the next.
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
    // Records count from 1 and the quiz's vector from 0, so the quiz must have at least twenty
    // questions. Column 0 is the question, 1 to 3 are the answers and 4 to 6 the points, which the
    // table holds as numbers. Row 21 stays empty, for the caller to fill in.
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
    // The comma inside the second answer is also the character that separates fields, so the
    // answer must come back whole in one cell. The 1.5 gives the running sum a fraction to round.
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
    // Row 21 is compared as well: the sum, the length and five zeros, which must arrive as numbers
    // and not as empty cells.
    QuestionTable expected = ExpectedQuestions(quiz);
    expected(21, 0) = static_cast<double>(RunningPointSum(quiz));
    expected(21, 1) = static_cast<double>(bytes.size());
    for (int c = 2; c < 7; ++c)
        expected(21, c) = 0.0;
    EXPECT_EQ(report.table, expected);
    EXPECT_EQ(report.pointSum, RunningPointSum(quiz));
    EXPECT_EQ(report.fileLength, bytes.size());
}

// Records 1-20 as the quiz says, row 21 cleared.
QuestionTable Questions(const QuestionFileReport& report)
{
    // The check record states the file's length, which can change with the layout, so row 21 would
    // differ between files that hold the same quiz.
    QuestionTable questions = report.table;
    for (int c = 0; c < QuestionTable::Columns; ++c)
        questions(CheckRecord, c) = Cell();
    return questions;
}

TEST_F(QuestionFileFixture, ReadsTheSameQuizWhateverTheLayout)
{
    for (const CorpusFile& c : QuestionFileCorpus()) {
        if (!c.Accepted())
            continue;
        SCOPED_TRACE(c.name);
        const QuestionFileReport report = Read(c.bytes);
        ASSERT_EQ(report.problem, ReadProblem::None);
        EXPECT_TRUE(report.Accepted());
        // ExpectedQuestions indexes twenty questions without a check, so an accepted corpus file
        // that lists none has to stop here.
        ASSERT_FALSE(c.questions.empty());
        EXPECT_EQ(Questions(report), ExpectedQuestions(c.questions));
        EXPECT_EQ(report.pointSum, RunningPointSum(c.questions));
    }
}

TEST_F(QuestionFileFixture, ChecksThePointSumAndTheFileLength)
{
    for (const CorpusFile& c : QuestionFileCorpus()) {
        // Reads() also lets through files that have all their fields but fail a check. For those
        // the problem is still None, and it is Accepted() that turns false.
        if (!c.Reads())
            continue;
        SCOPED_TRACE(c.name);
        const QuestionFileReport report = Read(c.bytes);
        ASSERT_EQ(report.problem, ReadProblem::None);
        EXPECT_EQ(report.sumMatches, c.sumMatches);
        EXPECT_EQ(report.lengthMatches, c.lengthMatches);
        EXPECT_EQ(report.Accepted(), c.Accepted());
        EXPECT_EQ(report.fileLength, c.bytes.size());
    }
}

// The length is the file system's, whatever the bytes.
TEST_F(QuestionFileFixture, TakesTheLengthFromTheFileSystem)
{
    const std::string valid = QuizBytes();
    const std::string junk(5000, 'x');
    const struct {
        const char* name;
        std::string bytes;
        std::uint64_t statedLength;
        bool lengthMatches;
    } cases[] = {
        {"the file system says one byte more", valid, valid.size() + 1, false},
        // So the junk is never read.
        {"the file system's length counts", valid + junk, valid.size(), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QuestionFileReport report = Read(c.bytes, c.statedLength);
        ASSERT_EQ(report.problem, ReadProblem::None);
        // A wrong length is no read problem, and it leaves the result of the sum check alone.
        EXPECT_TRUE(report.sumMatches);
        EXPECT_EQ(report.lengthMatches, c.lengthMatches);
        EXPECT_EQ(report.fileLength, c.statedLength);
    }
}

TEST_F(QuestionFileFixture, ReadsNothingOfTheJunkAfterTheLastField)
{
    const std::string records = QuestionRecordsBytes(UniformQuiz());
    const std::string junk(16 << 20, 'x');
    // The stated length counts the junk, so the file is valid with its tail. The tail is 16777216
    // bytes, more than MaxQuestionFileBytesRead, so the reader can accept the file only by
    // stopping at the last field.
    const std::string quiz = records + CheckRecordLine(records.size(), "160", junk.size());
    const QuestionFileReport report = Read(quiz + junk);
    EXPECT_TRUE(report.Accepted());
    // The reader may have fetched the rest of the block that holds the last field, but no whole
    // block after it.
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
    // The sum is rounded to a whole number after each of the 60 additions, and halves go to the
    // even neighbour. With 1.5 it runs 1.5 to 2, 3.5 to 4, 5.5 to 6, so each step adds 2 and the
    // end is 120. With 2.5 it runs 2.5 to 2, 4.5 to 4, 6.5 to 6, and ends at 120 too. The order of
    // the columns counts: 0.5 then 1 gives 0, then 1, but 1 then 0.5 gives 1, then 1.5, which
    // rounds to 2.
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
        // The file states the sum worked out by hand above, so Accepted() holds only if the reader
        // rounds in the same way.
        const std::string stated = std::to_string(c.pointSum);
        const QuestionFileReport report = Read(records + CheckRecordLine(records.size(), stated));
        ASSERT_EQ(report.problem, ReadProblem::None);
        EXPECT_EQ(report.pointSum, c.pointSum);
        EXPECT_TRUE(report.Accepted());
        // SumPoints, given the finished table, must agree with the report and must not call the
        // sums at the two ends of the 32-bit range an overflow.
        const PointSum sum = SumPoints(report.table);
        ASSERT_FALSE(sum.overflow);
        EXPECT_EQ(sum.value, c.pointSum);
    }
}

TEST_F(QuestionFileFixture, RefusesTheSumOfThePointsRoundedOnlyOnce)
{
    const QuestionFileReport report = Read(CorpusFileNamed("the sum rounded only once").bytes);
    // The running sum falls back to 0 at each step, so it cannot match the sum that this file
    // states.
    EXPECT_EQ(report.pointSum, 0);
    EXPECT_FALSE(report.sumMatches);
}

// The cut counts characters and not bytes: 問題集です is five characters in fifteen bytes of UTF-8, and
// 問 is left. It does not look for a dot, and a name of four characters or fewer leaves an empty
// name.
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

TEST_F(QuestionFileFixture, ExplainsEveryRefusedFile)
{
    for (const CorpusFile& c : QuestionFileCorpus()) {
        if (c.Reads())
            continue;
        SCOPED_TRACE(c.name);
        const QuestionFileReport report = Read(c.bytes);
        EXPECT_EQ(report.problem, c.problem);
        // Records count from 1 and columns from 0, but the message counts both from 1: record 4,
        // column 0 is told as 第4レコードの第1項目.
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
    // Opened as binary so that the line breaks reach the reader exactly as they are on disk.
    std::ifstream sample(testing::PathOf(ORDAVIA_DATA_DIR "/公平な判断.txt"), std::ios::binary);
    // The extra parentheses around the first argument keep this from being parsed as the
    // declaration of a function.
    const std::string source((std::istreambuf_iterator<char>(sample)), std::istreambuf_iterator<char>());
    // A sample that cannot be opened gives an empty string, which would test nothing about
    // sources.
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
            // Read has no parameter for this, so the file is set up by hand. What the reader makes
            // of a source must not depend on how many bytes one read brings.
            files.files[path].chunk = byteByByte ? 1 : 0;
            // The opened file is a temporary that lives to the end of this statement, long enough
            // for the whole read.
            const QuestionFileReport report = ReadQuestionFile(*files.Open(path).file);
            EXPECT_NE(report.problem, ReadProblem::None);
            EXPECT_TRUE(report.looksLikeSource);
            // The same text is expected for all four combinations, so it names no record or field:
            // where the reader stopped does not help someone who opened the wrong kind of file.
            EXPECT_EQ(ProblemMessage(report, path), told);
        }
    }
    // A question file with a tab in a text is still one.
    auto quiz = UniformQuiz();
    // The records come without their check record, so the file is refused at its end. The tab
    // alone must not turn that refusal into advice about sources.
    quiz[0].text = "問題\t1";
    const QuestionFileReport refused = Read(QuestionRecordsBytes(quiz));
    EXPECT_EQ(refused.problem, ReadProblem::EndsEarly);
    EXPECT_FALSE(refused.looksLikeSource);
}

TEST_F(QuestionFileFixture, ExplainsAFailedRead)
{
    auto fields = UniformQuizFields();
    // Seven fields make a record, so index 3 * 7 = 21 is the first field after three whole
    // records. Its 5000 bytes are there so that the failing read falls inside this field.
    fields[3 * QuestionTable::Columns] = std::string(5000, 'a'); // record 4's question
    std::string bytes;
    // Each field stands on a line of its own, yet the failure is still reported in record 4:
    // records are counted by their fields and not by line breaks.
    for (const std::string& field : fields)
        bytes += field + "\r\n";
    const QuestionFileReport report = Read(bytes, std::nullopt, 1);
    EXPECT_EQ(report.problem, ReadProblem::ReadFailed);
    EXPECT_EQ(report.record, 4);
    EXPECT_EQ(report.column, 0);
    EXPECT_FALSE(report.Accepted());
    EXPECT_EQ(ProblemMessage(report, path), "問題ファイル「/問題/quiz.dat」を読み込めませんでした。\n"
                                            "第4レコードの第1項目（問題文）を読んでいる途中で、ファイルの読み込みに失敗"
                                            "しました。");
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
    // The 23 bytes of the tail are 4 for "160,", 7 for the digits of the length, 10 for the five
    // ",0" and 2 for the line break. A length with another number of digits would make the stated
    // length wrong.
    const auto padded = [&](std::size_t blanks) {
        const std::string tail = "160," + std::to_string(records.size() + blanks + tailBytes) + ",0,0,0,0,0\r\n";
        return records + std::string(blanks, ' ') + tail;
    };
    // Fills the file up to exactly the limit, which must still be accepted.
    const std::size_t blanks = MaxQuestionFileBytesRead - records.size() - tailBytes;
    const std::string atTheLimit = padded(blanks);
    ASSERT_EQ(atTheLimit.size(), MaxQuestionFileBytesRead);
    const QuestionFileReport accepted = Read(atTheLimit);
    EXPECT_TRUE(accepted.Accepted()) << ProblemMessage(accepted, path);

    // Two blanks more push the last field's line break past the limit.
    const QuestionFileReport refused = Read(padded(blanks + 2));
    // The file is now 9634382 bytes long. Its last 0 is the last byte within the limit of 9634380,
    // and the line break that ends the field lies beyond it, so the reader stops in column 6 of
    // record 21 with the field unfinished.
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
    // The system's own words are quoted for Other alone: the text given with NotFound does not
    // appear in its message. Other without a text says that the reason is unknown.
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

// A quiz source is called a source, so that the author knows which file
// of a command or of the editor's open was refused.
TEST(OpenErrorMessage, CallsASourceASource)
{
    // The role changes only what the first line calls the file; the reason below it is the same as
    // for a question file, which is what the message assumes when no role is given.
    EXPECT_EQ(OpenErrorMessage({OpenFailure::NotRegularFile, {}}, "CON", FileRole::QuizSource),
              "ソース「CON」を開けませんでした。\n"
              "通常のファイルではありません（フォルダ、名前付きパイプ、デバイスなどは開けません）。");
}

} // namespace
} // namespace ordavia
