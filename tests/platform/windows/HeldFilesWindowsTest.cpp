// How Windows holds a question file: by the share mode of the handle that
// reads it, which lets others read but neither write, delete nor rename;
// and what it never opens at all.

#include "HeldFiles.h"
#include "TempFolder.h"

#include <gtest/gtest.h>

#include <string>

#include <windows.h>

namespace ordavia {
namespace {

std::wstring Wide(const std::string& utf8)
{
    return testing::PathOf(utf8).wstring();
}

// Whether the file opens with `access`, whoever holds it.
DWORD OpenError(const std::string& path, DWORD access)
{
    const HANDLE file =
        ::CreateFileW(Wide(path).c_str(), access, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                      OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return ::GetLastError();
    ::CloseHandle(file);
    return NO_ERROR;
}

TEST(HeldFilesWindows, HoldsByShareMode)
{
    const testing::TempFolder folder;
    const std::string path = folder.Write("公平な判断.dat", "q");
    HeldFiles files;
    auto held = files.Open(path).file;
    ASSERT_NE(held, nullptr);

    // Another program may read it, as a second game does, but not write to
    // it, nor delete, rename or replace it.
    EXPECT_EQ(OpenError(path, GENERIC_READ), static_cast<DWORD>(NO_ERROR));
    EXPECT_EQ(OpenError(path, GENERIC_WRITE), static_cast<DWORD>(ERROR_SHARING_VIOLATION));
    EXPECT_EQ(OpenError(path, DELETE), static_cast<DWORD>(ERROR_SHARING_VIOLATION));
    EXPECT_FALSE(::DeleteFileW(Wide(path).c_str()));
    EXPECT_FALSE(::MoveFileExW(Wide(path).c_str(), Wide(folder / "moved.dat").c_str(), 0));
    EXPECT_EQ(folder.Names(), std::vector<std::string>{"公平な判断.dat"});

    held.reset();
    EXPECT_EQ(OpenError(path, GENERIC_WRITE), static_cast<DWORD>(NO_ERROR));
}

// A file that another program already has open for writing cannot be held
// so: it is refused, in the program's own words.
TEST(HeldFilesWindows, RefusesAFileAnotherProgramWrites)
{
    const testing::TempFolder folder;
    const std::string path = folder.Write("quiz.dat", "q");
    const HANDLE writer = ::CreateFileW(Wide(path).c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                        OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(writer, INVALID_HANDLE_VALUE);
    HeldFiles files;
    const OpenResult opened = files.Open(path);
    ::CloseHandle(writer);
    EXPECT_EQ(opened.file, nullptr);
    EXPECT_EQ(opened.error.failure, OpenFailure::Other);
    EXPECT_EQ(opened.error.detail, "ほかのプログラムが使用中です");
}

// A pipe's server takes any open for a client: a name of the pipe
// namespace is refused by its name alone, and the server never sees one.
TEST(HeldFilesWindows, LeavesAPipeUnopened)
{
    const std::wstring name = L"\\\\.\\pipe\\ordavia-test-" + std::to_wstring(::GetCurrentProcessId());
    const HANDLE server =
        ::CreateNamedPipeW(name.c_str(), PIPE_ACCESS_DUPLEX, PIPE_TYPE_BYTE | PIPE_NOWAIT, 1, 64, 64, 0, nullptr);
    ASSERT_NE(server, INVALID_HANDLE_VALUE);
    HeldFiles files;
    const OpenResult opened = files.Open(testing::Utf8Of(name));
    EXPECT_EQ(opened.file, nullptr);
    EXPECT_EQ(opened.error.failure, OpenFailure::NotRegularFile);
    // Still waiting for its first client.
    EXPECT_FALSE(::ConnectNamedPipe(server, nullptr));
    EXPECT_EQ(::GetLastError(), static_cast<DWORD>(ERROR_PIPE_LISTENING));
    ::CloseHandle(server);
}

TEST(HeldFilesWindows, GivesTheBareNameAfterEitherSlash)
{
    const HeldFiles files;
    const struct {
        const char* path;
        const char* bareName;
    } cases[] = {
        {"C:\\Users\\player\\問題\\公平判断.dat", "公平判断.dat"},
        {"C:/Users/player/quiz.dat", "quiz.dat"},
        {"C:quiz.dat", "quiz.dat"},
        {"\\\\server\\share\\quiz.dat", "quiz.dat"},
        {"C:\\", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(files.BareName(c.path), c.bareName);
    }
}

} // namespace
} // namespace ordavia
