// The lock files that tell an editor another has its file, and the user's
// private folder of recovery copies, on the system the tests run on.

#include "LockFile.h"
#include "UserFolders.h"

#include "SecondGame.h"
#include "TempFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>

#ifndef _WIN32
#include <sys/stat.h>
#endif

namespace ordavia {
namespace {

using testing::TempFolder;

bool Exists(const std::string& path)
{
    return std::filesystem::exists(testing::PathOf(path));
}

TEST(LockFile, IsHeldUntilLetGoAndThenGoes)
{
    TempFolder folder;
    const std::string path = folder / ".quiz.dat.ordavia-lock";
    LockResult first = TakeLock(path, "first holder\n");
    ASSERT_TRUE(first) << first.errorNumber;
    EXPECT_TRUE(Exists(path));
    // Taken again, in this process or by another, it is held and says by
    // whom.
    const LockResult second = TakeLock(path, "second holder\n");
    EXPECT_EQ(second.failure, LockFailure::HeldElsewhere);
    EXPECT_EQ(second.holder, "first holder\n");
    EXPECT_EQ(second.lock, nullptr);
    first.lock.reset();
    EXPECT_FALSE(Exists(path));
    EXPECT_TRUE(TakeLock(path, "third holder\n"));
}

// A program that holds the lock and ends without letting it go: the lock
// goes with it, whatever is left on the disk.
TEST(LockFile, ACrashLeavesNoStaleLock)
{
    TempFolder folder;
    const std::string path = folder / ".quiz.dat.ordavia-lock";
    testing::SecondGame editor(path, testing::SecondGame::Hold::LockFile);
    ASSERT_TRUE(editor.Holding());
    const LockResult held = TakeLock(path, "this one\n");
    EXPECT_EQ(held.failure, LockFailure::HeldElsewhere);
    EXPECT_NE(held.holder.find("second\nsomeone\n"), std::string::npos) << held.holder;
    editor.Kill();
    const LockResult taken = TakeLock(path, "this one\n");
    ASSERT_TRUE(taken);
    EXPECT_EQ(TakeLock(path, "another\n").holder, "this one\n");
}

TEST(LockFile, CannotBeMadeWhereTheFolderIsMissing)
{
    TempFolder folder;
    const LockResult result = TakeLock(folder / "missing/.lock", "x");
    EXPECT_EQ(result.failure, LockFailure::CannotMake);
    EXPECT_NE(result.errorNumber, 0);
}

#ifndef _WIN32
std::string Contents(const std::string& path)
{
    std::ifstream in(testing::PathOf(path), std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// What a crash leaves of a lock file on POSIX is only a file: taken over.
TEST(LockFile, TakesOverAFileThatNobodyHolds)
{
    TempFolder folder;
    const std::string path = folder / ".lock";
    std::ofstream(path) << "left behind by a crash\n";
    const LockResult taken = TakeLock(path, "mine\n");
    ASSERT_TRUE(taken);
    EXPECT_EQ(Contents(path), "mine\n");
    // A link or a pipe in its place is never opened as a lock.
    std::filesystem::remove(path);
    std::filesystem::create_symlink(folder / "elsewhere", path);
    EXPECT_EQ(TakeLock(path, "x").failure, LockFailure::CannotMake);
    EXPECT_FALSE(Exists(folder / "elsewhere"));
    std::filesystem::remove(path);
    ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
    EXPECT_EQ(TakeLock(path, "x").failure, LockFailure::CannotMake);
}

mode_t ModeOf(const std::string& path)
{
    struct stat status {};
    return ::lstat(path.c_str(), &status) == 0 ? status.st_mode & 07777 : 0;
}

TEST(PrivateFolder, IsMadeForTheUserAlone)
{
    TempFolder folder;
    const std::string path = folder / "state/ordavia/recovery";
    ASSERT_TRUE(MakePrivateFolder(path));
    EXPECT_EQ(ModeOf(path), 0700u);
    EXPECT_EQ(ModeOf(folder / "state"), 0700u);
    // One that others may enter is made the user's alone.
    ASSERT_EQ(::chmod(path.c_str(), 0755), 0);
    ASSERT_TRUE(MakePrivateFolder(path));
    EXPECT_EQ(ModeOf(path), 0700u);
    EXPECT_TRUE(MakePrivateFile(path + "/copy.json"));
    EXPECT_EQ(ModeOf(path + "/copy.json"), 0600u);
    EXPECT_TRUE(MakePrivateFile(path + "/copy.json")); // there already
}

TEST(PrivateFolder, IsRefusedWhereOthersCouldTakeItsPlace)
{
    TempFolder folder;
    const struct {
        const char* name;
        std::function<std::string()> make; // the folder asked for
        PrivateFolderFailure failure;
    } cases[] = {
        {"on the way through a folder that others may write to",
         [&] {
             std::filesystem::create_directory(folder / "shared");
             ::chmod((folder / "shared").c_str(), 0777);
             return folder / "shared/recovery";
         },
         PrivateFolderFailure::NotPrivate},
        {"a link in its place",
         [&] {
             std::filesystem::create_directory(folder / "real");
             std::filesystem::create_directory_symlink(folder / "real", folder / "linked");
             return folder / "linked";
         },
         PrivateFolderFailure::NotAFolder},
        {"a file in its place",
         [&] {
             std::ofstream(folder / "file") << "x";
             return folder / "file";
         },
         PrivateFolderFailure::NotAFolder},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const PrivateFolderResult result = MakePrivateFolder(c.make());
        EXPECT_EQ(result.failure, c.failure);
    }
    // A sticky folder that everyone may write to (as /tmp) lets nobody
    // rename another's names: fine on the way.
    std::filesystem::create_directory(folder / "sticky");
    ::chmod((folder / "sticky").c_str(), 01777);
    EXPECT_TRUE(MakePrivateFolder(folder / "sticky/recovery"));
}

TEST(UserStateFolder, FollowsXdgStateHomeElseTheHomeFolder)
{
    const char* state = std::getenv("XDG_STATE_HOME");
    const std::string saved = state != nullptr ? state : "";
    const char* home = std::getenv("HOME");
    const std::string savedHome = home != nullptr ? home : "";
    ::setenv("HOME", "/home/author", 1);
    ::setenv("XDG_STATE_HOME", "/srv/state", 1);
    EXPECT_EQ(UserStateFolder(), "/srv/state/ordavia");
    ::setenv("XDG_STATE_HOME", "relative/state", 1); // not absolute: left aside
    EXPECT_EQ(UserStateFolder(), "/home/author/.local/state/ordavia");
    ::unsetenv("XDG_STATE_HOME");
    EXPECT_EQ(UserStateFolder(), "/home/author/.local/state/ordavia");
    if (state != nullptr)
        ::setenv("XDG_STATE_HOME", saved.c_str(), 1);
    ::setenv("HOME", savedHome.c_str(), 1);
}
#else
TEST(UserStateFolder, IsInTheUsersLocalApplicationData)
{
    const char* local = std::getenv("LOCALAPPDATA");
    ASSERT_NE(local, nullptr);
    EXPECT_EQ(UserStateFolder(), std::string(local) + "\\ordavia");
    TempFolder folder;
    ASSERT_TRUE(MakePrivateFolder(folder / "state/recovery"));
    EXPECT_TRUE(std::filesystem::is_directory(testing::PathOf(folder / "state/recovery")));
    EXPECT_TRUE(MakePrivateFile(folder / "state/recovery/copy.json"));
}
#endif

} // namespace
} // namespace ordavia
