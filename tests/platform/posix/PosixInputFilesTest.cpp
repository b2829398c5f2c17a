/*
 * Exercises PosixInputFiles on real files in a folder that the fixture makes and removes around
 * each test. Here Open returns the handle directly, null on refusal, and puts the reason in an
 * OpenError passed by the caller. A file counts as held from Open until its last handle is reset,
 * and the tests check this by path and by device and inode number. Refused paths come from a table
 * run through one parameterized test, with a time limit in case an open blocks.
 */
#include "PosixInputFiles.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
#include <ostream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace ordavia {
namespace {

namespace fs = std::filesystem;

// Owns the temporary folder itself: SetUp makes it, TearDown deletes it with whatever the test
// left inside.
class PosixFilesFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        // mkdtemp replaces the six X characters in place, so the pattern has to be a writable
        // string and holds the real folder name afterwards.
        std::string pattern = (fs::temp_directory_path() / "ordavia-files-XXXXXX").string();
        // A fatal failure here makes GoogleTest skip the test body, so no test runs without its
        // folder.
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        folder = pattern;
    }

    void TearDown() override
    {
        std::error_code ignored;
        fs::permissions(folder / "locked.dat", fs::perms::owner_all, ignored);
        // Handles are locals of the test bodies and are closed by now. Errors are dropped, so a
        // failed clean-up does not fail the test.
        fs::remove_all(folder, ignored);
    }

    std::string Write(const std::string& name, const std::string& bytes)
    {
        const fs::path path = folder / name;
        // Binary mode keeps the bytes as given, and the temporary stream is closed before the path
        // is returned, so callers can open the file at once.
        std::ofstream(path, std::ios::binary) << bytes;
        return path.string();
    }

    std::string ReadAll(InputFile& file)
    {
        std::string bytes;
        char buffer[7]; // small, so that several reads are needed
        // A negative count ends the loop just as the end of the file does; callers notice a failed
        // read by comparing the bytes.
        for (std::ptrdiff_t n; (n = file.Read(buffer, sizeof buffer)) > 0;)
            bytes.append(buffer, static_cast<std::size_t>(n));
        return bytes;
    }

    fs::path folder;
    PosixInputFiles files;
};

TEST_F(PosixFilesFixture, OpensARegularFileAndReadsIt)
{
    const std::string path = Write("quiz.dat", "\"問題\",1\r\n");
    OpenError error;
    auto file = files.Open(path, error);
    ASSERT_NE(file, nullptr) << error.detail;
    // The text is 12 bytes in UTF-8, more than the 7-byte buffer, so it takes at least two reads
    // to collect.
    EXPECT_EQ(ReadAll(*file), "\"問題\",1\r\n");
    char byte;
    EXPECT_EQ(file->Read(&byte, 1), 0); // stays at the end
}

struct OpenCase {
    const char* name;
    // A function and not a ready path, since each test has its own folder, known only once SetUp
    // has run.
    std::function<std::string(const fs::path& folder)> makePath;
    OpenFailure failure;
    bool needsPermissions = false; // root reads whatever it likes
};

void PrintTo(const OpenCase& c, std::ostream* os)
{
    *os << c.name;
}

// Joins the fixture's folder and opener with the table's parameter, so one test body serves all
// the cases.
class RefusedOpen : public PosixFilesFixture, public ::testing::WithParamInterface<OpenCase> {};

TEST_P(RefusedOpen, SaysWhy)
{
    if (GetParam().needsPermissions && ::geteuid() == 0)
        GTEST_SKIP() << "running as root, which no file permission keeps out";
    const std::string path = GetParam().makePath(folder);
    // Stops if makePath has recorded a failure, since the path would then not be what the case
    // describes.
    ASSERT_FALSE(HasFailure());
    OpenError error;
    // Run on its own thread so the wait below can give up. The lambda writes error by reference,
    // so error must not be read until the future is ready.
    auto opened = std::async(std::launch::async, [&] { return files.Open(path, error); });
    if (opened.wait_for(std::chrono::seconds(5)) != std::future_status::ready) {
        // A blocked open of a named pipe: give it a writer so it returns.
        const int writer = ::open(path.c_str(), O_WRONLY | O_NONBLOCK);
        // With a writer on the pipe the blocked open can finish; waiting here keeps the writer
        // open until it has.
        opened.wait();
        if (writer >= 0)
            ::close(writer);
        FAIL() << "Open blocked";
    }
    // get() comes first: it ends the other thread's use of error, which the next line reads.
    EXPECT_EQ(opened.get(), nullptr);
    EXPECT_EQ(error.kind, GetParam().failure);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RefusedOpen,
    ::testing::Values(
        OpenCase{"missing", [](const fs::path& dir) { return (dir / "none.dat").string(); },
                 OpenFailure::NotFound},
        OpenCase{"missing_folder", [](const fs::path& dir) { return (dir / "none" / "q.dat").string(); },
                 OpenFailure::NotFound},
        OpenCase{"file_as_folder",
                 [](const fs::path& dir) {
                     std::ofstream(dir / "plain.dat") << "x";
                     // Uses a plain file as a folder. The system reports this differently from a
                     // missing name, yet both are expected as NotFound.
                     return (dir / "plain.dat" / "q.dat").string();
                 },
                 OpenFailure::NotFound},
        OpenCase{"permission_denied",
                 [](const fs::path& dir) {
                     const fs::path path = dir / "locked.dat";
                     std::ofstream(path) << "x";
                     // With no permission bits set, only a privileged user could still open it,
                     // hence the flag that skips this case for root.
                     fs::permissions(path, fs::perms::none);
                     return path.string();
                 },
                 OpenFailure::AccessDenied, true},
        OpenCase{"folder", [](const fs::path& dir) { return dir.string(); }, OpenFailure::NotRegularFile},
        OpenCase{"named_pipe_without_writer",
                 [](const fs::path& dir) {
                     // Has no writer, so an opener that simply opened it for reading would block
                     // and run into the test's time limit.
                     const fs::path path = dir / "pipe.dat";
                     EXPECT_EQ(::mkfifo(path.c_str(), 0600), 0);
                     return path.string();
                 },
                 OpenFailure::NotRegularFile},
        OpenCase{"device", [](const fs::path&) { return std::string("/dev/null"); }, OpenFailure::NotRegularFile}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PosixFilesFixture, TakesTheLengthFromTheFileSystem)
{
    const std::string path = Write("grow.dat", "abc");
    OpenError error;
    auto file = files.Open(path, error);
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(file->Length(), 3u);
    // Grows the file from 3 to 10 bytes behind the open handle; a length remembered from Open
    // would still say 3.
    std::ofstream(path, std::ios::binary | std::ios::app) << "defghij";
    EXPECT_EQ(file->Length(), 10u); // nothing was read, the length is still current
}

TEST_F(PosixFilesFixture, KnowsAHeldFileByAnyPathToIt)
{
    const std::string path = Write("held.dat", "q");
    const std::string other = Write("other.dat", "q");
    // A symbolic link leads to the file by name while the hard link is a second name for the same
    // inode; both must count as held.
    fs::create_symlink(path, folder / "symlink.dat");
    fs::create_hard_link(path, folder / "hardlink.dat");
    const std::string dotted = (folder / "." / "held.dat").string();

    EXPECT_FALSE(files.IsHeld(path));
    OpenError error;
    auto file = files.Open(path, error);
    ASSERT_NE(file, nullptr);

    // The last three must answer false: another file with equal bytes, a path that does not exist,
    // and the folder containing the held file.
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

    struct stat status {};
    ASSERT_EQ(::stat(path.c_str(), &status), 0);
    // Device and inode together identify the file, since inode numbers are unique only within one
    // file system.
    EXPECT_TRUE(files.IsHeldIdentity(status.st_dev, status.st_ino));

    file.reset();
    EXPECT_FALSE(files.IsHeld(path));
    EXPECT_FALSE(files.IsHeld((folder / "symlink.dat").string()));
}

TEST_F(PosixFilesFixture, KeepsAFileHeldWhileAnyHandleToItIsOpen)
{
    const std::string path = Write("twice.dat", "q");
    OpenError error;
    auto first = files.Open(path, error);
    // Both opens pass the same error object, which is fine here because only the returned handles
    // are checked.
    auto second = files.Open((folder / "." / "twice.dat").string(), error);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    // One of two handles is gone, so the file must stay held; a plain set of held files without a
    // count would already forget it.
    first.reset();
    EXPECT_TRUE(files.IsHeld(path));
    second.reset();
    EXPECT_FALSE(files.IsHeld(path));
}

TEST_F(PosixFilesFixture, AFileOutlivingItsOpenerStillWorks)
{
    const std::string path = Write("late.dat", "abc");
    auto opener = std::make_unique<PosixInputFiles>();
    OpenError error;
    auto file = opener->Open(path, error);
    ASSERT_NE(file, nullptr);
    // Destroys the opener while its file is still open, so whatever the handle needs later must
    // not live in the opener alone.
    opener.reset();
    EXPECT_EQ(ReadAll(*file), "abc");
    file.reset(); // unregisters from what is left of the opener
}

TEST(PosixInputFiles, GivesTheBareName)
{
    // Const, so BareName must be callable without changing the opener.
    const PosixInputFiles files;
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
