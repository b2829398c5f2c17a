// Question files that no player should have, through the game's own file
// opener and the loader: each is refused, or accepted, or ends the program,
// exactly as a small file of its kind would be, after reading no more than
// its first fields.

#include "FakeDialogs.h"
#include "FakeFileDialog.h"
#include "FakeProgram.h"
#include "FieldReader.h"
#include "HeldFiles.h"
#include "QuestionFile.h"
#include "QuestionFileTexts.h"
#include "QuestionLoader.h"
#include "QuizBytes.h"
#include "SparseFile.h"
#include "TempFolder.h"

#include <gtest/gtest.h>

#include <iostream>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <future>
#include <memory>
#include <string>

#ifndef _WIN32
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace ordavia {
namespace {

namespace fs = std::filesystem;
using testing::CheckRecordLine;
using testing::FakeDialogs;
using testing::FakeFileDialog;
using testing::FakeProgram;
using testing::QuestionRecordsBytes;
using testing::QuizBytes;
using testing::UniformQuiz;
using Outcome = QuestionLoader::Outcome;

constexpr std::uint64_t OneGiB = std::uint64_t{1} << 30;
constexpr std::string_view Replacement = "\xEF\xBF\xBD";

// The real opener, counting every byte that the loaded files hand out.
class CountingFiles : public InputFilesInterface {
public:
    std::uint64_t bytesRead = 0;
    HeldFiles real;

    OpenResult Open(const std::string& path) override
    {
        OpenResult opened = real.Open(path);
        if (opened)
            opened.file = std::make_unique<Counted>(*this, std::move(opened.file));
        return opened;
    }
    std::string BareName(const std::string& path) const override { return real.BareName(path); }
    std::string ShownPath(const std::string& path) const override { return real.ShownPath(path); }

private:
    class Counted : public InputFile {
    public:
        Counted(CountingFiles& owner, std::unique_ptr<InputFile> inner) : owner_(owner), inner_(std::move(inner)) {}
        std::ptrdiff_t Read(char* buffer, std::size_t size) override
        {
            const std::ptrdiff_t n = inner_->Read(buffer, size);
            if (n > 0)
                owner_.bytesRead += static_cast<std::uint64_t>(n);
            return n;
        }
        std::uint64_t Length() const override { return inner_->Length(); }

    private:
        CountingFiles& owner_;
        std::unique_ptr<InputFile> inner_;
    };
};

class BadFileFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        const std::string quiz = Write("出題中.dat", QuizBytes(UniformQuiz({"0", "1", "5"})));
        ASSERT_EQ(loader.LoadPath(quiz), Outcome::Loaded);
        inPlay = quiz;
        state.screen = Screen::Question;
        state.score = 9.0;
        state.questionNumber = 3;
        before = state;
        tableBefore = table;
        files.bytesRead = 0;
    }

    std::string Write(const std::string& name, const std::string& bytes) { return temp.Write(name, bytes); }

    // `prefix`, then nothing but a hole up to `size` bytes: the file system
    // stores the prefix alone. Empty when it cannot make one.
    std::string WriteSparse(const std::string& name, const std::string& prefix, std::uint64_t size = OneGiB)
    {
        const std::string path = Write(name, prefix);
        if (!testing::GrowSparse(path, size))
            return {};
        return path;
    }

    Outcome Load(const std::string& path)
    {
        dialogs.messages.clear();
        dialog.choices = {path};
        return loader.Load();
    }

    void ExpectNothingChanged()
    {
        EXPECT_EQ(table, tableBefore);
        EXPECT_EQ(state.dataName, before.dataName);
        EXPECT_TRUE(state.quizLoaded);
        EXPECT_EQ(state.questionNumber, before.questionNumber);
        EXPECT_EQ(state.score, before.score);
        EXPECT_TRUE(files.real.IsHeld(inPlay));
    }

    // The one message shown, a warning, with the program going on.
    std::string Refusal()
    {
        EXPECT_EQ(program.ends, 0);
        if (dialogs.messages.size() != 1)
            return "(" + std::to_string(dialogs.messages.size()) + " messages)";
        EXPECT_EQ(dialogs.messages[0].icon, MessageIcon::Warning);
        return dialogs.messages[0].text;
    }

    testing::TempFolder temp;
    const fs::path folder = temp.path();
    std::string inPlay;
    GameState state;
    GameState before;
    QuestionTable table;
    QuestionTable tableBefore;
    FakeFileDialog dialog;
    CountingFiles files;
    FakeDialogs dialogs;
    FakeProgram program;
    QuestionLoader loader{state, table, dialog, files, dialogs, program};
};

// A quiz and its check record, the length stating `statedLength` bytes.
std::string QuizStating(std::uint64_t statedLength)
{
    return QuestionRecordsBytes(UniformQuiz()) + "160," + std::to_string(statedLength) + ",0,0,0,0,0\r\n";
}

// A quiz whose check record ends the file with `lastField`, no line break
// after it, the length stating the whole file.
std::string QuizEndingWith(const std::string& lastField)
{
    const std::string records = QuestionRecordsBytes(UniformQuiz());
    for (std::size_t length = 0;;) {
        const std::string bytes = records + "160," + std::to_string(length) + ",0,0,0,0," + lastField;
        if (bytes.size() == length)
            return bytes;
        length = bytes.size();
    }
}

std::string Unquoted(std::string bytes)
{
    std::erase(bytes, '"');
    return bytes;
}

const std::string EndsAfterOneField =
    "ファイルが途中で終わっています。第1レコードの第2項目（答え1）がありません（全147項目のうち1項目しかありません）。";

TEST_F(BadFileFixture, AGigabyteFileIsJudgedByItsFirstFieldsAlone)
{
    const struct {
        const char* name;
        std::string prefix;
        Outcome outcome;
        std::uint64_t readAtMost;
        std::string detail; // the refusal's second line
    } cases[] = {
        // The check record states the whole gigabyte, as the file system does.
        {"a quiz stating its length", QuizStating(OneGiB), Outcome::Loaded,
         QuizStating(OneGiB).size() + FieldReader::BlockBytes, ""},
        // The same quiz stating the length of its text only.
        {"a quiz followed by a hole", QuizBytes(), Outcome::Tampered, QuizBytes().size() + FieldReader::BlockBytes, ""},
        // Nothing but NUL bytes: one unending first field.
        {"all hole", "", Outcome::Refused, FieldReader::MaxFieldBytes + FieldReader::BlockBytes,
         "第1レコードの第1項目（問題文）が長すぎます（1つの項目は65536バイトまでです）。"},
        {"junk, then the hole", "\x89PNG\r\n\x1a\n", Outcome::Refused,
         FieldReader::MaxFieldBytes + 2 * FieldReader::BlockBytes,
         "第1レコードの第3項目（答え2）が長すぎます（1つの項目は65536バイトまでです）。"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = WriteSparse("大きい.dat", c.prefix);
        if (path.empty())
            GTEST_SKIP() << "no sparse file of 1 GiB can be made in " << folder;
        program.ends = 0;
        files.bytesRead = 0;

        EXPECT_EQ(Load(path), c.outcome);
        EXPECT_LE(files.bytesRead, c.readAtMost);
        switch (c.outcome) {
        case Outcome::Loaded:
            EXPECT_EQ(table(21, 1), Cell(static_cast<double>(OneGiB)));
            EXPECT_EQ(state.dataName, Cell("大きい"));
            EXPECT_TRUE(files.real.IsHeld(path));
            EXPECT_TRUE(dialogs.messages.empty());
            // Back to the quiz in play for the next case.
            ASSERT_EQ(loader.LoadPath(inPlay), Outcome::Loaded);
            break;
        case Outcome::Tampered:
            ASSERT_EQ(dialogs.messages.size(), 1u);
            EXPECT_EQ(dialogs.messages[0].text, "データが改造されている恐れがあります。正常なデータを使用して下さい。");
            EXPECT_EQ(program.ends, 1);
            ExpectNothingChanged();
            break;
        default:
            EXPECT_EQ(Refusal(), "問題ファイル「" + path + "」を読み込めませんでした。\n" + c.detail);
            ExpectNothingChanged();
        }
        fs::remove(testing::PathOf(path));
    }
}

// What the reader skips over counts as much as what it keeps: a file that
// goes on and on where a field may hold blanks or dropped bytes is refused
// once it has taken as much as the largest valid file could, never read to
// its end.
TEST_F(BadFileFixture, NoFileIsReadBeyondTheLimit)
{
    const std::string records = QuestionRecordsBytes(UniformQuiz());
    const std::size_t past = MaxQuestionFileBytesRead + 1;
    const std::string limitReached = "を読んでいる途中で、読み込みの上限（" + std::to_string(MaxQuestionFileBytesRead) +
                                     "バイト）に達しました。147項目すべてを最も長く書いても、この中に収まります。";
    const std::string firstField = "第1レコードの第1項目（問題文）";
    // A thousand bytes dropped after the first closing quote cost a
    // thousand bytes of the limit: the quiz still loads.
    std::string dropped = records;
    dropped.insert(dropped.find("\",\"") + 1, std::string(1000, 'y'));
    dropped += CheckRecordLine(dropped.size(), "160");

    const struct {
        const char* name;
        std::string bytes;
        std::uint64_t size; // a hole after the bytes up to here, if not 0
        std::string detail; // the refusal's second line; empty when loaded
    } cases[] = {
        {"a closing quote, then 20 GiB", "\"x\"", 20 * OneGiB, firstField + limitReached},
        {"a closing quote, then real bytes past the limit", "\"x\"" + std::string(past, 'y'), 0,
         firstField + limitReached},
        {"blanks past the limit", std::string(past, ' '), 0, firstField + limitReached},
        {"a quiz, then blanks past the limit", records + std::string(past, ' '), 0,
         "第21レコードの第1項目（点数の合計）" + limitReached},
        {"an unquoted field, then blanks past the limit", "x" + std::string(past, '\t'), 0, firstField + limitReached},
        {"a closing quote, then a thousand bytes", dropped, 0, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path =
            c.size > 0 ? WriteSparse("果てしない.dat", c.bytes, c.size) : Write("果てしない.dat", c.bytes);
        // The other cases still run where the file system takes no hole of
        // that size.
        if (path.empty()) {
            std::cerr << "[ note     ] no sparse file of 20 GiB can be made in " << folder << "\n";
            continue;
        }
        files.bytesRead = 0;
        const Outcome outcome = Load(path);
        EXPECT_LE(files.bytesRead, MaxQuestionFileBytesRead + 1);
        if (c.detail.empty()) {
            EXPECT_EQ(outcome, Outcome::Loaded) << (dialogs.messages.empty() ? "" : dialogs.messages[0].text);
            EXPECT_EQ(table(1, 0), Cell("問題1"));
            ASSERT_EQ(loader.LoadPath(inPlay), Outcome::Loaded);
        } else {
            EXPECT_EQ(outcome, Outcome::Refused);
            EXPECT_EQ(Refusal(), "問題ファイル「" + path + "」を読み込めませんでした。\n" + c.detail);
            ExpectNothingChanged();
        }
        fs::remove(testing::PathOf(path));
    }
}

TEST_F(BadFileFixture, BrokenFilesAreRefusedWithTheirFirstProblem)
{
    const struct {
        const char* name;
        std::string bytes;
        std::string detail; // the refusal's second line
    } cases[] = {
        {"one unterminated quote", "\"", EndsAfterOneField},
        // A stray quote before a quiz whose texts stand bare swallows the
        // whole quiz into one text.
        {"an unterminated quote before a quiz", "\"" + Unquoted(QuizBytes()), EndsAfterOneField},
        {"all NUL bytes", std::string(1000, '\0'), EndsAfterOneField},
        // The file ends in the first byte of a two-byte character where the
        // length should stand; the message shows the byte and says how.
        {"a lone lead byte for the length", QuestionRecordsBytes(UniformQuiz()) + "160,\x82",
         "第21レコードの第2項目（ファイルの長さ）が数値ではありません：「\\x82」"
         "（\\xに続く2桁は、文字として表せないバイトを16進数で示したものです）"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = Write("壊れた.dat", c.bytes);
        files.bytesRead = 0;
        EXPECT_EQ(Load(path), Outcome::Refused);
        EXPECT_EQ(Refusal(), "問題ファイル「" + path + "」を読み込めませんでした。\n" + c.detail);
        EXPECT_LE(files.bytesRead, c.bytes.size());
        EXPECT_FALSE(files.real.IsHeld(path));
        ExpectNothingChanged();
    }
}

TEST_F(BadFileFixture, ALoneLeadByteAtTheEndIsShownAsTheReplacementCharacter)
{
    // The check record's last field is the file's last, and it stops after
    // the first byte of a character: bare, and inside a quote never closed.
    const std::string cut = testing::Sjis("予備") + "\x82";
    for (const std::string& last : {cut, "\"" + cut}) {
        SCOPED_TRACE(last);
        const std::string path = Write("途切れた.dat", QuizEndingWith(last));
        ASSERT_EQ(Load(path), Outcome::Loaded) << (dialogs.messages.empty() ? "" : dialogs.messages[0].text);
        EXPECT_EQ(table(21, 6), Cell("予備" + std::string(Replacement)));
        EXPECT_EQ(table(1, 0), Cell("問題1"));
        EXPECT_EQ(state.dataName, Cell("途切れた"));
        ASSERT_EQ(loader.LoadPath(inPlay), Outcome::Loaded);
    }
}

TEST_F(BadFileFixture, ANamedPipeWithoutAWriterIsRefusedAtOnce)
{
#ifdef _WIN32
    GTEST_SKIP() << "POSIX only: a Windows pipe is never a name in a folder; HeldFilesWindows.LeavesAPipeUnopened "
                    "holds the opener to the same";
#else
    const std::string path = (folder / "パイプ.dat").string();
    ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);

    auto load = std::async(std::launch::async, [&] { return Load(path); });
    if (load.wait_for(std::chrono::seconds(10)) != std::future_status::ready) {
        // Let the blocked open through, so the failure is reported, not hung.
        const int writer = ::open(path.c_str(), O_WRONLY | O_NONBLOCK);
        if (writer >= 0)
            ::close(writer);
        FAIL() << "the load waited for a writer";
    }
    EXPECT_EQ(load.get(), Outcome::Refused);
    EXPECT_EQ(Refusal(), OpenErrorMessage({OpenFailure::NotRegularFile, {}}, path));
    EXPECT_EQ(files.bytesRead, 0u);
    ExpectNothingChanged();
#endif
}

} // namespace
} // namespace ordavia
