/*
 * Runs a QuestionLoader against in-memory files and fake dialogs, and checks what each outcome
 * does to the quiz in play. LoadFirst puts a game under way and keeps copies of its state and
 * table; a test then loads again, and ExpectNothingChanged compares the live objects with those
 * copies. Cancelled, refused and tampered loads must leave both as they were, while an accepted
 * load replaces the table and data name but not the screen, score or question number.
 */
#include "QuestionLoader.h"
#include "FakeDialogs.h"
#include "FakeFileDialog.h"
#include "FakeProgram.h"
#include "MemoryFiles.h"
#include "QuestionFile.h"
#include "QuizBytes.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

namespace ordavia {
namespace {

using testing::CheckRecordLine;
using testing::FakeDialogs;
using testing::FakeFileDialog;
using testing::FakeProgram;
using testing::MemoryFiles;
using testing::QuestionRecordsBytes;
using testing::QuizBytes;
using testing::UniformQuiz;
using Outcome = QuestionLoader::Outcome;
using Failures = QuestionLoader::Failures;

const std::string FirstPath = "/quizzes/first.dat";
const std::string SecondPath = "/quizzes/公平判断.dat";
const std::string BadPath = "/quizzes/bad.dat";

// Notes, at every read of the file being loaded, whether the first quiz is
// still held.
class WatchingFiles : public MemoryFiles {
public:
    // One entry for each read, added before the read takes place. Reads of the first file itself
    // leave none, since its opening is handed back unwrapped.
    std::vector<bool> firstHeldDuringRead;

    OpenResult Open(const std::string& path) override
    {
        OpenResult opened = MemoryFiles::Open(path);
        if (!opened || path == FirstPath)
            return opened;
        return {std::make_unique<Watched>(*this, std::move(opened.file)), {}};
    }

private:
    class Watched : public InputFile {
    public:
        Watched(WatchingFiles& owner, std::unique_ptr<InputFile> inner) : owner_(owner), inner_(std::move(inner)) {}
        std::ptrdiff_t Read(char* buffer, std::size_t size) override
        {
            owner_.firstHeldDuringRead.push_back(owner_.IsHeld(FirstPath));
            return inner_->Read(buffer, size);
        }
        std::uint64_t Length() const override { return inner_->Length(); }

    private:
        WatchingFiles& owner_;
        std::unique_ptr<InputFile> inner_;
    };
};

class LoaderFixture : public ::testing::Test {
protected:
    LoaderFixture()
    {
        // The questions of a file share the same points, so the two files differ in their sums: 20
        // × (0 + 1 + 5) = 120 here and 20 × (5 + 2 + 0) = 140 below.
        files.Add(FirstPath, QuizBytes(UniformQuiz({"0", "1", "5"})));
        files.Add(SecondPath, QuizBytes(UniformQuiz({"5", "2", "0"})));
    }

    // A quiz under way on the first file.
    void LoadFirst()
    {
        ASSERT_EQ(loader.LoadPath(FirstPath), Outcome::Loaded);
        state.screen = Screen::Question;
        state.score = 17.0;
        state.questionNumber = 4;
        // Calling this again takes fresh copies, which lets a loop start each round from the same
        // position.
        before = state;
        tableBefore = table;
    }

    void ExpectNothingChanged()
    {
        EXPECT_EQ(table, tableBefore);
        EXPECT_EQ(state.quizLoaded, before.quizLoaded);
        EXPECT_EQ(state.dataName, before.dataName);
        ExpectGameStateUntouched();
    }

    // Separate from the check above because an accepted load has to pass it too: the questions
    // change, but the progress of the game is left alone.
    void ExpectGameStateUntouched()
    {
        EXPECT_EQ(state.screen, before.screen);
        EXPECT_EQ(state.score, before.score);
        EXPECT_EQ(state.questionNumber, before.questionNumber);
    }

    GameState state;
    GameState before;
    QuestionTable table;
    QuestionTable tableBefore;
    FakeFileDialog dialog;
    WatchingFiles files;
    FakeDialogs dialogs;
    FakeProgram program;
    // Declared last because it refers to the members above: it is built after them and destroyed
    // before them, so a file it still holds goes while the store exists.
    QuestionLoader loader{state, table, dialog, files, dialogs, program};
};

TEST_F(LoaderFixture, AsksForADataFile)
{
    dialog.throwOnCancel = true; // left over from a save
    dialog.choices = {""};
    loader.Load();
    ASSERT_EQ(dialog.shown.size(), 1u);
    EXPECT_FALSE(dialog.shown[0].save);
    EXPECT_EQ(dialog.shown[0].title, "開く");
    EXPECT_FALSE(dialog.shown[0].throwOnCancel);
    EXPECT_EQ(dialog.shown[0].filter, "データファイル (*.dat)|*.dat");
}

TEST_F(LoaderFixture, CancellingKeepsTheQuizInPlay)
{
    LoadFirst();
    dialog.choices = {""};
    EXPECT_EQ(loader.Load(), Outcome::Cancelled);
    ExpectNothingChanged();
    EXPECT_TRUE(files.IsHeld(FirstPath));
    EXPECT_TRUE(dialogs.messages.empty());
    EXPECT_EQ(program.ends, 0);
}

TEST_F(LoaderFixture, CommitsAnAcceptedFileAndOnlyThenLetsGoOfTheOldOne)
{
    LoadFirst();
    dialog.choices = {SecondPath};
    EXPECT_EQ(loader.Load(), Outcome::Loaded);

    // Row 1 is the first question and row 20 the last; columns 0 to 3 hold the question and its
    // answers, 4 to 6 the points. Row 21 is the check record, with the sum 20 × 7 = 140 and the
    // size of the whole file in bytes.
    EXPECT_EQ(table(1, 0), Cell("問題1"));
    EXPECT_EQ(table(20, 3), Cell("答えC"));
    EXPECT_EQ(table(7, 4), Cell(5.0));
    EXPECT_EQ(table(7, 5), Cell(2.0));
    EXPECT_EQ(table(7, 6), Cell(0.0));
    EXPECT_EQ(table(21, 0), Cell(140.0));
    EXPECT_EQ(table(21, 1), Cell(static_cast<double>(files.files[SecondPath].bytes.size())));
    EXPECT_EQ(table(0, 0), Cell()); // row 0 is never written
    EXPECT_EQ(state.dataName, Cell("公平判断"));
    EXPECT_TRUE(state.quizLoaded);
    ExpectGameStateUntouched();

    // An empty list would let the loop below pass without having checked a single read.
    ASSERT_FALSE(files.firstHeldDuringRead.empty());
    for (bool held : files.firstHeldDuringRead)
        EXPECT_TRUE(held);
    EXPECT_FALSE(files.IsHeld(FirstPath));
    EXPECT_TRUE(files.IsHeld(SecondPath));
    EXPECT_TRUE(loader.HoldsFile());
    EXPECT_TRUE(dialogs.messages.empty());
    EXPECT_EQ(program.ends, 0);
}

TEST_F(LoaderFixture, ReloadingTheSameFileHoldsItOnce)
{
    LoadFirst();
    EXPECT_EQ(loader.LoadPath(FirstPath), Outcome::Loaded);
    // The new opening overlaps the old one, so the count would remain at 2 if the earlier one were
    // kept.
    EXPECT_EQ(files.held[FirstPath], 1);
}

TEST_F(LoaderFixture, ReleaseLetsGoOfTheHeldFile)
{
    LoadFirst();
    loader.Release();
    EXPECT_FALSE(files.IsHeld(FirstPath));
    EXPECT_FALSE(loader.HoldsFile());
    ExpectNothingChanged(); // the new start resets the state, not the release
}

struct BadFile {
    const char* name;
    std::function<void(MemoryFiles&)> setUp; // puts something at BadPath, or not
};

void PrintTo(const BadFile& file, std::ostream* os)
{
    *os << file.name;
}

class RefusedFile : public LoaderFixture, public ::testing::WithParamInterface<BadFile> {};

// The message names the file as the system writes paths (Windows: with
// backslashes), not as the dialog handed it over.
TEST_P(RefusedFile, IsExplainedAndChangesNothing)
{
    const std::string shownBadPath = "\\quizzes\\bad.dat";
    files.shownAs[BadPath] = shownBadPath;
    // Both modes run on the same fixture, so each round loads the first quiz again and clears the
    // messages before the bad file is put in place.
    for (Failures failures : {Failures::Report, Failures::Silent}) {
        SCOPED_TRACE(failures == Failures::Report ? "reported" : "silent");
        LoadFirst();
        dialogs.messages.clear();
        GetParam().setUp(files);

        dialog.choices = {BadPath};
        EXPECT_EQ(loader.Load(failures), Outcome::Refused);

        ExpectNothingChanged();
        EXPECT_TRUE(files.IsHeld(FirstPath));
        EXPECT_FALSE(files.IsHeld(BadPath));
        EXPECT_EQ(program.ends, 0);
        if (failures == Failures::Silent) {
            EXPECT_TRUE(dialogs.messages.empty());
            continue;
        }
        ASSERT_EQ(dialogs.messages.size(), 1u);
        const auto& message = dialogs.messages[0];
        EXPECT_EQ(message.buttons, MessageButtons::OK);
        EXPECT_EQ(message.icon, MessageIcon::Warning);
        EXPECT_EQ(message.caption, "");
        // Neither spelling contains the other, so the two checks tell them apart: the backslash
        // path must stand in the brackets, and the dialog's path with slashes must not appear.
        EXPECT_NE(message.text.find("「" + shownBadPath + "」"), std::string::npos) << message.text;
        EXPECT_EQ(message.text.find(BadPath), std::string::npos) << message.text;
    }
}

std::string QuizWithPoint(const std::string& point)
{
    // The changed point belongs to the third question. The check line is built for a record length
    // of 0 and a sum of 160, so it does not fit the records; the cases still expect Refused and
    // not Tampered, so an unusable point takes precedence over a check line that does not match.
    auto quiz = UniformQuiz();
    quiz[2].points[1] = point;
    return QuestionRecordsBytes(quiz) + CheckRecordLine(0, "160");
}

// The case ends_early has the question records but no check line after them. 3e9 is a proper
// number, unlike abc, so sum_too_large gets past the reading of the point and fails on the total.
INSTANTIATE_TEST_SUITE_P(
    Cases, RefusedFile,
    ::testing::Values(BadFile{"not_found", [](MemoryFiles&) {}},
                      BadFile{"access_denied",
                              [](MemoryFiles& f) {
                                  f.files[BadPath].openError = OpenError{OpenFailure::AccessDenied, {}};
                              }},
                      BadFile{"a_folder",
                              [](MemoryFiles& f) {
                                  f.files[BadPath].openError = OpenError{OpenFailure::NotRegularFile, {}};
                              }},
                      BadFile{"read_failure",
                              [](MemoryFiles& f) {
                                  f.Add(BadPath, QuizBytes());
                                  f.files[BadPath].failReadAfter = 0;
                              }},
                      BadFile{"ends_early",
                              [](MemoryFiles& f) { f.Add(BadPath, QuestionRecordsBytes(UniformQuiz())); }},
                      BadFile{"point_not_a_number", [](MemoryFiles& f) { f.Add(BadPath, QuizWithPoint("abc")); }},
                      BadFile{"field_too_long", [](MemoryFiles& f) { f.Add(BadPath, std::string(70000, 'a')); }},
                      BadFile{"sum_too_large", [](MemoryFiles& f) { f.Add(BadPath, QuizWithPoint("3e9")); }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(LoaderFixture, ARefusedFirstLoadLeavesNothingLoaded)
{
    EXPECT_EQ(loader.LoadPath(BadPath), Outcome::Refused);
    EXPECT_FALSE(state.quizLoaded);
    EXPECT_EQ(state.dataName, Cell());
    EXPECT_FALSE(loader.HoldsFile());
}

// Silent holds back the message for a refused file, but not this one: in both modes the player is
// told and the program is ended once. The old quiz has to be intact even then.
TEST_F(LoaderFixture, ATamperedFileEndsTheProgramWhateverTheFailureMode)
{
    const std::string records = QuestionRecordsBytes(UniformQuiz());
    // Each case breaks one property. The first has the right length but claims 161 where the
    // points add up to 160; the second keeps its records and sum but is two bytes longer than its
    // check line says.
    const struct {
        const char* name;
        std::string bytes;
    } tampered[] = {
        {"wrong sum", records + CheckRecordLine(records.size(), "161")},
        {"an added line break", QuizBytes() + "\r\n"},
    };
    for (const auto& c : tampered) {
        for (Failures failures : {Failures::Report, Failures::Silent}) {
            SCOPED_TRACE(c.name);
            SCOPED_TRACE(failures == Failures::Report ? "reported" : "silent");
            LoadFirst();
            dialogs.messages.clear();
            program.ends = 0;
            files.Add(BadPath, c.bytes);

            EXPECT_EQ(loader.LoadPath(BadPath, failures), Outcome::Tampered);

            ASSERT_EQ(dialogs.messages.size(), 1u);
            EXPECT_EQ(dialogs.messages[0].text, "データが改造されている恐れがあります。正常なデータを使用して下さい。");
            EXPECT_EQ(dialogs.messages[0].buttons, MessageButtons::OK);
            EXPECT_EQ(dialogs.messages[0].icon, MessageIcon::None);
            EXPECT_EQ(dialogs.messages[0].caption, "");
            EXPECT_EQ(program.ends, 1);
            ExpectNothingChanged();
        }
    }
}

} // namespace
} // namespace ordavia
