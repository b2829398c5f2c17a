/*
 * Runs the opener of input files against real files, folders, links and pipes in a temporary
 * folder. Open and Adopt return a result with either a file handle or an error; the handle's life
 * then decides whether the file counts as held, so the tests read through it, ask the opener about
 * paths, drop it with reset() and ask again. Refusals are a table of paths that goes through one
 * parameterized test. Two tests ask the kernel instead of the opener, one through inotify and one
 * through file locks.
 */
#include "HeldFiles.h"
#include "FileStatus.h"
#include "TempFolder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
#include <ostream>
#include <string>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

namespace ordavia {
namespace {

namespace fs = std::filesystem;

// GoogleTest builds a new fixture object for each test, so each one starts with an opener that
// holds nothing.
class HeldFilesFixture : public ::testing::Test {
protected:
    // A file made unreadable is readable again, so that it can be removed.
    void TearDown() override
    {
        // Tests that make no locked.dat pass through here too; the error_code overload accepts the
        // missing file where the other one would throw.
        std::error_code ignored;
        fs::permissions(folder / "locked.dat", fs::perms::owner_all, ignored);
    }

    std::string Write(const std::string& name, const std::string& bytes) { return temp.Write(name, bytes); }

    std::string ReadAll(InputFile& file)
    {
        std::string bytes;
        char buffer[7]; // small, so that several reads are needed
        // Ends on 0 and also on a negative count, so a failed read shows up as missing bytes in
        // the caller's comparison.
        for (std::ptrdiff_t n; (n = file.Read(buffer, sizeof buffer)) > 0;)
            bytes.append(buffer, static_cast<std::size_t>(n));
        return bytes;
    }

    testing::TempFolder temp;
    // Initialized from temp, so it must stay declared after it.
    const fs::path folder = temp.path();
    HeldFiles files;
};

TEST_F(HeldFilesFixture, OpensARegularFileAndReadsIt)
{
    const std::string path = Write("quiz.dat", "\"問題\",1\r\n");
    OpenResult opened = files.Open(path);
    ASSERT_TRUE(opened) << opened.error.detail;
    auto file = std::move(opened.file);
    EXPECT_EQ(ReadAll(*file), "\"問題\",1\r\n");
    char byte;
    EXPECT_EQ(file->Read(&byte, 1), 0); // stays at the end
}

struct OpenCase {
    const char* name;
    // Called from the test body, because the fixture's folder does not exist yet when the table of
    // cases is built.
    std::function<std::string(const fs::path& folder)> makePath;
    OpenFailure failure;
    bool needsPermissions = false; // root reads whatever it likes
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name in messages
// instead of the raw bytes of the struct.
void PrintTo(const OpenCase& c, std::ostream* os)
{
    *os << c.name;
}

class RefusedOpen : public HeldFilesFixture, public ::testing::WithParamInterface<OpenCase> {};

TEST_P(RefusedOpen, SaysWhy)
{
    if (GetParam().needsPermissions && ::geteuid() == 0)
        GTEST_SKIP() << "running as root, which no file permission keeps out";
    const std::string path = GetParam().makePath(folder);
    // makePath may record a failed EXPECT, as when mkfifo fails; without its pipe the case would
    // test something else, so stop here.
    ASSERT_FALSE(HasFailure());
    // Opens on another thread, so that a blocking open becomes a timeout and not a hung test run.
    // The launch policy matters: a deferred call would never report ready.
    auto opened = std::async(std::launch::async, [&] { return files.Open(path); });
    if (opened.wait_for(std::chrono::seconds(5)) != std::future_status::ready) {
        // A blocked open of a named pipe: give it a writer so it returns.
        const int writer = ::open(path.c_str(), O_WRONLY | O_NONBLOCK);
        // The writer stays open until the blocked call has returned. The lambda also refers to
        // path and files, so the call must be over before they go.
        opened.wait();
        if (writer >= 0)
            ::close(writer);
        FAIL() << "Open blocked";
    }
    const OpenResult result = opened.get();
    EXPECT_EQ(result.file, nullptr);
    EXPECT_EQ(result.error.failure, GetParam().failure);
}

// The last argument turns each case's name into the test's suffix, as in
// Cases/RefusedOpen.SaysWhy/missing. Names must be unique and use only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, RefusedOpen,
    ::testing::Values(
        OpenCase{"missing", [](const fs::path& dir) { return (dir / "none.dat").string(); }, OpenFailure::NotFound},
        OpenCase{"missing_folder", [](const fs::path& dir) { return (dir / "none" / "q.dat").string(); },
                 OpenFailure::NotFound},
        OpenCase{"file_as_folder",
                 [](const fs::path& dir) {
                     // The temporary stream closes at the end of the statement, so the file exists
                     // before a path is built that treats it as a folder.
                     std::ofstream(dir / "plain.dat") << "x";
                     return (dir / "plain.dat" / "q.dat").string();
                 },
                 OpenFailure::NotFound},
        OpenCase{"permission_denied",
                 [](const fs::path& dir) {
                     const fs::path path = dir / "locked.dat";
                     std::ofstream(path) << "x";
                     // Taken away only after the write, which needs the permission. TearDown looks
                     // for this same file name to give it back.
                     fs::permissions(path, fs::perms::none);
                     return path.string();
                 },
                 OpenFailure::AccessDenied, true},
        OpenCase{"folder", [](const fs::path& dir) { return dir.string(); }, OpenFailure::NotRegularFile},
        OpenCase{"named_pipe_without_writer",
                 [](const fs::path& dir) {
                     // Nothing opens this pipe for writing, so a plain blocking open for reading
                     // would wait forever.
                     const fs::path path = dir / "pipe.dat";
                     EXPECT_EQ(::mkfifo(path.c_str(), 0600), 0);
                     return path.string();
                 },
                 OpenFailure::NotRegularFile},
        OpenCase{"device", [](const fs::path&) { return std::string("/dev/null"); }, OpenFailure::NotRegularFile}),
    [](const auto& info) { return std::string(info.param.name); });

// Opening a pipe or a device can have effects of its own (a writer waiting
// on a pipe goes on), so what is not a regular file is never opened at all.
TEST_F(HeldFilesFixture, LooksAtAPathBeforeOpeningIt)
{
    const std::string pipe = (folder / "pipe.dat").string();
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    const std::string plain = Write("plain.dat", "q");
    // The plain file is the control: its open must be seen by the watch, or silence on the pipe
    // would prove nothing.
    const struct {
        std::string path;
        bool opened;
    } cases[] = {{pipe, false}, {plain, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        // Non-blocking, so that the read below returns -1 when no event has come, instead of
        // waiting for one. A new instance for each case keeps events from mixing.
        const int watch = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
        ASSERT_GE(watch, 0);
        // Added after the file was written and before Open is called, so the only open it can
        // report is the opener's own.
        ASSERT_GE(::inotify_add_watch(watch, c.path.c_str(), IN_OPEN), 0);
        EXPECT_EQ(files.Open(c.path).file != nullptr, c.opened);
        alignas(inotify_event) char events[4096];
        EXPECT_EQ(::read(watch, events, sizeof events) > 0, c.opened);
        ::close(watch);
    }
}

// A held file carries a read lock that another open of it can see: how a
// second game, or ordavia-dat, tells a question file in play.
TEST_F(HeldFilesFixture, LocksAHeldFileForReading)
{
    const std::string path = Write("quiz.dat", "q");
    // Asks, through a separate open of the file, which lock would stop a write lock on it; F_UNLCK
    // means none would.
    const auto lockSeen = [&] {
        const int other = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
        // Zeroed because the F_OFD commands require l_pid to be 0; a start and length of 0 cover
        // the whole file.
        struct flock lock {};
        // A read lock conflicts only with a write lock, so asking with F_RDLCK would miss the lock
        // being looked for.
        lock.l_type = F_WRLCK;
        lock.l_whence = SEEK_SET;
        EXPECT_EQ(::fcntl(other, F_OFD_GETLK, &lock), 0);
        ::close(other);
        return lock.l_type;
    };
    EXPECT_EQ(lockSeen(), F_UNLCK);
    auto file = files.Open(path).file;
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(lockSeen(), F_RDLCK);
    file.reset();
    EXPECT_EQ(lockSeen(), F_UNLCK);
}

// Standard input taken as the source: read through, held by its identity,
// and left open.
TEST_F(HeldFilesFixture, AdoptsAnOpenStream)
{
    const std::string path = Write("source.txt", "abc");
    std::FILE* stream = std::fopen(path.c_str(), "rb");
    ASSERT_NE(stream, nullptr);
    auto file = files.Adopt(stream).file;
    ASSERT_NE(file, nullptr);
    EXPECT_TRUE(files.IsHeld(path));
    EXPECT_EQ(ReadAll(*file), "abc");
    file.reset();
    EXPECT_FALSE(files.IsHeld(path));
    EXPECT_NE(::fcntl(::fileno(stream), F_GETFD), -1); // still open
    // A stream whose descriptor is closed beneath it, and none at all.
    ::close(::fileno(stream));
    // Must come before fclose, which frees the stream even though it fails; Adopt would otherwise
    // be given a dangling pointer.
    const OpenResult closedAdopted = files.Adopt(stream);
    std::fclose(stream); // fails, on a closed descriptor, and frees the stream
    EXPECT_EQ(closedAdopted.file, nullptr);
    EXPECT_EQ(closedAdopted.error.failure, OpenFailure::Other);
    EXPECT_EQ(closedAdopted.error.detail, "閉じています");
    EXPECT_EQ(files.Adopt(nullptr).error.detail, "閉じています");

    // A folder opened as a stream has a valid descriptor, so this refusal rests on the kind of
    // file and not on a closed stream.
    std::FILE* dir = ::fdopen(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC), "r");
    ASSERT_NE(dir, nullptr);
    const OpenResult folderAdopted = files.Adopt(dir);
    EXPECT_EQ(folderAdopted.file, nullptr);
    EXPECT_EQ(folderAdopted.error.failure, OpenFailure::NotRegularFile);
    std::fclose(dir);
}

TEST_F(HeldFilesFixture, TakesTheLengthFromTheFileSystem)
{
    const std::string path = Write("grow.dat", "abc");
    auto file = files.Open(path).file;
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(file->Length(), 3u);
    // Appends 7 bytes through another handle, 3 + 7 = 10. The temporary stream is flushed and
    // closed before Length is asked again.
    std::ofstream(path, std::ios::binary | std::ios::app) << "defghij";
    EXPECT_EQ(file->Length(), 10u); // nothing was read, the length is still current
}

TEST_F(HeldFilesFixture, KnowsAHeldFileByAnyPathToIt)
{
    const std::string path = Write("held.dat", "q");
    // Has the same content as held.dat, so a comparison by bytes would wrongly call it held.
    const std::string other = Write("other.dat", "q");
    fs::create_symlink(path, folder / "symlink.dat");
    fs::create_hard_link(path, folder / "hardlink.dat");
    const std::string dotted = (folder / "." / "held.dat").string();

    EXPECT_FALSE(files.IsHeld(path));
    auto file = files.Open(path).file;
    ASSERT_NE(file, nullptr);

    const struct {
        std::string path;
        bool held;
    } cases[] = {
        {path, true},
        {dotted, true},
        {(folder / "symlink.dat").string(), true},
        {(folder / "hardlink.dat").string(), true},
        {other, false},
        {(folder / "none.dat").string(), false},
        {folder.string(), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(files.IsHeld(c.path), c.held);
    }

    // The identity taken from stat must match the one registered by Open, without any path being
    // passed.
    struct stat status {};
    ASSERT_EQ(::stat(path.c_str(), &status), 0);
    EXPECT_TRUE(files.IsHeld(IdentityOf(status)));

    file.reset();
    EXPECT_FALSE(files.IsHeld(path));
    EXPECT_FALSE(files.IsHeld((folder / "symlink.dat").string()));
}

TEST_F(HeldFilesFixture, KeepsAFileHeldWhileAnyHandleToItIsOpen)
{
    const std::string path = Write("twice.dat", "q");
    auto first = files.Open(path).file;
    // A different spelling of the same path, so the two opens can only be matched by the file
    // behind them.
    auto second = files.Open((folder / "." / "twice.dat").string()).file;
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    first.reset();
    EXPECT_TRUE(files.IsHeld(path));
    second.reset();
    EXPECT_FALSE(files.IsHeld(path));
}

TEST_F(HeldFilesFixture, AFileOutlivingItsOpenerStillWorks)
{
    const std::string path = Write("late.dat", "abc");
    auto opener = std::make_unique<HeldFiles>();
    auto file = opener->Open(path).file;
    ASSERT_NE(file, nullptr);
    // The handle is now the only one left; reading and releasing it must not depend on the opener
    // object.
    opener.reset();
    EXPECT_EQ(ReadAll(*file), "abc");
    file.reset(); // unregisters from what is left of the opener
}

// Needs no fixture, since the paths are only text and need not exist. The name is what follows the
// last slash: "/quiz.dat" gives "quiz.dat", and "/folder/" gives an empty string.
TEST(HeldFiles, GivesTheBareName)
{
    const HeldFiles files;
    const struct {
        const char* path;
        const char* bareName;
    } cases[] = {
        {"/home/player/問題/公平判断.dat", "公平判断.dat"},
        {"quiz.dat", "quiz.dat"},
        {"/quiz.dat", "quiz.dat"},
        {"/folder/", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(files.BareName(c.path), c.bareName);
    }
}

} // namespace
} // namespace ordavia
