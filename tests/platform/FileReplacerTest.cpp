// The atomic writer that the save and ordavia-dat share: where a name leads,
// what it refuses to replace, and what it leaves behind (nothing but the
// new file). What only POSIX has (links that a test can make, named pipes,
// sockets and device nodes in the file system, flock, modes and owners,
// signals, fork) is tested on POSIX alone and skipped on Windows with the
// reason; Windows' own ways are in windows/FileReplacerWindowsTest.cpp.

#include "FileReplacer.h"
#include "FolderSnapshot.h"
#include "HeldFiles.h"
#include "SecondGame.h"
#include "TempFolder.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cctype>
#include <csignal>
#include <cstddef>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#ifndef _WIN32
#include "SystemCallFilters.h"
#include "TemporaryFile.h"
#include "UniqueFd.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/inotify.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace ordavia {
namespace {

namespace fs = std::filesystem;

const std::string Bytes = "new bytes\r\n";
const std::string Old = "old bytes\r\n";
const std::string LongestName = std::string(251, 'n') + ".dat";

using testing::Snapshot;

class ReplacerFixture : public ::testing::Test {
public:
    std::string Write(const std::string& name, const std::string& bytes = Old) { return temp.Write(name, bytes); }

    const fs::path& Folder() const { return folder; }

    std::string skip; // why the case cannot run here

    // The file held as the game holds its question file.
    void Hold(const std::string& path)
    {
        held = files.Open(path).file;
        ASSERT_NE(held, nullptr);
    }

    void HoldElsewhere(const std::string& path)
    {
        secondGame = std::make_unique<testing::SecondGame>(path);
        ASSERT_TRUE(secondGame->Holding());
    }

    // What only a POSIX system makes, in the folder; on Windows the case is
    // skipped with the reason.
    enum class Shared { No, Yes };
#ifdef _WIN32
    void FlockElsewhere(const std::string&, Shared)
    {
        skip = "POSIX only: flock";
    }
    void Link(const std::string&, const std::string&)
    {
        skip = "POSIX only: Windows gives few accounts the right to make a symbolic link, and wine makes none";
    }
    void MakeNamedPipe(const std::string&)
    {
        skip = "POSIX only: a Windows pipe is never a name in a folder";
    }
    void MakeSocket(const std::string&)
    {
        skip = "POSIX only: a socket in the file system";
    }
    void MakeDeviceNode(const std::string&)
    {
        skip = "POSIX only: a device node in the file system";
    }
#else
    // A whole-file lock (flock) on the file, held by an open file
    // description of its own, as another program holds one.
    void FlockElsewhere(const std::string& path, Shared shared)
    {
        flocked = UniqueFd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
        ASSERT_TRUE(flocked);
        ASSERT_EQ(::flock(flocked.Get(), (shared == Shared::Yes ? LOCK_SH : LOCK_EX) | LOCK_NB), 0);
    }
    void Link(const std::string& target, const std::string& name)
    {
        fs::create_symlink(target, folder / name);
    }
    void MakeNamedPipe(const std::string& name)
    {
        EXPECT_EQ(::mkfifo((folder / name).c_str(), 0600), 0);
    }
    void MakeSocket(const std::string& name)
    {
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        const std::string path = (folder / name).string();
        EXPECT_LT(path.size(), sizeof address.sun_path);
        path.copy(address.sun_path, sizeof address.sun_path - 1);
        EXPECT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
        ::close(fd);
    }
    // A device node of its own, never one of /dev: only root makes one.
    void MakeDeviceNode(const std::string& name)
    {
        if (::mknod((folder / name).c_str(), S_IFCHR | 0600, makedev(1, 3)) != 0)
            skip = "no device node can be made here (root only)";
    }
#endif

protected:
    testing::TempFolder temp;
    const fs::path folder = temp.path();
    HeldFiles files;
    std::unique_ptr<InputFile> held;
    std::unique_ptr<testing::SecondGame> secondGame;
#ifndef _WIN32
    UniqueFd flocked;
#endif
};

struct ReplaceCase {
    const char* name;
    // Makes the files and returns the path to write, relative to the folder.
    std::function<std::string(ReplacerFixture&)> setUp;
    ReplaceFailure failure;
    const char* landsIn; // where the bytes go, relative to the folder; "" when refused
};

void PrintTo(const ReplaceCase& c, std::ostream* os)
{
    *os << c.name;
}

// A chain of `links` links ending at quiz.dat; the path of its first.
std::string Chain(ReplacerFixture& f, int links)
{
    f.Write("quiz.dat");
    std::string next = "quiz.dat";
    for (int n = 1; n <= links && f.skip.empty(); ++n) {
        const std::string name = "link" + std::to_string(n);
        f.Link(next, name);
        next = name;
    }
    return next;
}

class Replaces : public ReplacerFixture, public ::testing::WithParamInterface<ReplaceCase> {};

TEST_P(Replaces, WhatTheNameLeadsToOrNothing)
{
    const ReplaceCase& c = GetParam();
    const std::string path = (folder / c.setUp(*this)).string();
    if (!skip.empty())
        GTEST_SKIP() << skip;
    ASSERT_FALSE(HasFailure());
    auto expected = Snapshot(folder);
    if (*c.landsIn != '\0')
        expected[c.landsIn] = Bytes;

    FileReplacer replacer;
    const ReplaceResult checked = replacer.Check(path, files);
    const ReplaceResult result = replacer.Replace(path, Bytes, files);
    EXPECT_EQ(result.failure, c.failure) << "error " << result.errorNumber;
    // None of these depends on the write: the check foresees them all.
    EXPECT_EQ(checked.failure, c.failure);
    EXPECT_EQ(Snapshot(folder), expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Replaces,
    ::testing::Values(ReplaceCase{"a new file", [](ReplacerFixture&) { return std::string("new.dat"); },
                                  ReplaceFailure::None, "new.dat"},
                      ReplaceCase{"an existing file",
                                  [](ReplacerFixture& f) {
                                      f.Write("old.dat");
                                      return std::string("old.dat");
                                  },
                                  ReplaceFailure::None, "old.dat"},
                      ReplaceCase{"through a link to its target",
                                  [](ReplacerFixture& f) {
                                      f.Write("target.dat");
                                      f.Link("target.dat", "link.dat");
                                      return std::string("link.dat");
                                  },
                                  ReplaceFailure::None, "target.dat"},
                      ReplaceCase{"through a dangling link, making its target",
                                  [](ReplacerFixture& f) {
                                      fs::create_directory(f.Folder() / "sub");
                                      f.Link("sub/made.dat", "link.dat");
                                      return std::string("link.dat");
                                  },
                                  ReplaceFailure::None, "sub/made.dat"},
                      ReplaceCase{"through 40 links, as many as the kernel follows",
                                  [](ReplacerFixture& f) { return Chain(f, 40); }, ReplaceFailure::None, "quiz.dat"},
                      ReplaceCase{"through 41 links", [](ReplacerFixture& f) { return Chain(f, 41); },
                                  ReplaceFailure::Unresolvable, ""},
                      ReplaceCase{"through a loop of links",
                                  [](ReplacerFixture& f) {
                                      f.Link("b", "a");
                                      f.Link("a", "b");
                                      return std::string("a");
                                  },
                                  ReplaceFailure::Unresolvable, ""},
                      // sub leads elsewhere, so sub/.. is elsewhere's parent, not here.
                      ReplaceCase{"a link whose target climbs out of a linked folder",
                                  [](ReplacerFixture& f) {
                                      fs::create_directories(f.Folder() / "far/deep");
                                      f.Write("good.dat");
                                      f.Link("far/deep", "sub");
                                      f.Link("sub/../good.dat", "trick.txt");
                                      return std::string("trick.txt");
                                  },
                                  ReplaceFailure::None, "far/good.dat"},
                      ReplaceCase{"a named pipe",
                                  [](ReplacerFixture& f) {
                                      f.MakeNamedPipe("pipe.dat");
                                      return std::string("pipe.dat");
                                  },
                                  ReplaceFailure::NotRegularFile, ""},
                      ReplaceCase{"a link to a named pipe",
                                  [](ReplacerFixture& f) {
                                      f.MakeNamedPipe("pipe");
                                      f.Link("pipe", "link.dat");
                                      return std::string("link.dat");
                                  },
                                  ReplaceFailure::NotRegularFile, ""},
                      ReplaceCase{"a socket",
                                  [](ReplacerFixture& f) {
                                      f.MakeSocket("socket.dat");
                                      return std::string("socket.dat");
                                  },
                                  ReplaceFailure::NotRegularFile, ""},
                      ReplaceCase{"a device node",
                                  [](ReplacerFixture& f) {
                                      f.MakeDeviceNode("null.dat");
                                      return std::string("null.dat");
                                  },
                                  ReplaceFailure::NotRegularFile, ""},
                      ReplaceCase{"a folder",
                                  [](ReplacerFixture& f) {
                                      fs::create_directory(f.Folder() / "folder.dat");
                                      return std::string("folder.dat");
                                  },
                                  ReplaceFailure::IsFolder, ""},
                      ReplaceCase{"a name ending in a slash", [](ReplacerFixture&) { return std::string("new.dat/"); },
                                  ReplaceFailure::IsFolder, ""},
                      ReplaceCase{"a missing folder", [](ReplacerFixture&) { return std::string("none/new.dat"); },
                                  ReplaceFailure::MissingFolder, ""},
                      ReplaceCase{"the held file",
                                  [](ReplacerFixture& f) {
                                      f.Hold(f.Write("quiz.dat"));
                                      return std::string("quiz.dat");
                                  },
                                  ReplaceFailure::Held, ""},
                      ReplaceCase{"a hard link to the held file",
                                  [](ReplacerFixture& f) {
                                      f.Hold(f.Write("quiz.dat"));
                                      fs::create_hard_link(f.Folder() / "quiz.dat", f.Folder() / "hard.txt");
                                      return std::string("hard.txt");
                                  },
                                  ReplaceFailure::Held, ""},
                      ReplaceCase{"a file another process holds",
                                  [](ReplacerFixture& f) {
                                      f.HoldElsewhere(f.Write("quiz.dat"));
                                      return std::string("quiz.dat");
                                  },
                                  ReplaceFailure::HeldElsewhere, ""},
                      ReplaceCase{"a file another program holds a shared flock on",
                                  [](ReplacerFixture& f) {
                                      f.FlockElsewhere(f.Write("quiz.dat"), ReplacerFixture::Shared::Yes);
                                      return std::string("quiz.dat");
                                  },
                                  ReplaceFailure::HeldElsewhere, ""},
                      ReplaceCase{"a file another program holds an exclusive flock on",
                                  [](ReplacerFixture& f) {
                                      f.FlockElsewhere(f.Write("quiz.dat"), ReplacerFixture::Shared::No);
                                      return std::string("quiz.dat");
                                  },
                                  ReplaceFailure::HeldElsewhere, ""},
                      // The temporary name is short enough beside the longest name.
                      ReplaceCase{"a name of 255 bytes", [](ReplacerFixture&) { return LongestName; },
                                  ReplaceFailure::None, LongestName.c_str()},
                      ReplaceCase{"a name of 256 bytes",
                                  [](ReplacerFixture&) { return std::string(252, 'n') + ".dat"; },
                                  ReplaceFailure::Other, ""}),
    [](const auto& info) {
        std::string name;
        for (const char* p = info.param.name; *p; ++p)
            name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
        return name;
    });

TEST_F(ReplacerFixture, KeepsTheModeOfTheFileItReplaces)
{
#ifdef _WIN32
    GTEST_SKIP() << "POSIX only: a Windows file has no mode; ReplaceFileW gives the new file the old one's attributes "
                    "and security";
#else
    const std::string path = Write("quiz.dat");
    ASSERT_EQ(::chmod(path.c_str(), 0640), 0);
    FileReplacer replacer;
    ASSERT_TRUE(replacer.Replace(path, Bytes, files));
    struct stat status {};
    ASSERT_EQ(::stat(path.c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 07777, 0640u);

    // A new file takes the umask, whatever it is.
    const mode_t mask = ::umask(0007);
    ASSERT_TRUE(replacer.Replace((folder / "new.dat").string(), Bytes, files));
    ::umask(mask);
    ASSERT_EQ(::stat((folder / "new.dat").c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 07777, 0660u);
#endif
}

// Between the write and the rename the name is looked at once more: a link
// to the held file that appears there is not renamed over either.
TEST_F(ReplacerFixture, RefusesANameThatChangedWhileWriting)
{
#ifdef _WIN32
    GTEST_SKIP()
        << "POSIX only: it makes a symbolic link, which Windows lets few accounts make and wine does not make at all";
#else
    class Swapping : public FileReplacer {
    public:
        explicit Swapping(fs::path folder) : folder_(std::move(folder)) {}

    protected:
        WriteStep WriteTemporary(TemporaryFile& file, std::string_view bytes) override
        {
            std::error_code ignored;
            fs::create_symlink("quiz.dat", folder_ / "result.txt", ignored);
            return FileReplacer::WriteTemporary(file, bytes);
        }

    private:
        fs::path folder_;
    };
    Hold(Write("quiz.dat"));
    const auto before = Snapshot(folder);
    Swapping replacer(folder);
    EXPECT_EQ(replacer.Replace((folder / "result.txt").string(), Bytes, files).failure, ReplaceFailure::Changed);
    auto expected = before;
    expected["result.txt"] = "-> quiz.dat";
    EXPECT_EQ(Snapshot(folder), expected);
#endif
}

#ifndef _WIN32
// A second game that takes up the file after the check (while the game
// asks for the handle name) keeps it: nothing is written.
TEST_F(ReplacerFixture, RefusesAFileHeldAfterTheCheck)
{
    const std::string path = Write("quiz.dat");
    FileReplacer replacer;
    CheckResult checked = replacer.Check(path, files);
    ASSERT_TRUE(checked);
    HoldElsewhere(path);
    EXPECT_EQ(replacer.Replace(std::move(checked.target), Bytes, files).failure, ReplaceFailure::HeldElsewhere);
    EXPECT_EQ(Snapshot(folder), (std::map<std::string, std::string>{{"quiz.dat", Old}}));
}

// Japanese names in the folder and the file alike, which Windows takes as
// UTF-16: written, held, and refused once held.
TEST_F(ReplacerFixture, WritesAndHoldsJapaneseNames)
{
    fs::create_directory(folder / testing::PathOf("問題集"));
    const std::string path = temp / "問題集/公平な判断（その二）.dat";
    FileReplacer replacer;
    ASSERT_TRUE(replacer.Replace(path, Bytes, files));
    Hold(path);
    EXPECT_TRUE(files.IsHeld(path));
    EXPECT_EQ(replacer.Replace(path, Old, files).failure, ReplaceFailure::Held);
    EXPECT_EQ(Snapshot(folder),
              (std::map<std::string, std::string>{{"問題集", "type 2"}, {"問題集/公平な判断（その二）.dat", Bytes}}));
}

// Another program takes up the free name while the bytes are written: its
// file stays, and the write is refused.
TEST_F(ReplacerFixture, RefusesANameTakenWhileWriting)
{
    class Taking : public FileReplacer {
    public:
        explicit Taking(std::string path) : path_(std::move(path)) {}

    protected:
        WriteStep WriteTemporary(TemporaryFile& file, std::string_view bytes) override
        {
            std::ofstream(testing::PathOf(path_), std::ios::binary) << "theirs\r\n";
            return FileReplacer::WriteTemporary(file, bytes);
        }

    private:
        std::string path_;
    };
    const std::string path = temp / "result.txt";
    Taking replacer(path);
    EXPECT_EQ(replacer.Replace(path, Bytes, files).failure, ReplaceFailure::Changed);
    EXPECT_EQ(Snapshot(folder), (std::map<std::string, std::string>{{"result.txt", "theirs\r\n"}}));
}

using testing::WithoutUnnamedFilesOrSwaps;

// Whether the folder takes unnamed files, as tmpfs, ext4, xfs and btrfs do.
bool TakesUnnamedFiles(const fs::path& folder)
{
    const UniqueFd fd(::open(folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600));
    return static_cast<bool>(fd);
}
#endif

// A signal that ends the program mid-write takes the temporary file with
// it; one that the program ignores stays ignored.
TEST_F(ReplacerFixture, ASignalMidWriteLeavesNothingBehind)
{
#ifdef _WIN32
    GTEST_SKIP() << "POSIX only: signals and fork; FileReplacerWindows.CtrlCMidWriteLeavesNothingBehind holds Windows "
                    "to the same";
#else
    const struct {
        const char* name;
        int number;
        bool ignored;
    } cases[] = {
        {"SIGINT", SIGINT, false},           {"SIGTERM", SIGTERM, false}, {"SIGHUP", SIGHUP, false},
        {"SIGPIPE", SIGPIPE, false},         {"SIGUSR1", SIGUSR1, false}, {"SIGUSR2", SIGUSR2, false},
        {"SIGALRM", SIGALRM, false},         {"SIGXCPU", SIGXCPU, false}, {"SIGRTMIN", SIGRTMIN, false},
        {"SIGPIPE, ignored", SIGPIPE, true},
    };
    class Interrupted : public FileReplacer {
    public:
        explicit Interrupted(int number) : FileReplacer(Signals::CleanUp), number_(number) {}

    protected:
        WriteStep WriteTemporary(TemporaryFile& file, std::string_view bytes) override
        {
            const WriteStep written = FileReplacer::WriteTemporary(file, bytes.substr(0, (bytes.size() + 1) / 2));
            ::raise(number_);
            return written;
        }

    private:
        int number_;
    };

    const std::string path = Write("quiz.dat");
    // Where the temporary file has a name too, as on a file system without
    // unnamed files.
    for (const bool named : {false, true})
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (named ? ", named" : ""));
            const pid_t child = ::fork();
            if (child == 0) {
                if (named)
                    WithoutUnnamedFilesOrSwaps();
                if (c.ignored)
                    std::signal(c.number, SIG_IGN);
                Interrupted replacer(c.number);
                const ReplaceResult result = replacer.Replace(path, Bytes, files);
                ::_exit(result ? 0 : 10 + static_cast<int>(result.failure));
            }
            int status = 0;
            ASSERT_EQ(::waitpid(child, &status, 0), child);
            if (c.ignored) {
                EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
                EXPECT_EQ(Snapshot(folder), (std::map<std::string, std::string>{{"quiz.dat", Bytes}}));
                Write("quiz.dat");
            } else {
                EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == c.number) << "status " << status;
                EXPECT_EQ(Snapshot(folder), (std::map<std::string, std::string>{{"quiz.dat", Old}}));
            }
        }
#endif
}

// What Check found is what Replace writes to: a name that has come to mean
// something else in between (as while the game asks for the handle name) is
// refused, and nothing is written anywhere.
TEST_F(ReplacerFixture, WritesOnlyToWhatTheCheckFound)
{
    const struct {
        const char* name;
        const char* path;
        std::function<void(ReplacerFixture&)> before;  // makes the files
        std::function<void(ReplacerFixture&)> between; // changes them after the check
        ReplaceFailure failure;
    } cases[] = {
        {"a file left as it was", "result.txt", [](ReplacerFixture& f) { f.Write("result.txt"); },
         [](ReplacerFixture&) {}, ReplaceFailure::None},
        {"a new name left free", "result.txt", [](ReplacerFixture&) {}, [](ReplacerFixture&) {}, ReplaceFailure::None},
#ifndef _WIN32
        // POSIX only: on Windows no test can make a link (wine makes none).
        {"a link made at a free name", "result.txt", [](ReplacerFixture& f) { f.Write("notes.txt"); },
         [](ReplacerFixture& f) { fs::create_symlink("notes.txt", f.Folder() / "result.txt"); },
         ReplaceFailure::Changed},
#endif
        {"a file made at a free name", "result.txt", [](ReplacerFixture&) {},
         [](ReplacerFixture& f) { f.Write("result.txt", "theirs\r\n"); }, ReplaceFailure::Changed},
        {"the file replaced by another", "result.txt", [](ReplacerFixture& f) { f.Write("result.txt"); },
         [](ReplacerFixture& f) {
             f.Write("other.txt", "theirs\r\n");
             fs::rename(f.Folder() / "other.txt", f.Folder() / "result.txt");
         },
         ReplaceFailure::Changed},
        {"the file removed", "result.txt", [](ReplacerFixture& f) { f.Write("result.txt"); },
         [](ReplacerFixture& f) { fs::remove(f.Folder() / "result.txt"); }, ReplaceFailure::Changed},
#ifndef _WIN32
        // POSIX only: on Windows the checked folder stays where it is
        // (FileReplacerWindows.HoldsTheCheckedFolderInPlace), and no test
        // can make a link.
        {"the folder moved away and a link to another put in its place", "sub/result.txt",
         [](ReplacerFixture& f) {
             fs::create_directories(f.Folder() / "sub");
             fs::create_directories(f.Folder() / "elsewhere");
         },
         [](ReplacerFixture& f) {
             fs::rename(f.Folder() / "sub", f.Folder() / "moved");
             fs::create_directory_symlink("elsewhere", f.Folder() / "sub");
         },
         ReplaceFailure::Changed},
#endif
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(folder);
        fs::create_directory(folder);
        c.before(*this);
        FileReplacer replacer;
        CheckResult checked = replacer.Check((folder / c.path).string(), files);
        ASSERT_TRUE(checked) << static_cast<int>(checked.failure);
        c.between(*this);
        auto expected = Snapshot(folder);
        if (c.failure == ReplaceFailure::None)
            expected[c.path] = Bytes;
        EXPECT_EQ(replacer.Replace(std::move(checked.target), Bytes, files).failure, c.failure);
        EXPECT_EQ(Snapshot(folder), expected);
    }
}

// Root replacing another user's file leaves it that user's, with its mode.
TEST_F(ReplacerFixture, KeepsTheOwnerAndGroupOfTheFileItReplaces)
{
#ifdef _WIN32
    GTEST_SKIP() << "POSIX only: owners and groups; ReplaceFileW keeps a Windows file's security";
#else
    if (::geteuid() != 0)
        GTEST_SKIP() << "only root can give a file to another user";
    const std::string path = Write("quiz.dat");
    ASSERT_EQ(::chown(path.c_str(), 61001, 61002), 0);
    ASSERT_EQ(::chmod(path.c_str(), 02664), 0); // the set-group-ID bit survives the change of owner
    FileReplacer replacer;
    ASSERT_TRUE(replacer.Replace(path, Bytes, files));
    struct stat status {};
    ASSERT_EQ(::stat(path.c_str(), &status), 0);
    EXPECT_EQ(status.st_uid, 61001u);
    EXPECT_EQ(status.st_gid, 61002u);
    EXPECT_EQ(status.st_mode & 07777, 02664u);
    EXPECT_EQ(Snapshot(folder), (std::map<std::string, std::string>{{"quiz.dat", Bytes}}));
#endif
}

// While the bytes are written, the folder shows no temporary file where it
// can hold one without a name, and a named one where it cannot; either way
// the new file and nothing else is there afterwards.
TEST_F(ReplacerFixture, WritesWithoutANameWhereTheFileSystemAllows)
{
#ifdef _WIN32
    GTEST_SKIP() << "POSIX only: unnamed files (O_TMPFILE); on Windows the temporary has a name, and goes with the "
                    "program until it is in place";
#else
    if (!TakesUnnamedFiles(folder))
        GTEST_SKIP() << "the temporary folder's file system holds no unnamed files";
    class Looking : public FileReplacer {
    public:
        explicit Looking(fs::path folder) : folder_(std::move(folder)) {}
        std::size_t seen = 0; // names in the folder while writing

    protected:
        WriteStep WriteTemporary(TemporaryFile& file, std::string_view bytes) override
        {
            seen = Snapshot(folder_).size();
            return FileReplacer::WriteTemporary(file, bytes);
        }

    private:
        fs::path folder_;
    };
    for (const bool unnamed : {true, false}) {
        SCOPED_TRACE(unnamed ? "unnamed" : "named");
        const pid_t child = ::fork();
        if (child == 0) {
            if (!unnamed)
                WithoutUnnamedFilesOrSwaps();
            Write("old.dat");
            Looking replacer(folder);
            // A replaced file and a new one: while writing, the folder holds
            // the old file, and a temporary only when it has a name.
            int status = 0;
            if (!replacer.Replace((folder / "old.dat").string(), Bytes, files))
                status |= 1;
            if (replacer.seen != (unnamed ? 1u : 2u))
                status |= 2;
            if (!replacer.Replace((folder / "new.dat").string(), Bytes, files))
                status |= 4;
            if (replacer.seen != (unnamed ? 1u : 2u))
                status |= 8;
            ::_exit(status);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status));
        ASSERT_NE(WEXITSTATUS(status), 98) << "no filter for this machine's system calls";
        ASSERT_NE(WEXITSTATUS(status), 99) << "the system-call filter was refused";
        EXPECT_EQ(WEXITSTATUS(status), 0);
        EXPECT_EQ(Snapshot(folder), (std::map<std::string, std::string>{{"new.dat", Bytes}, {"old.dat", Bytes}}));
        fs::remove(folder / "new.dat");
        fs::remove(folder / "old.dat");
    }
#endif
}

// Not even a kill -9 mid-write leaves anything behind where the temporary
// file has no name.
TEST_F(ReplacerFixture, AKillMidWriteLeavesNothingBehind)
{
#ifdef _WIN32
    GTEST_SKIP() << "POSIX only: kill -9 and fork; FileReplacerWindows.TheTemporaryGoesWithAKilledProgram holds "
                    "Windows to the same";
#else
    if (!TakesUnnamedFiles(folder))
        GTEST_SKIP() << "the temporary folder's file system holds no unnamed files";
    class Killed : public FileReplacer {
    protected:
        WriteStep WriteTemporary(TemporaryFile& file, std::string_view bytes) override
        {
            FileReplacer::WriteTemporary(file, bytes.substr(0, (bytes.size() + 1) / 2));
            ::raise(SIGKILL);
            return {0, EIO};
        }
    };
    const std::string path = Write("quiz.dat");
    const pid_t child = ::fork();
    if (child == 0) {
        Killed replacer;
        replacer.Replace(path, Bytes, files);
        ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "status " << status;
    EXPECT_EQ(Snapshot(folder), (std::map<std::string, std::string>{{"quiz.dat", Old}}));
#endif
}

// Another program swaps the target for a named pipe and back, in a loop, as
// fast as it can, while the writer replaces it again and again: the pipe is
// never replaced nor opened, and nothing is left under a temporary's name,
// whatever the writer saw when it looked.
TEST_F(ReplacerFixture, NeverReplacesWhatWasSwappedInAfterTheCheck)
{
#ifdef _WIN32
    GTEST_SKIP() << "POSIX only: named pipes in a folder and renameat2's exchange";
#else
    const std::string path = Write("result.txt");
    const fs::path pipe = folder / "pipe";
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    struct stat pipeStatus {};
    ASSERT_EQ(::stat(pipe.c_str(), &pipeStatus), 0);
    const UniqueFd watch(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC));
    ASSERT_GE(::inotify_add_watch(watch.Get(), pipe.c_str(), IN_OPEN), 0); // the pipe, under either name

    std::atomic<bool> stop{false};
    std::atomic<long> swaps{0};
    std::thread swapper([&] {
        while (!stop)
            if (::renameat2(AT_FDCWD, path.c_str(), AT_FDCWD, pipe.c_str(), RENAME_EXCHANGE) == 0)
                ++swaps;
    });
    std::map<ReplaceFailure, int> outcomes;
    FileReplacer replacer;
    for (int round = 0; round < 400; ++round)
        ++outcomes[replacer.Replace(path, Bytes, files).failure];
    stop = true;
    swapper.join();

    EXPECT_GT(swaps.load(), 0);
    for (const auto& [failure, count] : outcomes)
        EXPECT_TRUE(failure == ReplaceFailure::None || failure == ReplaceFailure::Changed ||
                    failure == ReplaceFailure::NotRegularFile)
            << static_cast<int>(failure) << " " << count << " times";
    // The pipe is still there under one of the two names, and a regular
    // file under the other; nothing else.
    std::vector<std::string> pipes;
    for (const auto& entry : fs::directory_iterator(folder)) {
        struct stat status {};
        ASSERT_EQ(::lstat(entry.path().c_str(), &status), 0);
        if (S_ISFIFO(status.st_mode)) {
            EXPECT_EQ(status.st_ino, pipeStatus.st_ino);
            pipes.push_back(entry.path().filename().string());
        } else {
            EXPECT_TRUE(S_ISREG(status.st_mode)) << entry.path();
        }
    }
    EXPECT_EQ(pipes.size(), 1u);
    EXPECT_EQ(temp.Names(), (std::vector<std::string>{"pipe", "result.txt"}));
    // Looked at, never opened: not even to see whether another program
    // holds a lock on it.
    alignas(inotify_event) char events[4096];
    EXPECT_LT(::read(watch.Get(), events, sizeof events), 0) << "the pipe was opened";
    std::cout << "swaps " << swaps.load() << ", written " << outcomes[ReplaceFailure::None] << ", changed "
              << outcomes[ReplaceFailure::Changed] << ", a pipe when looked at "
              << outcomes[ReplaceFailure::NotRegularFile] << "\n";
#endif
}

} // namespace
} // namespace ordavia
