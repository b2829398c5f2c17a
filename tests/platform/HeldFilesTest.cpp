// The opener of question files on the system it is built for. What only
// POSIX has (named pipes in the file system, device nodes, record locks,
// inotify) is tested on POSIX alone and skipped on Windows with the reason;
// Windows' own ways of holding a file are in windows/HeldFilesWindowsTest.cpp.

#include "HeldFiles.h"
#include "TempFolder.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#ifndef _WIN32
#include "FileStatus.h"

#include <cstdio> // renameat2
#include <fcntl.h>
#include <sched.h>
#include <sys/inotify.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace ordavia {
namespace {

namespace fs = std::filesystem;

class HeldFilesFixture : public ::testing::Test {
protected:
    // A file made unreadable is readable again, so that it can be removed.
    void TearDown() override
    {
        std::error_code ignored;
        fs::permissions(folder / "locked.dat", fs::perms::owner_all, ignored);
    }

    std::string Write(const std::string& name, const std::string& bytes) { return temp.Write(name, bytes); }

    std::string ReadAll(InputFile& file)
    {
        std::string bytes;
        char buffer[7]; // small, so that several reads are needed
        for (std::ptrdiff_t n; (n = file.Read(buffer, sizeof buffer)) > 0;)
            bytes.append(buffer, static_cast<std::size_t>(n));
        return bytes;
    }

    testing::TempFolder temp;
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
    std::function<std::string(const fs::path& folder)> makePath;
    OpenFailure failure;
    bool needsPermissions = false; // root reads whatever it likes
};

void PrintTo(const OpenCase& c, std::ostream* os)
{
    *os << c.name;
}

class RefusedOpen : public HeldFilesFixture, public ::testing::WithParamInterface<OpenCase> {};

TEST_P(RefusedOpen, SaysWhy)
{
#ifndef _WIN32
    if (GetParam().needsPermissions && ::geteuid() == 0)
        GTEST_SKIP() << "running as root, which no file permission keeps out";
#endif
    const std::string path = GetParam().makePath(folder);
    ASSERT_FALSE(HasFailure());
    auto opened = std::async(std::launch::async, [&] { return files.Open(path); });
    if (opened.wait_for(std::chrono::seconds(5)) != std::future_status::ready) {
#ifndef _WIN32
        // A blocked open of a named pipe: give it a writer so it returns.
        const int writer = ::open(path.c_str(), O_WRONLY | O_NONBLOCK);
        opened.wait();
        if (writer >= 0)
            ::close(writer);
#endif
        opened.wait();
        FAIL() << "Open blocked";
    }
    const OpenResult result = opened.get();
    EXPECT_EQ(result.file, nullptr);
    EXPECT_EQ(result.error.failure, GetParam().failure);
}

// The same refusals on both systems; where a kind of thing has another
// form there (a device, a named pipe), each system has its own case.
std::vector<OpenCase> RefusedOpenCases()
{
    std::vector<OpenCase> cases = {
        {"missing", [](const fs::path& dir) { return (dir / "none.dat").string(); }, OpenFailure::NotFound},
        {"missing_folder", [](const fs::path& dir) { return (dir / "none" / "q.dat").string(); },
         OpenFailure::NotFound},
        {"file_as_folder",
         [](const fs::path& dir) {
             std::ofstream(dir / "plain.dat") << "x";
             return (dir / "plain.dat" / "q.dat").string();
         },
         OpenFailure::NotFound},
        {"folder", [](const fs::path& dir) { return dir.string(); }, OpenFailure::NotRegularFile},
    };
#ifdef _WIN32
    // Names of the device namespace, which no Windows file can have: the
    // null device, a serial port, a pipe.
    for (const char* device : {"NUL", "COM1", "\\\\.\\pipe\\ordavia-test-none"})
        cases.push_back(
            {device, [device](const fs::path&) { return std::string(device); }, OpenFailure::NotRegularFile});
    // A stream of a file, which NTFS keeps beside its contents.
    cases.push_back({"stream",
                     [](const fs::path& dir) {
                         std::ofstream(dir / "plain.dat") << "x";
                         return (dir / "plain.dat").string() + ":stream";
                     },
                     OpenFailure::NotRegularFile});
#else
    // A Windows file that cannot be read is refused by its security, which
    // a test cannot set without an account of its own: POSIX only.
    cases.push_back({"permission_denied",
                     [](const fs::path& dir) {
                         const fs::path path = dir / "locked.dat";
                         std::ofstream(path) << "x";
                         fs::permissions(path, fs::perms::none);
                         return path.string();
                     },
                     OpenFailure::AccessDenied, true});
    cases.push_back({"named_pipe_without_writer",
                     [](const fs::path& dir) {
                         const fs::path path = dir / "pipe.dat";
                         EXPECT_EQ(::mkfifo(path.c_str(), 0600), 0);
                         return path.string();
                     },
                     OpenFailure::NotRegularFile});
    cases.push_back({"device", [](const fs::path&) { return std::string("/dev/null"); }, OpenFailure::NotRegularFile});
#endif
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Cases, RefusedOpen, ::testing::ValuesIn(RefusedOpenCases()), [](const auto& info) {
    std::string name;
    for (const char* p = info.param.name; *p; ++p)
        name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
    return name;
});

// Opening a pipe or a device can have effects of its own (a writer waiting
// on a pipe goes on), so what is not a regular file is never opened at all.
TEST_F(HeldFilesFixture, LooksAtAPathBeforeOpeningIt)
{
#ifdef _WIN32
    GTEST_SKIP() << "POSIX only: inotify sees the opens; on Windows a pipe is never a name in a folder, and "
                    "HeldFilesWindows.LeavesAPipeUnopened holds the open to the same";
#else
    const std::string pipe = (folder / "pipe.dat").string();
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    const std::string plain = Write("plain.dat", "q");
    const struct {
        std::string path;
        bool opened;
    } cases[] = {{pipe, false}, {plain, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        const int watch = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
        ASSERT_GE(watch, 0);
        ASSERT_GE(::inotify_add_watch(watch, c.path.c_str(), IN_OPEN), 0);
        EXPECT_EQ(files.Open(c.path).file != nullptr, c.opened);
        alignas(inotify_event) char events[4096];
        EXPECT_EQ(::read(watch, events, sizeof events) > 0, c.opened);
        ::close(watch);
    }
#endif
}

// Another program swaps the name for a named pipe and back as fast as it
// can: whatever the name meant when it was looked at, the pipe is never
// opened, and what opens is a regular file.
TEST_F(HeldFilesFixture, NeverOpensAPipeSwappedInAfterItLooked)
{
#ifdef _WIN32
    GTEST_SKIP() << "POSIX only: named pipes in a folder, renameat2's exchange and inotify";
#else
    const std::string quiz = Write("quiz.dat", "q");
    const std::string pipe = (folder / "pipe").string();
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    const int watch = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    ASSERT_GE(watch, 0);
    ASSERT_GE(::inotify_add_watch(watch, pipe.c_str(), IN_OPEN), 0); // the pipe itself, under either name

    std::atomic<bool> stop{false};
    std::atomic<long> swaps{0};
    std::thread swapper([&] {
        while (!stop)
            if (::renameat2(AT_FDCWD, quiz.c_str(), AT_FDCWD, pipe.c_str(), RENAME_EXCHANGE) == 0)
                ++swaps;
    });
    int opened = 0;
    for (int round = 0; round < 50000; ++round) {
        const OpenResult result = files.Open(quiz);
        if (result) {
            ++opened;
            char byte = 0;
            EXPECT_EQ(result.file->Read(&byte, 1), 1);
            EXPECT_EQ(byte, 'q');
        } else {
            EXPECT_EQ(result.error.failure, OpenFailure::NotRegularFile);
        }
    }
    stop = true;
    swapper.join();

    alignas(inotify_event) char events[4096];
    EXPECT_LT(::read(watch, events, sizeof events), 0) << "the pipe was opened";
    ::close(watch);
    EXPECT_GT(swaps.load(), 0);
    EXPECT_GT(opened, 0);
#endif
}

// Where /proc is not mounted (a bare container), the file that was looked
// at is opened by its name once more, and must still be that file: a
// regular file opens, a pipe still does not.
TEST_F(HeldFilesFixture, OpensWithoutProc)
{
#ifdef _WIN32
    GTEST_SKIP() << "POSIX only: /proc and mount namespaces";
#else
    if (::geteuid() != 0)
        GTEST_SKIP() << "only root can hide /proc, in a mount namespace of its own";
    const std::string plain = Write("plain.dat", "q");
    const std::string pipe = (folder / "pipe.dat").string();
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    const int watch = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    ASSERT_GE(::inotify_add_watch(watch, pipe.c_str(), IN_OPEN), 0);
    std::fflush(nullptr);
    const pid_t child = ::fork();
    if (child == 0) {
        if (::unshare(CLONE_NEWNS) != 0 || ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
            ::mount("none", "/proc", "tmpfs", 0, "size=4k") != 0)
            ::_exit(77);
        HeldFiles held;
        const OpenResult opened = held.Open(plain);
        char byte = 0;
        const bool read = opened && opened.file->Read(&byte, 1) == 1 && byte == 'q';
        const OpenResult refused = held.Open(pipe);
        ::_exit((read ? 0 : 1) | (!refused && refused.error.failure == OpenFailure::NotRegularFile ? 0 : 2) |
                (::access("/proc/self/fd", F_OK) != 0 ? 0 : 4));
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    if (WEXITSTATUS(status) == 77)
        GTEST_SKIP() << "no mount namespace of its own could be made here";
    EXPECT_EQ(WEXITSTATUS(status), 0);
    alignas(inotify_event) char events[4096];
    EXPECT_LT(::read(watch, events, sizeof events), 0) << "the pipe was opened";
    ::close(watch);
#endif
}

// A held file carries a read lock that another open of it can see: how a
// second game, or ordavia-dat, tells a question file in play.
TEST_F(HeldFilesFixture, LocksAHeldFileForReading)
{
#ifdef _WIN32
    GTEST_SKIP() << "POSIX only: Windows holds a file by its share mode instead (HeldFilesWindows.HoldsByShareMode)";
#else
    const std::string path = Write("quiz.dat", "q");
    const auto lockSeen = [&] {
        const int other = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
        struct flock lock {};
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
#endif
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
    // Still open.
    EXPECT_EQ(std::fseek(stream, 0, SEEK_SET), 0);
    EXPECT_EQ(std::fgetc(stream), 'a');
    EXPECT_EQ(files.Adopt(nullptr).error.detail, "閉じています");
#ifdef _WIN32
    std::fclose(stream);
#else
    // A stream whose descriptor is closed beneath it; a folder.
    ::close(::fileno(stream));
    const OpenResult closedAdopted = files.Adopt(stream);
    std::fclose(stream); // fails, on a closed descriptor, and frees the stream
    EXPECT_EQ(closedAdopted.file, nullptr);
    EXPECT_EQ(closedAdopted.error.failure, OpenFailure::Other);
    EXPECT_EQ(closedAdopted.error.detail, "閉じています");

    std::FILE* dir = ::fdopen(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC), "r");
    ASSERT_NE(dir, nullptr);
    const OpenResult folderAdopted = files.Adopt(dir);
    EXPECT_EQ(folderAdopted.file, nullptr);
    EXPECT_EQ(folderAdopted.error.failure, OpenFailure::NotRegularFile);
    std::fclose(dir);
#endif
}

TEST_F(HeldFilesFixture, TakesTheLengthFromTheFileSystem)
{
#ifdef _WIN32
    GTEST_SKIP() << "POSIX only: on Windows nobody writes to a held file, whose share mode refuses writers";
#endif
    const std::string path = Write("grow.dat", "abc");
    auto file = files.Open(path).file;
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(file->Length(), 3u);
    std::ofstream(path, std::ios::binary | std::ios::app) << "defghij";
    EXPECT_EQ(file->Length(), 10u); // nothing was read, the length is still current
}

TEST_F(HeldFilesFixture, KnowsAHeldFileByAnyPathToIt)
{
    const std::string path = Write("held.dat", "q");
    const std::string other = Write("other.dat", "q");
    fs::create_hard_link(path, folder / "hardlink.dat");
#ifndef _WIN32
    // Windows gives the right to make a symbolic link to few accounts, and
    // wine makes none: POSIX only.
    fs::create_symlink(path, folder / "symlink.dat");
#endif
    const std::string dotted = (folder / "." / "held.dat").string();

    EXPECT_FALSE(files.IsHeld(path));
    auto file = files.Open(path).file;
    ASSERT_NE(file, nullptr);

    struct Case {
        std::string path;
        bool held;
    };
    std::vector<Case> cases = {
        {path, true},
        {dotted, true},
        {(folder / "hardlink.dat").string(), true},
        {other, false},
        {(folder / "none.dat").string(), false},
        {folder.string(), false},
    };
#ifndef _WIN32
    cases.push_back({(folder / "symlink.dat").string(), true});
#endif
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(files.IsHeld(c.path), c.held);
    }

#ifndef _WIN32
    struct stat status {};
    ASSERT_EQ(::stat(path.c_str(), &status), 0);
    EXPECT_TRUE(files.IsHeld(IdentityOf(status)));
#endif

    file.reset();
    for (const Case& c : cases)
        EXPECT_FALSE(files.IsHeld(c.path)) << c.path;
}

TEST_F(HeldFilesFixture, KeepsAFileHeldWhileAnyHandleToItIsOpen)
{
    const std::string path = Write("twice.dat", "q");
    auto first = files.Open(path).file;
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
    opener.reset();
    EXPECT_EQ(ReadAll(*file), "abc");
    file.reset(); // unregisters from what is left of the opener
}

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

// What a message shows of a path: on Windows its separators all
// backslashes, as the system writes paths (the toolkit's dialogs give
// slashes), a device's and a share's doubled ones too; on POSIX the path
// as it is, where a backslash is part of a name.
TEST(HeldFiles, ShowsAPathAsTheSystemWritesIt)
{
    const HeldFiles files;
    const struct {
        const char* path;
        const char* shown;
    } cases[] = {
#ifdef _WIN32
        {"C:/クイズ/ro.txt", "C:\\クイズ\\ro.txt"},
        {"//./aux", "\\\\.\\aux"},
        {"//server/share/結果.txt", "\\\\server\\share\\結果.txt"},
        {"C:\\already\\native.dat", "C:\\already\\native.dat"},
        {"C:/mixed\\both/q.dat", "C:\\mixed\\both\\q.dat"},
        {"C:/a\x7F\xC2\x85.dat", "C:\\a\\x7F\\xC2\\x85.dat"}, // no raw control character
#else
        {"/home/player/問題/公平判断.dat", "/home/player/問題/公平判断.dat"},
        {"/tmp/back\\slash.dat", "/tmp/back\\slash.dat"},
        {"/tmp/a\r\nb\x1b.dat", "/tmp/a\\x0D\\x0Ab\\x1B.dat"}, // no line of its own in a message
#endif
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(files.ShownPath(c.path), c.shown);
    }
}

} // namespace
} // namespace ordavia
