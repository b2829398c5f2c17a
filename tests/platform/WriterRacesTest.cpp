// What the atomic writer leaves behind when another program renames the
// target under it at the worst moments, or when it is killed half-way: its
// own temporary goes, whatever the outcome, and nothing else is removed,
// renamed to a temporary's name, or opened. POSIX only: named pipes,
// renameat2's exchange, seccomp, flock, kills.

#include "FileReplacer.h"
#include "FolderSnapshot.h"
#include "HeldFiles.h"
#include "SystemCallFilters.h"
#include "TempFolder.h"
#include "UniqueFd.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace ordavia {
namespace {

namespace fs = std::filesystem;
using testing::Snapshot;

const std::string Bytes = "new bytes\r\n";
const std::string Old = "old bytes\r\n";

// Runs `child` in a forked child and gives its wait status; the filters'
// own failures skip the case.
int InChild(const std::function<int()>& child)
{
    std::fflush(nullptr);
    const pid_t pid = ::fork();
    if (pid == 0)
        ::_exit(child());
    int status = 0;
    ::waitpid(pid, &status, 0);
    return status;
}

bool FilterMissing(int status, std::string& why)
{
    if (WIFEXITED(status) && WEXITSTATUS(status) == testing::NoFilterHere)
        why = "no system-call filter for this machine";
    else if (WIFEXITED(status) && WEXITSTATUS(status) == testing::FilterRefused)
        why = "the kernel refused the system-call filter (seccomp's user notification needs Linux 5.5)";
    return !why.empty();
}

// The names in a folder that have a temporary's form.
std::vector<std::string> Temporaries(const fs::path& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        if (entry.path().filename().string().starts_with(FileReplacer::TemporaryPrefix))
            names.push_back(entry.path().filename().string());
    return names;
}

// Whether anyone opened the watched file since the watch began.
bool Opened(int watch)
{
    alignas(inotify_event) char events[4096];
    return ::read(watch, events, sizeof events) > 0;
}

// Another program exchanges the target and a named pipe just before the
// writer's chosen renames, in every order that matters: the writer never
// leaves the pipe, the old file or its own under a temporary's name, and
// never opens the pipe.
TEST(WriterRaces, GivesBackWhatARenamerSwappedIn)
{
    std::set<int> everyCall, everyOther;
    for (int n = 1; n <= 200; ++n) {
        everyCall.insert(n);
        if (n % 2 == 1)
            everyOther.insert(n);
    }
    const struct {
        const char* name;
        std::set<int> before; // the renames (from 1) that the other program comes just before
    } cases[] = {
        {"no other program", {}},
        {"before the exchange", {1}},
        {"before the exchange and the first swap back", {1, 2}},
        {"before the first three", {1, 2, 3}},
        {"before the exchange and the second swap back", {1, 3}},
        {"before every rename", everyCall},
        {"before every other rename", everyOther},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const testing::TempFolder temp;
        const std::string path = temp.Write("result.txt", Old);
        const std::string pipe = temp / "pipe";
        ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
        struct stat pipeStatus {};
        ASSERT_EQ(::stat(pipe.c_str(), &pipeStatus), 0);
        const UniqueFd watch(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC));
        ASSERT_GE(::inotify_add_watch(watch.Get(), pipe.c_str(), IN_OPEN), 0);

        const int status = InChild([&] {
            testing::BeforeEachRename([&](int call) {
                if (c.before.contains(call))
                    ::renameat2(AT_FDCWD, path.c_str(), AT_FDCWD, pipe.c_str(), RENAME_EXCHANGE);
            });
            HeldFiles files;
            FileReplacer replacer;
            return static_cast<int>(replacer.Replace(path, Bytes, files).failure);
        });
        if (std::string why; FilterMissing(status, why)) {
            GTEST_SKIP() << why;
        }
        ASSERT_TRUE(WIFEXITED(status)) << "status " << status;
        const auto failure = static_cast<ReplaceFailure>(WEXITSTATUS(status));
        EXPECT_EQ(failure, c.before.empty() ? ReplaceFailure::None : ReplaceFailure::Changed);

        // The pipe under one of the two names, a regular file, old or new,
        // under the other, and nothing else.
        EXPECT_EQ(temp.Names(), (std::vector<std::string>{"pipe", "result.txt"}));
        int pipes = 0;
        for (const std::string& name : {path, pipe}) {
            struct stat seen {};
            ASSERT_EQ(::lstat(name.c_str(), &seen), 0);
            if (S_ISFIFO(seen.st_mode)) {
                ++pipes;
                EXPECT_EQ(seen.st_ino, pipeStatus.st_ino);
            } else {
                const std::string bytes = Snapshot(temp.path()).at(fs::path(name).filename().string());
                EXPECT_TRUE(bytes == Old || bytes == Bytes) << bytes;
            }
        }
        EXPECT_EQ(pipes, 1);
        if (c.before.empty()) {
            EXPECT_EQ(Snapshot(temp.path()).at("result.txt"), Bytes);
        }
        EXPECT_FALSE(Opened(watch.Get())) << "the pipe was opened";
    }
}

// A writer killed with its temporary under a name (for the exchange where
// the file system holds unnamed files, all along where it does not) leaves
// it; the next write into that folder removes it, and only it.
TEST(WriterRaces, AKillLeavesWhatTheNextWriteRemoves)
{
    class KilledMidWrite : public FileReplacer {
    protected:
        WriteStep WriteTemporary(TemporaryFile& file, std::string_view bytes) override
        {
            FileReplacer::WriteTemporary(file, bytes.substr(0, 3));
            ::raise(SIGKILL);
            return {0, EIO};
        }
    };
    const struct {
        const char* name;
        std::function<void()> filter;
        bool midWrite;
    } cases[] = {
        {"at the exchange", testing::KilledAtTheExchange, false},
        {"mid-write, without unnamed files", testing::WithoutUnnamedFilesOrSwaps, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const testing::TempFolder temp;
        const std::string path = temp.Write("quiz.dat", Old);
        const int status = InChild([&] {
            c.filter();
            HeldFiles files;
            KilledMidWrite killed;
            FileReplacer plain;
            (c.midWrite ? killed : plain).Replace(path, Bytes, files);
            return 0;
        });
        if (std::string why; FilterMissing(status, why)) {
            GTEST_SKIP() << why;
        }
        EXPECT_TRUE(WIFSIGNALED(status)) << "status " << status;
        ASSERT_EQ(Temporaries(temp.path()).size(), 1u);
        EXPECT_EQ(Snapshot(temp.path()).at("quiz.dat"), Old);

        HeldFiles files;
        FileReplacer next;
        ASSERT_TRUE(next.Replace(temp / "other.dat", Bytes, files));
        EXPECT_EQ(Snapshot(temp.path()), (std::map<std::string, std::string>{{"other.dat", Bytes}, {"quiz.dat", Old}}));
    }
}

// A temporary is known by more than its name: the next write removes a
// regular file of one link, named as a temporary, of this user, that no
// running writer holds; nothing else.
TEST(WriterRaces, RemovesOnlyWhatAKilledWriteLeft)
{
    const testing::TempFolder temp;
    const fs::path folder = temp.path();
    const std::string left = ".ordavia-Left01";
    temp.Write(left, "left\r\n");
    // What stays: each looks like a temporary in one way or another.
    const std::string running = temp.Write(".ordavia-Runs01", "running\r\n");
    const UniqueFd writer(::open(running.c_str(), O_WRONLY | O_CLOEXEC));
    ASSERT_EQ(::flock(writer.Get(), LOCK_EX | LOCK_NB), 0); // a writer that is still at it
    temp.Write(".ordavia-Link01", "linked\r\n");
    fs::create_hard_link(folder / ".ordavia-Link01", folder / "kept.txt");
    ASSERT_EQ(::mkfifo((folder / ".ordavia-Pipe01").c_str(), 0600), 0);
    fs::create_directory(folder / ".ordavia-Fold01");
    temp.Write("target.txt", "target\r\n");
    fs::create_symlink("target.txt", folder / ".ordavia-Sym001");
    for (const char* name : {".ordavia-Short", ".ordavia-Longer1", ".ordavia-Und_r1", "ordavia-NoDot1"})
        temp.Write(name, "named\r\n");
    fs::create_directory(folder / "sub");
    temp.Write("sub/.ordavia-Left02", "left elsewhere\r\n");
    if (::geteuid() == 0) {
        const std::string theirs = temp.Write(".ordavia-Their1", "theirs\r\n");
        ASSERT_EQ(::chown(theirs.c_str(), 61001, 61001), 0);
    }
    const UniqueFd watch(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC));
    ASSERT_GE(::inotify_add_watch(watch.Get(), (folder / ".ordavia-Pipe01").c_str(), IN_OPEN), 0);
    auto expected = Snapshot(folder);
    expected.erase(left);
    expected["result.txt"] = Bytes;

    HeldFiles files;
    FileReplacer replacer;
    ASSERT_TRUE(replacer.Replace(temp / "result.txt", Bytes, files));
    EXPECT_EQ(Snapshot(folder), expected);
    EXPECT_FALSE(Opened(watch.Get())) << "the pipe was opened";
}

// A temporary that a running writer is making under a name (a second
// ordavia-dat in the same folder) is never removed as a leftover: the two
// writes both finish.
TEST(WriterRaces, TwoWritersInOneFolderLeaveEachOtherAlone)
{
    const testing::TempFolder temp;
    class Meanwhile : public FileReplacer {
    public:
        explicit Meanwhile(std::function<void()> during) : during_(std::move(during)) {}

    protected:
        WriteStep WriteTemporary(TemporaryFile& file, std::string_view bytes) override
        {
            if (during_)
                std::exchange(during_, nullptr)();
            return FileReplacer::WriteTemporary(file, bytes);
        }

    private:
        std::function<void()> during_;
    };
    for (const bool unnamed : {true, false}) {
        SCOPED_TRACE(unnamed ? "unnamed" : "named");
        const int status = InChild([&] {
            if (!unnamed)
                testing::WithoutUnnamedFilesOrSwaps();
            HeldFiles files;
            bool second = false;
            // While the first is written, the second write starts, and
            // finishes, in the same folder.
            Meanwhile first([&] {
                FileReplacer other;
                second = static_cast<bool>(other.Replace(temp / "second.txt", Bytes, files));
            });
            const bool written = static_cast<bool>(first.Replace(temp / "first.txt", Bytes, files));
            return (written ? 0 : 1) | (second ? 0 : 2);
        });
        if (std::string why; FilterMissing(status, why)) {
            GTEST_SKIP() << why;
        }
        ASSERT_TRUE(WIFEXITED(status)) << "status " << status;
        EXPECT_EQ(WEXITSTATUS(status), 0);
        EXPECT_EQ(Snapshot(temp.path()),
                  (std::map<std::string, std::string>{{"first.txt", Bytes}, {"second.txt", Bytes}}));
        fs::remove(temp.path() / "first.txt");
        fs::remove(temp.path() / "second.txt");
    }
}

} // namespace
} // namespace ordavia
