/*
 * Runs the ordavia-dat commands in process, as a user would type them, and compares exit status,
 * standard output and standard error with the expected Japanese words. Tests on the DatCommands
 * fixture write quizzes, sources or oddly named files into a temporary folder, run a command there
 * and then look at what the folder holds, so a stray or altered file shows as well as a wrong
 * message. One of them calls Check directly, to hand it a board whose measurements the test
 * controls. The code and command line tests at the end use no folder. Where Windows and POSIX
 * differ in names, links, modes or streams, the preprocessor picks the cases or the test skips
 * itself.
 */
#include "DatCommands.h"
#include "BoardMeasureInterface.h"
#include "QuestionFileMaker.h"
#include "QuestionFileTexts.h"
#include "QuizSource.h"
#include "ToolTestSupport.h"

#include "FakeDialogs.h"
#include "FakeFileDialog.h"
#include "FakeProgram.h"
#include "MemoryFiles.h"
#include "QuestionFile.h"
#include "QuestionFileCorpus.h"
#include "QuestionLoader.h"
#include "Rating.h"
#include "SecondGame.h"
#include "SparseFile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#else
#include "StickyFolderSettings.h"

#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace ordavia::dat {
namespace {

using testing::CheckRecordLine;
using testing::QuizBytes;
using testing::ReadFile;
using testing::RunInProcess;
using testing::Sjis;
using testing::SourceText;
using testing::TempFolder;
using testing::UniformQuiz;
using testing::WriteFile;
using testing::corpus::FieldsFile;

// Splits at newlines, which are dropped. A newline at the very end adds no empty last line, and an
// empty text gives an empty vector, so a size of zero means that nothing was printed.
std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

// An empty part is found in every text, so a caller must pass a real fragment for the check to
// mean anything.
bool Contains(const std::string& text, const std::string& part)
{
    return text.find(part) != std::string::npos;
}

// GoogleTest builds a new fixture object for each test, so each starts with its own TempFolder and
// may compare the folder's complete listing with the names it made itself.
class DatCommands : public ::testing::Test {
protected:
    TempFolder folder;
};

// Puts the same bytes through the game's QuestionLoader and through the check command, and holds
// the command to the loader's verdict and reasons. A change to either reader that parts the two
// fails here, with the corpus entry's name in the trace.
TEST_F(DatCommands, CheckAgreesWithTheGamesLoaderOnEveryKindOfFile)
{
    const std::string path = folder / "問題.dat";
    for (const testing::CorpusFile& c : testing::QuestionFileCorpus()) {
        SCOPED_TRACE(c.name);
        WriteFile(path, c.bytes);

        // The game's verdict: its loader over the same bytes.
        testing::MemoryFiles files;
        // The bytes lie in memory under the same path as on disk, so a message that names the path
        // reads alike from the loader and from the tool.
        files.Add(path, c.bytes);
        testing::FakeFileDialog dialog;
        testing::FakeDialogs dialogs;
        testing::FakeProgram program;
        GameState state;
        QuestionTable table;
        // Loader, state and fakes are built anew for each corpus file. The message count tested
        // below would otherwise include boxes left from earlier files.
        QuestionLoader loader(state, table, dialog, files, dialogs, program);
        const QuestionLoader::Outcome outcome = loader.LoadPath(path);
        // Tests the corpus entry against the loader first: accepted maps to Loaded, else tampered
        // to Tampered, else Refused. From here on it is the loader's outcome that the command is
        // measured by.
        EXPECT_EQ(outcome, c.Accepted()   ? QuestionLoader::Outcome::Loaded
                           : c.Tampered() ? QuestionLoader::Outcome::Tampered
                                          : QuestionLoader::Outcome::Refused);
        // The report says which of the two check fields is wrong, sum or length, and so which of
        // them the command's messages have to mention.
        const QuestionFileReport report = ReadQuestionFile(*files.Open(path).file);

        const testing::ToolRun run = RunInProcess({"check", path});
        // Tampered and Refused share one exit status; they are told apart by the messages in the
        // switch below.
        EXPECT_EQ(run.status, outcome == QuestionLoader::Outcome::Loaded ? ExitAccepted : ExitRefused) << run.err;
        // Comparing two booleans tests both directions: the acceptance line must be there for a
        // loaded file and must be missing for the others.
        EXPECT_EQ(Contains(run.out, path + ": 受け付けます"), outcome == QuestionLoader::Outcome::Loaded) << run.out;

        switch (outcome) {
        case QuestionLoader::Outcome::Refused:
            // The reason in the game's own words, as its box shows it.
            ASSERT_EQ(dialogs.messages.size(), 1u);
            EXPECT_TRUE(Contains(run.err, dialogs.messages[0].text)) << run.err;
            break;
        case QuestionLoader::Outcome::Tampered:
            EXPECT_TRUE(Contains(run.out, "データが改造されている恐れがあります。正常なデータを使用して下さい。"));
            // A line about a check field has to quote both the value stored in the file and the
            // value found by counting: the point sum for field 0, the length in bytes for field 1.
            // This loop passes when no such line exists, so the two comparisons after it require
            // the lines exactly when the field is wrong.
            for (const std::string& line : Lines(run.err)) {
                if (Contains(line, FieldDescription(CheckRecord, 0))) {
                    EXPECT_FALSE(report.sumMatches);
                    EXPECT_TRUE(Contains(line, DisplayText(report.table(CheckRecord, 0)))) << line;
                    EXPECT_TRUE(Contains(line, std::to_string(report.pointSum))) << line;
                }
                if (Contains(line, FieldDescription(CheckRecord, 1))) {
                    EXPECT_FALSE(report.lengthMatches);
                    EXPECT_TRUE(Contains(line, DisplayText(report.table(CheckRecord, 1)))) << line;
                    EXPECT_TRUE(Contains(line, std::to_string(c.bytes.size()))) << line;
                }
            }
            EXPECT_EQ(Contains(run.err, FieldDescription(CheckRecord, 0)), !report.sumMatches) << run.err;
            EXPECT_EQ(Contains(run.err, FieldDescription(CheckRecord, 1)), !report.lengthMatches) << run.err;
            break;
        case QuestionLoader::Outcome::Loaded:
            EXPECT_EQ(Lines(run.err).size(), 0u) << run.err; // every level of this quiz is reachable
            break;
        case QuestionLoader::Outcome::Cancelled: ADD_FAILURE() << "a load of a path never cancels"; break;
        }
    }
}

TEST_F(DatCommands, CheckReportsTheTotalsAndWarnsAboutLevelsNoAnswerSheetReaches)
{
    // At most two points a question: forty at best.
    const std::string source = folder / "quiz.txt";
    const std::string quiz = folder / "quiz.dat";
    // Each of the twenty questions offers 0, 1 or 2 points, so totals run from 20 × 0 = 0 to 20 ×
    // 2 = 40, the two numbers the report must show.
    WriteFile(source, SourceText(UniformQuiz({"0", "1", "2"})));
    ASSERT_EQ(RunInProcess({"make", source, "-o", quiz}).status, ExitAccepted);

    const testing::ToolRun run = RunInProcess({"check", quiz});
    EXPECT_EQ(run.status, ExitAccepted); // the game still accepts it
    EXPECT_TRUE(Contains(run.out, "最低 0点、最高 40点")) << run.out;

    const auto warnings = Lines(run.err);
    ASSERT_EQ(warnings.size(), 6u) << run.err;
    for (int level = 0; level < LevelCount; ++level) {
        SCOPED_TRACE(level);
        // The brackets belong to the search: without them a title that is part of a longer title
        // would match that one's lines too.
        const std::string title = "「" + std::string(LevelTitleTable[static_cast<std::size_t>(level)]) + "」";
        int warned = 0;
        for (const std::string& warning : warnings)
            warned += Contains(warning, title) ? 1 : 0;
        // Counts instead of merely searching, so a level warned about twice fails as well as one
        // that is left out.
        EXPECT_EQ(warned, level >= 5 ? 1 : 0);
        // Stays false when no line of the report names the level, so a missing line fails like a
        // wrong one. The two phrases differ before their last characters and neither contains the
        // other, so a line with the wrong verdict cannot match.
        bool listed = false;
        for (const std::string& line : Lines(run.out))
            if (Contains(line, title))
                listed = Contains(line, level >= 5 ? "到達できません" : "到達できます");
        EXPECT_TRUE(listed) << run.out;
    }
}

TEST_F(DatCommands, CheckCountsTheSheetsOfEachLevelAndWarnsOfScoresThatShowAThresholdTheyMiss)
{
    // 0.1 and nine times 1.1 end a hair below 10, which shows as 10; with
    // the twentieth question's 0.5, a hair below 10.5.
    auto questions = UniformQuiz({"0", "0", "0"});
    // The three answers of a question carry the same points here, so the choice among them does
    // not change the total. Only the twentieth question does: of the 3^20 sheets, two thirds, 2 ×
    // 3^19 = 2324522934, pick a 0 there and one third, 3^19 = 1162261467, picks the 0.5. These are
    // the counts the report is tested for.
    questions[0].points = {"0.1", "0.1", "0.1"};
    for (std::size_t q = 1; q < 10; ++q)
        questions[q].points = {"1.1", "1.1", "1.1"};
    questions[19].points = {"0", "0", "0.5"};
    const std::string quiz = folder / "quiz.dat";
    WriteFile(quiz, QuizBytes(questions));

    const testing::ToolRun run = RunInProcess({"check", quiz});
    EXPECT_EQ(run.status, ExitAccepted);
    EXPECT_TRUE(Contains(run.out, "レベル0「小学生」: 到達できます（2324522934通り、合計点 10点（内部の値は"))
        << run.out;
    EXPECT_TRUE(Contains(
        run.out, "レベル1「中学生」: 到達できます（1162261467通り、合計点 10.5点（内部の値は10.499999999999998））"))
        << run.out;
    // The warning has to give the number of sheets, the total as displayed, and both levels: the
    // one the inner value earns and the one the displayed total suggests.
    EXPECT_TRUE(Contains(run.err, quiz + ": 警告: 2324522934通りの答え方で、合計点は10点と表示されますが、"
                                         "小数の足し算の丸めの誤差で実際には10点をわずかに下回っているため、"
                                         "「小学生」になります（表示どおりなら「中学生」）。"))
        << run.err;
}

// Shrinks every text holding "長" to 8 points and cuts every one holding
// "切"; the rest fit.
class MarkedTextsBoard : public BoardMeasureInterface {
public:
    // Logs the elements in the order they were asked for, which lets the test prove how many texts
    // were measured and for which place on the board.
    std::vector<BoardElement> asked;

    // The values come back out in the warnings: the first is the usual size in points, the second
    // the size the text ends up with, and the flag says that it is cut even so. {9.75, 8, false}
    // thus reads as shrunk from 9.75 to 8 points.
    BoardShowing Show(BoardElement element, std::string_view utf8) override
    {
        asked.push_back(element);
        // Contains takes a std::string, and a string_view does not convert to one by itself, hence
        // the copy.
        const std::string text(utf8);
        // Tested before the other mark, so a text holding both counts as cut.
        if (Contains(text, "切"))
            return {9, 7, true};
        if (Contains(text, "長"))
            return {9.75, 8, false};
        return {9, 9, false};
    }
};

TEST_F(DatCommands, CheckWarnsOfEveryTextTheBoardShrinksOrCuts)
{
    auto questions = UniformQuiz();
    // Indexes here start at 0 while the messages count from 1: questions[2] is reported as
    // question 3, and questions[6].answers[1] as answer 2 of question 7.
    questions[2].text = "長い問題";
    questions[6].answers[1] = "切れる答え";
    questions[19].answers[2] = "長い答え";
    const std::string quiz = folder / "quiz.dat";
    WriteFile(quiz, QuizBytes(questions));

    std::ostringstream out;
    std::ostringstream err;
    Console console{nullptr, out, err}; // check reads no standard input
    MarkedTextsBoard board;
    // Calls the command's function itself, since this is how the board is passed in. Texts that
    // shrink or are cut are warnings, so the status stays that of an accepted file.
    EXPECT_EQ(Check({quiz}, console, &board), ExitAccepted);

    // The question on the board and the answers on their buttons, for every
    // question in turn.
    ASSERT_EQ(board.asked.size(), 80u);
    // Twenty questions with one question text and three answers make the 80 measurements. Within a
    // question the order is the text at index 0, then the buttons from left to right at 1 to 3.
    EXPECT_EQ(board.asked[0], BoardElement::Question);
    EXPECT_EQ(board.asked[1], BoardElement::LeftButton);
    EXPECT_EQ(board.asked[3], BoardElement::RightButton);
    std::vector<std::string> warnings;
    // Picks out the board's warnings by the word for points of type size, so that warnings of
    // another kind would not upset the count or the indexes below.
    for (const std::string& line : Lines(err.str()))
        if (Contains(line, "ポイント"))
            warnings.push_back(line);
    ASSERT_EQ(warnings.size(), 3u) << err.str();
    EXPECT_TRUE(Contains(warnings[0],
                         quiz + ": 警告: 3問目の問題文は、盤面に収まらないため、文字を9.75ポイントから8ポイントに"))
        << warnings[0];
    EXPECT_TRUE(Contains(warnings[1], "7問目の答え2は、ボタンに収まらず、いちばん小さい7ポイントにしても") &&
                Contains(warnings[1], "「…」"))
        << warnings[1];
    EXPECT_TRUE(Contains(warnings[2], "20問目の答え3は、ボタンに収まらないため")) << warnings[2];
}

// The statuses rank from accepted over refused to failed, and the worst one wins wherever its file
// stands in the list: a refused file before a good one still counts, and a missing file still
// outweighs the tampered one after it.
TEST_F(DatCommands, CheckEndsWithTheWorstStatusOfItsFiles)
{
    const std::string good = folder / "good.dat";
    const std::string tampered = folder / "tampered.dat";
    WriteFile(good, QuizBytes());
    // Two bytes more at the end leave the questions readable, but the length in the check record
    // no longer fits. That makes a tampered file, not an unreadable one.
    WriteFile(tampered, QuizBytes() + "\r\n");
    EXPECT_EQ(RunInProcess({"check", good, good}).status, ExitAccepted);
    EXPECT_EQ(RunInProcess({"check", tampered, good}).status, ExitRefused);
    const testing::ToolRun run = RunInProcess({"check", good, folder / "missing.dat", tampered});
    EXPECT_EQ(run.status, ExitFailed);
    // The files after the missing one are still checked.
    EXPECT_TRUE(Contains(run.out, tampered + ": 受け付けません"));
    // Builds the same error that a missing file gives, so the expected words come from the tool's
    // own message function and are not copied here.
    OpenError missing{OpenFailure::NotFound, {}};
    EXPECT_TRUE(Contains(run.err, OpenErrorMessage(missing, folder / "missing.dat")));
}

TEST_F(DatCommands, MakeWritesTheFileAndNothingElse)
{
    const std::string source = folder / "quiz.txt";
    WriteFile(source, SourceText(UniformQuiz()));
    const testing::ToolRun run = RunInProcess({"make", source, "-o", folder / "quiz.dat"});
    EXPECT_EQ(run.status, ExitAccepted) << run.err;
    // Compares the whole listing, so a temporary file left beside the output would fail the test
    // too.
    EXPECT_EQ(folder.Names(), (std::vector<std::string>{"quiz.dat", "quiz.txt"}));
    EXPECT_TRUE(ReadQuestionBytes(ReadFile(folder / "quiz.dat")).Accepted());

    // From standard input, the same bytes.
    const testing::ToolRun piped = RunInProcess({"make", "-", "-o", folder / "piped.dat"}, SourceText(UniformQuiz()));
    EXPECT_EQ(piped.status, ExitAccepted) << piped.err;
    // Equal bytes also show that nothing of the source's name or of how it arrived gets into the
    // question file.
    EXPECT_EQ(ReadFile(folder / "piped.dat"), ReadFile(folder / "quiz.dat"));
}

// Texts that look like markup are texts: made, checked and dumped as they
// stand. A source handed to check is told as one.
TEST_F(DatCommands, MarkupIsTextAndASourceIsToldAsOne)
{
    auto quiz = UniformQuiz();
    const std::string texts[] = {"<img src=/dev/zero>", "<b>x</b>", "&lt;", "<a href=file:%2Fdev%2Fzero>x</a>"};
    // Shifts the four texts by one place per question: the first question has text 0 with answers
    // 1, 2 and 3, the second has text 1 with answers 2, 3 and 0. Over the twenty questions each
    // text stands in each of the four columns.
    for (std::size_t n = 0; n < quiz.size(); ++n) {
        quiz[n].text = texts[n % 4];
        quiz[n].answers = {texts[(n + 1) % 4], texts[(n + 2) % 4], texts[(n + 3) % 4]};
    }
    const std::string source = folder / "markup.txt";
    WriteFile(source, SourceText(quiz));
    const testing::ToolRun made = RunInProcess({"make", source, "-o", folder / "markup.dat"});
    EXPECT_EQ(made.status, ExitAccepted) << made.err;
    const testing::ToolRun checked = RunInProcess({"check", folder / "markup.dat"});
    EXPECT_EQ(checked.status, ExitAccepted) << checked.err;
    const testing::ToolRun dumped = RunInProcess({"dump", folder / "markup.dat"});
    EXPECT_EQ(dumped.status, ExitAccepted);
    // The source's lines must come back unchanged and in one piece; the test leaves the dump free
    // to hold other lines around them.
    EXPECT_TRUE(Contains(dumped.out, SourceText(quiz))) << dumped.out;

    // A source handed to check is read as make reads it; one named as a
    // question file is told as a source.
    const std::string dumpedSource = folder / "dumped.txt";
    WriteFile(dumpedSource, dumped.out);
    const testing::ToolRun read = RunInProcess({"check", dumpedSource});
    EXPECT_EQ(read.status, ExitAccepted) << read.err;
    EXPECT_TRUE(Contains(read.out, "ソースとして読みました（文字コード UTF-8、タブ区切り）。make はこのソースから"))
        << read.out;
    // The same bytes as in dumped.txt under a question file's name. Here the name decides how
    // check reads them, so this copy is refused with a hint, while the other was accepted as a
    // source.
    WriteFile(folder / "dumped.dat", dumped.out);
    const testing::ToolRun told = RunInProcess({"check", folder / "dumped.dat"});
    EXPECT_EQ(told.status, ExitRefused);
    EXPECT_TRUE(Contains(told.err, "UTF-8で書いたクイズのソースのようです")) << told.err;
}

TEST_F(DatCommands, MakeRefusesASourceWithoutTouchingTheOutput)
{
    auto quiz = UniformQuiz();
    quiz[2].points[1] = "三";
    const std::string source = folder / "quiz.txt";
    WriteFile(source, SourceText(quiz));
    // Old contents that are no quiz at all: if make opened or emptied its output before judging
    // the source, they would be gone.
    WriteFile(folder / "old.dat", "old");

    // The two runs cover both states of the output. A name that does not exist yet must not come
    // into being, and an existing file must keep its bytes.
    const testing::ToolRun fresh = RunInProcess({"make", source, "-o", folder / "new.dat"});
    EXPECT_EQ(fresh.status, ExitRefused);
    EXPECT_TRUE(Contains(fresh.err, source + ":3:"));
    const testing::ToolRun over = RunInProcess({"make", source, "-o", folder / "old.dat"});
    EXPECT_EQ(over.status, ExitRefused);
    EXPECT_EQ(ReadFile(folder / "old.dat"), "old");
    EXPECT_EQ(folder.Names(), (std::vector<std::string>{"old.dat", "quiz.txt"}));
}

// A source in code page 932, as Notepad saves "ANSI" text, and one whose
// bytes fit no encoding: check reads each as make does, naming the encoding
// it took; make refuses the second, saying where and what was tried.
TEST_F(DatCommands, CheckAndMakeReadASourceInTheEncodingItWasSavedIn)
{
    auto quiz = UniformQuiz();
    quiz[2].points[1] = "三";
    const std::string ansi = folder / "ansi.txt";
    WriteFile(ansi, Sjis(SourceText(quiz)));
    const testing::ToolRun checked = RunInProcess({"check", ansi});
    EXPECT_EQ(checked.status, ExitRefused);
    EXPECT_EQ(checked.out, ansi + ": ソースとして読みました（文字コード コードページ932（Shift_JIS）、タブ区切り）。"
                                  "make はこのソースを受け付けません。\n");
    EXPECT_TRUE(Contains(checked.err, ansi + ":3:19: 3問目の答え2の点数「三」")) << checked.err;

    const std::string broken = folder / "broken.csv";
    WriteFile(broken, "# q\n\x8C\xF6\xFF,x\n");
    const testing::ToolRun made = RunInProcess({"make", broken, "-o", folder / "broken.dat"});
    EXPECT_EQ(made.status, ExitRefused);
    EXPECT_TRUE(
        Contains(made.err, broken + ":2:1: 2行1列（5バイト目）の\\x8Cは、UTF-8として読めません。"
                                    "コードページ932（Shift_JIS）としても、2行2列（7バイト目）の\\xFFが読めません。"))
        << made.err;
    EXPECT_FALSE(std::filesystem::exists(testing::PathOf(folder / "broken.dat")));
    const testing::ToolRun told = RunInProcess({"check", broken});
    EXPECT_EQ(told.status, ExitRefused);
    EXPECT_EQ(told.out, broken + ": 文字コードが分からないソースです。make は受け付けません。\n");
}

TEST_F(DatCommands, MakeNeverWritesOverItsSource)
{
    const std::string source = folder / "quiz.txt";
    const std::string text = SourceText(UniformQuiz());
    WriteFile(source, text);
    std::filesystem::create_hard_link(testing::PathOf(source), folder.path() / "hard.dat");
    // Different spellings and names of one and the same file. Comparing path strings would catch
    // the first only; the path through "." and the hard link show that the file itself has to be
    // compared.
    std::vector<std::string> outputs = {source, (folder.path() / "." / "quiz.txt").string(), folder / "hard.dat"};
#ifndef _WIN32
    // Windows gives few accounts the right to make a symbolic link, and wine
    // makes none: POSIX only.
    std::filesystem::create_symlink(source, folder / "soft.dat");
    outputs.push_back(folder / "soft.dat");
#endif

    for (const std::string& output : outputs) {
        SCOPED_TRACE(output);
        const testing::ToolRun run = RunInProcess({"make", source, "-o", output});
        // Failed, not refused: the quiz in the source is good, and it is the request that cannot
        // be carried out.
        EXPECT_EQ(run.status, ExitFailed);
        EXPECT_TRUE(Contains(run.err, "ソース")) << run.err;
        // Read back after each output, since writing through a link would change the source
        // without changing any name in the folder.
        EXPECT_EQ(ReadFile(source), text);
    }
#ifdef _WIN32
    EXPECT_EQ(folder.Names(), (std::vector<std::string>{"hard.dat", "quiz.txt"}));
#else
    EXPECT_EQ(folder.Names(), (std::vector<std::string>{"hard.dat", "quiz.txt", "soft.dat"}));
#endif
}

TEST_F(DatCommands, MakeFailsCleanlyWhenItCannotReadOrWrite)
{
    const std::string source = folder / "quiz.txt";
    WriteFile(source, SourceText(UniformQuiz()));
    std::filesystem::create_directory(folder / "folder.dat");
    const struct {
        const char* name;
        std::string source;
        std::string output;
    } cases[] = {
        {"a missing source", folder / "missing.txt", folder / "quiz.dat"},
        {"a folder as the source", folder.path().string(), folder / "quiz.dat"},
        {"a missing output folder", source, folder / "no/such/quiz.dat"},
        {"a folder as the output", source, folder / "folder.dat"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const testing::ToolRun run = RunInProcess({"make", c.source, "-o", c.output});
        EXPECT_EQ(run.status, ExitFailed);
        EXPECT_FALSE(run.err.empty());
        // The cases share one folder, and its listing must be the same after each of them. A
        // partial or temporary file left by one case would therefore show at once.
        EXPECT_EQ(folder.Names(), (std::vector<std::string>{"folder.dat", "quiz.txt"}));
    }
}

TEST_F(DatCommands, MakeKeepsThePermissionsOfTheFileItReplaces)
{
#ifdef _WIN32
    GTEST_SKIP() << "POSIX only: a Windows file has no mode (FileReplacerTest holds the writer to what Windows keeps)";
#else
    const std::string source = folder / "quiz.txt";
    const std::string output = folder / "quiz.dat";
    WriteFile(source, SourceText(UniformQuiz()));
    // The file to be replaced gets a mode of its own, 0640, next. A newly created file would have
    // 0644 under the common umask of 022, so the mode found afterwards tells whether it was
    // carried over.
    WriteFile(output, "old");
    ::chmod(output.c_str(), 0640);
    ASSERT_EQ(RunInProcess({"make", source, "-o", output}).status, ExitAccepted);
    struct stat status {};
    ASSERT_EQ(::stat(output.c_str(), &status), 0);
    // The mask keeps the permission bits with setuid, setgid and sticky, and drops the file type
    // that st_mode holds as well.
    EXPECT_EQ(status.st_mode & 07777, 0640u);
    // Without this the test would also pass if make had left the old file alone.
    EXPECT_NE(ReadFile(output), "old");
#endif
}

TEST_F(DatCommands, DumpWritesTheSourceOfAnyReadableQuiz)
{
    const std::string good = folder / "good.dat";
    WriteFile(good, QuizBytes());
    const testing::ToolRun run = RunInProcess({"dump", good});
    EXPECT_EQ(run.status, ExitAccepted);
    EXPECT_EQ(run.out, DumpSource(ReadQuestionBytes(QuizBytes()).table).text);

    // A wrong check record is explained, and the dump makes a good file.
    const std::string tampered = folder / "tampered.dat";
    WriteFile(tampered, QuizBytes() + "\r\n");
    const testing::ToolRun repaired = RunInProcess({"dump", tampered});
    // The status speaks of the quiz, not of the dump: the source is written out in full, yet the
    // command ends as refused because the game would not take the file.
    EXPECT_EQ(repaired.status, ExitRefused);
    EXPECT_TRUE(Contains(repaired.err, "データが改造されている恐れがあります。正常なデータを使用して下さい。"));
    // Takes the dump the whole way round: parsed as a source and turned into bytes again, it gets
    // a check record that fits, and the result is accepted.
    const ParsedSource parsed = ParseSource(repaired.out);
    ASSERT_TRUE(parsed.Ok());
    EXPECT_TRUE(ReadQuestionBytes(QuestionFileBytes(parsed.table).value()).Accepted());

    const std::string broken = folder / "broken.dat";
    WriteFile(broken, testing::CorpusFileNamed("a point that is a word").bytes);
    const testing::ToolRun unreadable = RunInProcess({"dump", broken});
    EXPECT_EQ(unreadable.status, ExitRefused);
    // With standard output sent to a file, half a source must not end up there, so an unreadable
    // quiz prints nothing but the message.
    EXPECT_EQ(unreadable.out, "");
    EXPECT_TRUE(Contains(unreadable.err, ProblemMessage(ReadQuestionBytes(ReadFile(broken)), broken)));

    EXPECT_EQ(RunInProcess({"dump", folder / "missing.dat"}).status, ExitFailed);
}

// With -o the source goes to a file, as the bytes stand whatever a console
// would do to them, and never over the question file it comes from; a
// file that is not accepted is written out all the same, as on standard
// output.
TEST_F(DatCommands, DumpWritesTheSourceToAFileOfItsOwn)
{
    const std::string tampered = folder / "判断.dat";
    WriteFile(tampered, QuizBytes() + "\r\n");
    const std::string written = folder / "ソース.txt";
    WriteFile(written, "old");
    const testing::ToolRun toFile = RunInProcess({"dump", tampered, "-o", written});
    EXPECT_EQ(toFile.status, ExitRefused);
    EXPECT_EQ(toFile.out, "");
    // Standard output serves as the model: the file must hold the same bytes, and nothing of its
    // old contents.
    EXPECT_EQ(ReadFile(written), RunInProcess({"dump", tampered}).out);

    // Source and output are one file here. The dump would replace the quiz it was read from, so
    // the command fails before writing, and the bytes are compared below.
    const testing::ToolRun itself = RunInProcess({"dump", tampered, "-o", tampered});
    EXPECT_EQ(itself.status, ExitFailed);
    EXPECT_TRUE(Contains(itself.err, "に書き込めません。書き出す問題ファイルと同じファイルなので、上書きしません。"))
        << itself.err;
    EXPECT_EQ(ReadFile(tampered), QuizBytes() + "\r\n");

    // Refused before anything is written: an unreadable quiz leaves the
    // old file as it was.
    const std::string broken = folder / "broken.dat";
    WriteFile(broken, testing::CorpusFileNamed("a point that is a word").bytes);
    EXPECT_EQ(RunInProcess({"dump", broken, "-o", written}).status, ExitRefused);
    EXPECT_EQ(ReadFile(written), RunInProcess({"dump", tampered}).out);
    EXPECT_EQ(RunInProcess({"dump", folder / "missing.dat", "-o", folder / "new.txt"}).status, ExitFailed);
    // The listing also proves that new.txt was not created by the run whose question file is
    // missing.
    EXPECT_EQ(folder.Names(), (std::vector<std::string>{"broken.dat", "ソース.txt", "判断.dat"}));
}

// A hostile file's bytes, and its name, reach the terminal escaped: what
// would set the terminal's title shows as \x1B]0;...\x07 instead.
TEST_F(DatCommands, CheckAndDumpShowNoRawControlCharacters)
{
    const std::string title = "\x1B]0;TITLE\x07";
    const std::string shownTitle = "\\x1B]0;TITLE\\x07";
#ifdef _WIN32
    // A Windows name cannot hold a control character: the cases of hostile
    // names are POSIX only, the hostile bytes are tested on both.
    const std::string named = folder / "name.dat";
#else
    const std::string named = folder / ("name" + title + ".dat");
#endif
    // Puts one field into a set of ordinary records and ends them with a check record line made
    // from the length of the records before it. The field goes in as given: the case with a text
    // brings its own quotes, the case with a point has none.
    const auto withText = [&](int record, int column, const std::string& field) {
        std::string records = FieldsFile({{record, column, field}}, 140);
        return records + CheckRecordLine(records.size(), "160");
    };
    const struct {
        const char* name;
        std::vector<std::string> command;
        std::string bytes;
        int status;
        std::string said; // in the messages, escaped
    } cases[] = {
        {"check, a point that is an escape sequence",
         {"check"},
         withText(3, 4, title),
         ExitRefused,
         "が数値ではありません：「" + shownTitle + "」"},
#ifndef _WIN32
        {"check, a hostile name", {"check"}, QuizBytes(), ExitAccepted, "name" + shownTitle + ".dat: 受け付けます"},
#endif
        {"dump, a text with an escape sequence",
         {"dump"},
         withText(5, 1, "\"" + title + "\""),
         ExitRefused,
         "5問目の答え1に制御文字（\\x1B）があり、ソースに書けません"},
#ifndef _WIN32
        {"dump, a hostile name of a tampered file",
         {"dump"},
         QuizBytes() + " ",
         ExitRefused,
         "name" + shownTitle + ".dat: ゲームはこのファイルを受け付けず"},
#endif
        // make quotes a source's bad point back, escaped the same way.
        {"make, a point that is an escape sequence",
         {"make"},
         "問題\t答え1\t答え2\t答え3\t" + title + "\t0\t0\n" + SourceText(UniformQuiz()),
         ExitRefused,
         ".dat:1:16: 1問目の答え1の点数「" + shownTitle + "」は数値ではありません"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        WriteFile(named, c.bytes);
        std::vector<std::string> arguments = c.command;
        arguments.push_back(named);
        // make needs an output besides its source. The file under test is its source here,
        // although the name ends in .dat, which is why the expected position follows ".dat:". The
        // point stands at column 16, after 2 + 3 × 3 = 11 characters and four tabs.
        if (c.command.front() == "make")
            arguments.insert(arguments.end(), {"-o", folder / "made.dat"});
        const testing::ToolRun run = RunInProcess(arguments);
        EXPECT_EQ(run.status, c.status) << run.err;
        // Searches both streams together, since an acceptance is printed on standard output and
        // the reasons for a refusal on standard error.
        EXPECT_TRUE(Contains(run.out + run.err, c.said)) << run.out << run.err;
        // Looks at each byte of both streams; newline and tab are the control characters allowed.
        // The cast to unsigned char matters: where char is signed, the bytes of Japanese UTF-8
        // text are negative and would fail the comparison with 0x20.
        for (const std::string& text : {run.out, run.err})
            for (const char byte : text)
                EXPECT_TRUE(static_cast<unsigned char>(byte) >= 0x20 || byte == '\n' || byte == '\t')
                    << "raw control character " << static_cast<int>(byte);
    }
}

// A source larger than any quiz is refused before it is read whole, by its
// length where it has one, else as it arrives.
TEST_F(DatCommands, MakeRefusesASourceLargerThanAnyQuiz)
{
    const std::string sparse = folder / "huge.txt";
    WriteFile(sparse, SourceText(UniformQuiz()));
    // The shift is done in 64 bits, as 1 << 40 does not fit an int. The quiz at the start of the
    // file is valid, so it is the length alone that gets the source refused.
    ASSERT_TRUE(testing::GrowSparse(sparse, std::uint64_t{1} << 40)); // a terabyte, of no real bytes
    const testing::ToolRun byLength = RunInProcess({"make", sparse, "-o", folder / "quiz.dat"});
    EXPECT_EQ(byLength.status, ExitRefused);
    EXPECT_TRUE(Contains(byLength.err, "が大きすぎます（16777216バイトまでです）")) << byLength.err;

    // Through a stream without a length: the reader stops at the limit
    // while the writer would go on.
    int stream[2];
#ifdef _WIN32
    // Binary mode keeps the C runtime from translating line ends, so the bytes sent are the bytes
    // that arrive.
    ASSERT_EQ(::_pipe(stream, 1 << 16, _O_BINARY), 0);
    std::FILE* input = ::_fdopen(stream[0], "rb");
    const auto send = [](int fd, const std::string& block) { return ::_write(fd, block.data(), block.size()); };
    const auto close = ::_close;
#else
    // A socket pair rather than a pipe, because send() takes MSG_NOSIGNAL: once the reader has
    // gone, it returns an error, where a write to a broken pipe would raise SIGPIPE and by default
    // end the test process.
    ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, stream), 0);
    std::FILE* input = ::fdopen(stream[0], "r");
    const auto send = [](int fd, const std::string& block) {
        return ::send(fd, block.data(), block.size(), MSG_NOSIGNAL);
    };
    const auto close = ::close;
#endif
    ASSERT_NE(input, nullptr);
    // The writer needs a thread of its own. The stream buffers far less than is sent, so writing
    // it all before the command reads would block forever.
    std::thread writer([fd = stream[1], send, close] {
        const std::string block(1 << 16, '#');
        // Stops a little past twice the limit. A reader that missed the limit would then reach the
        // end of the stream, and the test would fail instead of hanging.
        for (std::size_t sent = 0; sent <= 2 * MaxSourceBytes; sent += block.size())
            if (send(fd, block) <= 0)
                break; // the reader gave up
        close(fd);
    });
    const testing::ToolRun piped = testing::RunInProcessFrom({"make", "-", "-o", folder / "quiz.dat"}, input);
    // Closed before the join, in that order: the writer may be blocked in a full stream that
    // nobody reads any more, and closing the reading end makes its send fail so that the thread
    // can end. Joining first could wait forever.
    std::fclose(input);
    writer.join();
    EXPECT_EQ(piped.status, ExitRefused);
    EXPECT_TRUE(Contains(piped.err, "ソース（標準入力）が大きすぎます")) << piped.err;
    // Neither run may leave a quiz.dat, not even an empty one.
    EXPECT_EQ(folder.Names(), std::vector<std::string>{"huge.txt"});
}

// A running game holds its question file; make does not write over it.
TEST_F(DatCommands, MakeLeavesAQuestionFileInPlayAlone)
{
    const std::string source = folder / "quiz.txt";
    WriteFile(source, SourceText(UniformQuiz()));
    const std::string inPlay = folder / "quiz.dat";
    WriteFile(inPlay, QuizBytes());
    // Stands for the running game and keeps the file open until the end of the test. The assertion
    // after it matters, because make would be free to replace a file that is not held.
    testing::SecondGame game(inPlay);
    ASSERT_TRUE(game.Holding());
    const testing::ToolRun run = RunInProcess({"make", source, "-o", inPlay});
    EXPECT_EQ(run.status, ExitFailed);
    EXPECT_TRUE(Contains(run.err, "ほかのプログラム（起動中のゲームなど）が開いているファイルなので、上書きしません。別"
                                  "の名前を指定するか、そのプログラムを終えてから実行し直して下さい。"))
        << run.err;
    EXPECT_EQ(ReadFile(inPlay), QuizBytes());
    EXPECT_EQ(folder.Names(), (std::vector<std::string>{"quiz.dat", "quiz.txt"}));
}

// Another user's link in a sticky folder that anyone may write to, leading
// to a file of this user's, with the kernel's fs.protected_symlinks on:
// make refuses, as the kernel's open() would, and the file stays as it was;
// so does another user's file there under fs.protected_regular.
TEST_F(DatCommands, MakeGoesNowhereTheKernelWouldNotOpen)
{
#ifdef _WIN32
    GTEST_SKIP() << "POSIX only: the kernel's rules for sticky folders, which Windows has no counterpart of";
#else
    if (::geteuid() != 0)
        GTEST_SKIP() << "only root can make another user's names and set the kernel's protections";
    testing::StickyFolderSettings settings;
    // Set returns an empty text when the kernel took both settings, else the reason it could not,
    // which becomes the reason for skipping: without the protections there is nothing to test.
    if (const std::string why = settings.Set(1, 1); !why.empty())
        GTEST_SKIP() << why;
    const std::string source = folder / "quiz.txt";
    WriteFile(source, SourceText(UniformQuiz()));
    const std::string notes = folder / "notes.txt";
    WriteFile(notes, "notes\n");
    // Others must be able to pass through this folder, or the other user could not reach the
    // shared one inside it.
    ASSERT_EQ(::chmod(folder.path().c_str(), 0755), 0);
    const std::string shared = folder / "shared";
    ASSERT_EQ(::mkdir(shared.c_str(), 0755), 0);
    // The mode given to mkdir is reduced by the umask, while chmod sets it as written: writable by
    // everyone, with the sticky bit.
    ASSERT_EQ(::chmod(shared.c_str(), 01777), 0);
    const std::string link = shared + "/quiz.dat";
    const std::string theirs = shared + "/theirs.dat";
    // Done as the other user, so that the file and the link belong to that user; the kernel's
    // rules go by the owner and apply to root as well. The result is true only if the link could
    // be made.
    ASSERT_TRUE(testing::AsUser(testing::Stranger, [&] {
        WriteFile(theirs, "theirs\n");
        return ::symlink(notes.c_str(), link.c_str()) == 0;
    }));

    const testing::ToolRun linked = RunInProcess({"make", source, "-o", link});
    EXPECT_EQ(linked.status, ExitFailed);
    EXPECT_TRUE(Contains(linked.err, "出力先「" + link + "」に書き込めません。ほかのユーザーも書き込めるフォルダ"))
        << linked.err;
    EXPECT_TRUE(Contains(linked.err, "（fs.protected_symlinks）でたどれないので、書き込みません。")) << linked.err;
    // This is the link's target, outside the shared folder. Unchanged contents prove that nothing
    // was written through the link.
    EXPECT_EQ(ReadFile(notes), "notes\n");

    const testing::ToolRun replaced = RunInProcess({"make", source, "-o", theirs});
    EXPECT_EQ(replaced.status, ExitFailed);
    EXPECT_TRUE(Contains(replaced.err, "（fs.protected_regular）で書き込めないので、上書きしません。")) << replaced.err;
    EXPECT_EQ(ReadFile(theirs), "theirs\n");
    // Lists the shared folder itself, where a temporary file would have been left. The order of
    // directory_iterator is unspecified, hence the sorting before the comparison.
    std::vector<std::string> left;
    for (const auto& entry : std::filesystem::directory_iterator(shared))
        left.push_back(entry.path().filename().string());
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, (std::vector<std::string>{"quiz.dat", "theirs.dat"}));
#endif
}

// Names unzipped from an archive made on Windows: listed in their UTF-8
// form, renamed with --apply, a taken name never overwritten.
TEST_F(DatCommands, NamesGivesCodePage932NamesTheirUtf8Form)
{
#ifdef _WIN32
    GTEST_SKIP() << "POSIX only: a Windows name is UTF-16 and can hold no code page 932 bytes; there names says so "
                    "(NamesSaysNamesAreUnicodeOnWindows)";
#else
    const std::string quiz = Sjis("問題") + ".dat"; // 96E2 91E8
    const std::string kana = Sjis("ｸｲｽﾞ") + ".dat"; // half-width kana
    // Decodes to a name that another file in the folder already has in UTF-8, so it cannot be
    // given its new name.
    const std::string taken = Sjis("公平") + ".dat";
    const std::string broken = "\x81.dat"; // a lead byte alone
    // Each file holds its own original name as its contents, so after the renaming the contents
    // tell which file ended up under which name.
    for (const std::string& name : {quiz, kana, taken, broken, std::string("普通.dat"), std::string("公平.dat")})
        WriteFile(folder / name, name);
    const auto names = [&] { return folder.Names(); };
    const auto before = names();

    const testing::ToolRun listed = RunInProcess({"names", folder.path().string()});
    EXPECT_EQ(listed.status, ExitRefused); // one name taken, one unreadable
    // Compared whole: the two names that can be changed, in byte order, \x96 before \xB8. The
    // names that are UTF-8 already are not listed.
    EXPECT_EQ(listed.out, "「\\x96\\xE2\\x91\\xE8.dat」 → 「問題.dat」\n"
                          "「\\xB8\\xB2\\xBD\\xDE.dat」 → 「ｸｲｽﾞ.dat」\n");
    EXPECT_TRUE(Contains(listed.err, "「\\x8C\\xF6\\x95\\xBD.dat」 → 「公平.dat」: 新しい名前がすでにあるため"))
        << listed.err;
    EXPECT_TRUE(Contains(listed.err, "「\\x81.dat」は、UTF-8 としてもコードページ932としても読めない名前です"))
        << listed.err;
    // Without --apply the command only tells what it would do, and the folder stays as it was.
    EXPECT_EQ(names(), before);

    const testing::ToolRun applied = RunInProcess({"names", "--apply", folder.path().string()});
    EXPECT_EQ(applied.status, ExitRefused);
    EXPECT_TRUE(Contains(applied.out, "→ 「問題.dat」: 名前を変えました。")) << applied.out;
    EXPECT_EQ(ReadFile(folder / "問題.dat"), quiz);
    EXPECT_EQ(ReadFile(folder / "ｸｲｽﾞ.dat"), kana);
    EXPECT_EQ(ReadFile(folder / "公平.dat"), "公平.dat"); // not overwritten
    EXPECT_EQ(ReadFile(folder / taken), taken);
    // The unreadable name and the one whose new name is taken stay as they are. The list is sorted
    // before the comparison because Names gives its names in that order.
    auto after = std::vector<std::string>{broken, taken, "ｸｲｽﾞ.dat", "公平.dat", "問題.dat", "普通.dat"};
    std::sort(after.begin(), after.end());
    EXPECT_EQ(names(), after);

    EXPECT_EQ(RunInProcess({"names", folder / "none"}).status, ExitFailed);
#endif
}

// Two names that decode to one new name: the listing tells beforehand that
// only the first in byte order takes it, and --apply does just that, in
// the same words.
TEST_F(DatCommands, NamesTellsBeforehandOfTwoNamesThatDecodeAlike)
{
#ifdef _WIN32
    GTEST_SKIP() << "POSIX only: a Windows name is UTF-16 and can hold no code page 932 bytes";
#else
    const std::string first = "\x81\xE0.dat";  // ≒ in the code page's own row
    const std::string second = "\x87\x90.dat"; // ≒ again, among the special characters of row 13
    WriteFile(folder / first, first);
    WriteFile(folder / second, second);
    // Kept in one variable because both runs must print it unchanged: the listing as a forecast,
    // --apply as the result.
    const std::string clash = "ordavia-dat: 「\\x87\\x90.dat」 → 「≒.dat」: 「\\x81\\xE0.dat」も同じ新しい名前になり、"
                              "そちらの名前を変えるため、この名前は変えません。\n";

    const testing::ToolRun listed = RunInProcess({"names", folder.path().string()});
    EXPECT_EQ(listed.status, ExitRefused);
    EXPECT_EQ(listed.out, "「\\x81\\xE0.dat」 → 「≒.dat」\n");
    EXPECT_EQ(listed.err, clash);

    const testing::ToolRun applied = RunInProcess({"names", "--apply", folder.path().string()});
    EXPECT_EQ(applied.status, ExitRefused);
    EXPECT_EQ(applied.out, "「\\x81\\xE0.dat」 → 「≒.dat」: 名前を変えました。\n");
    EXPECT_EQ(applied.err, clash);
    // Contents equal to the old name show that it was the first file that moved and that the
    // second did not overwrite it afterwards.
    EXPECT_EQ(ReadFile(folder / "≒.dat"), first);
    EXPECT_EQ(ReadFile(folder / second), second);
    EXPECT_EQ(folder.Names(), (std::vector<std::string>{second, "≒.dat"}));
#endif
}

#ifdef _WIN32
// Windows keeps every name as UTF-16: there is nothing for names to do,
// and it says so, whatever the folder holds.
TEST_F(DatCommands, NamesSaysNamesAreUnicodeOnWindows)
{
    WriteFile(folder / "問題.dat", "q");
    // The last case names a folder that does not exist, and the answer is still the same:
    // accepted, with the one notice and no error.
    for (const std::vector<std::string>& arguments :
         {std::vector<std::string>{"names", folder.path().string()},
          std::vector<std::string>{"names", "--apply", folder.path().string()},
          std::vector<std::string>{"names", folder / "none"}}) {
        const testing::ToolRun run = RunInProcess(arguments);
        EXPECT_EQ(run.status, ExitAccepted);
        EXPECT_EQ(run.out,
                  "ordavia-dat: Windows のファイル名はもともと Unicode なので、コードページ932のまま残った名前は"
                  "ありません。名前は何も変えません。\n");
        EXPECT_EQ(run.err, "");
    }
    EXPECT_EQ(folder.Names(), std::vector<std::string>{"問題.dat"});
}
#endif

// The code as the player reads it, each control character as its picture,
// which no code holds; a backslash is a backslash.
TEST(CodeCommand, PrintsTheGamesCodeWithControlCharactersAsPictures)
{
    // Part one is the first character's code, then the characters of the
    // score less 32 and of the score.
    const struct {
        // Traced for the first case: "T" has code 84; a score of 52 gives character 52 − 32 = 20,
        // the control character \x14, and then character 52, which is "4". For 漢字 the first
        // character is 0x8ABF in code page 932, which as a signed 16-bit number is −30017.
        const char* name;
        // Scores below 32 or above 126 reach the odd characters. For −5 the two values are −37 and
        // −5, which as bytes are 219, the half-width ﾛ, and 251, which is no character alone and
        // shows as a question mark.
        const char* score;
        std::string shown;
        // The code itself, with control characters as they are. In the table a literal is split
        // after \x14 since a "4" right behind it would be read as part of the escape, and the case
        // with a NUL gives its length of 4 because a C string would end there.
        std::string raw;
    } cases[] = {
        {"Tanuki", "52", "84␔4",
         "84\x14"
         "4"},
        {"T", "42", "84␊*", "84\n*"},
        {"Tester", "91.5", "84<\\", "84<\\"},
        {"T", "124", "84\\|", "84\\|"},
        {"T", "32", "84␀ ", std::string("84\0 ", 4)},
        {"T", "159", "84␡？", "84\x7F？"},
        // Halves round to the even neighbour: 20.5 and 52.5 down, 21.5 and 53.5 up.
        {"T", "52.5", "84␔4",
         "84\x14"
         "4"},
        {"T", "53.5", "84␖6",
         "84\x16"
         "6"},
        // A byte of half-width katakana, and one with no character at all.
        {"a", "-5", "97ﾛ？", "97ﾛ？"},
        {"漢字", "100", "-30017Dd", "-30017Dd"},
        {"ｱ", "100", "177Dd", "177Dd"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " " + c.score);
        const testing::ToolRun shown = RunInProcess({"code", c.name, c.score});
        EXPECT_EQ(shown.status, ExitAccepted) << shown.err;
        EXPECT_EQ(shown.out, c.shown + "\n");
        const testing::ToolRun raw = RunInProcess({"code", "--raw", c.name, c.score});
        EXPECT_EQ(raw.status, ExitAccepted);
        // No newline is added with --raw. One could not be told from a newline that belongs to the
        // code, as for the score 42, whose first character is 42 − 32 = 10.
        EXPECT_EQ(raw.out, c.raw);
    }
}

TEST(CodeCommand, RefusesNamesTheGameCannotTakeAndScoresThatAreNotNumbers)
{
    // Two kinds of refusal. An empty name, or one with a character outside code page 932, can be
    // read but is not possible in the game: refused. A score that is no number, or a name whose
    // bytes are not UTF-8, cannot be used as an argument at all: failed.
    EXPECT_EQ(RunInProcess({"code", "", "50"}).status, ExitRefused);
    EXPECT_EQ(RunInProcess({"code", "é", "50"}).status, ExitRefused);
    EXPECT_EQ(RunInProcess({"code", "T", "五十"}).status, ExitFailed);
    EXPECT_EQ(RunInProcess({"code", "\xFF", "50"}).status, ExitFailed);
}

TEST(CommandLine, RefusesWhatItCannotUse)
{
    const std::vector<std::vector<std::string>> cases = {
        {},
        {"frob"},
        {"make", "quiz.txt"},
        {"make", "-o", "quiz.dat"},
        {"make", "a.txt", "b.txt", "-o", "quiz.dat"},
        {"make", "quiz.txt", "-o"},
        {"make", "quiz.txt", "-o", "a.dat", "-o", "b.dat"},
        {"make", "quiz.txt", "-o", ""},
        {"check"},
        {"check", "--frob", "a.dat"},
        {"dump"},
        {"dump", "a.dat", "b.dat"},
        {"code", "T"},
        {"code", "T", "50", "x"},
        {"names"},
        {"names", "a", "b"},
        {"names", "--raw", "a"},
        // Never a file called "-", nor a question file on a stream.
        {"make", "quiz.txt", "-o", "-"},
        {"dump", "a.dat", "-o", "-"},
        {"dump", "a.dat", "-o"},
        {"dump", "a.dat", "-o", ""},
        {"dump", "a.dat", "-o", "a.txt", "-o", "b.txt"},
    };
    for (const auto& arguments : cases) {
        std::string shown;
        for (const auto& argument : arguments)
            shown += "[" + argument + "]";
        SCOPED_TRACE(shown);
        const testing::ToolRun run = RunInProcess(arguments);
        EXPECT_EQ(run.status, ExitFailed);
        // The usage text is what marks a bad command line. The files named here do not exist, and
        // a missing file ends with the same status, so the status alone would not show that the
        // arguments were turned down.
        EXPECT_TRUE(Contains(run.err, "使い方")) << run.err;
        EXPECT_EQ(run.out, "");
    }
}

TEST(CommandLine, HelpAndVersion)
{
    const testing::ToolRun help = RunInProcess({"--help"});
    EXPECT_EQ(help.status, ExitAccepted);
    for (const char* part :
         {"make", "check", "dump", "code", "--raw", "names", "--apply", "ソースの形式", "終了ステータス"})
        EXPECT_TRUE(Contains(help.out, part)) << part;
    // The request for help is met before the command's operands are counted: dump without a file
    // would otherwise be an error.
    EXPECT_EQ(RunInProcess({"dump", "--help"}).out, help.out);

    const testing::ToolRun version = RunInProcess({"--version"});
    EXPECT_EQ(version.status, ExitAccepted);
    // The whole output is compared, so the version stands alone on one line after the tool's name,
    // in a form a script can read.
    EXPECT_EQ(version.out, std::string("ordavia-dat ") + ORDAVIA_EXPECTED_VERSION + "\n");
}

} // namespace
} // namespace ordavia::dat
