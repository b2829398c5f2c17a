// The writer in Windows' own ways: what ReplaceFileW and MoveFileExW leave
// after a failure, the holds it respects (share modes, byte-range locks,
// read-only files), the names that are devices, and what becomes of the
// temporary file when the program is ended half-way.

#include "FileReplacer.h"
#include "HeldFiles.h"
#include "TempFolder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <windows.h>

namespace ordavia {
namespace {

const std::string Old = "old bytes\r\n";
const std::string Bytes = "new bytes\r\n";

std::wstring Wide(const std::string& utf8)
{
    return testing::PathOf(utf8).wstring();
}

std::string ReadAll(const std::string& path)
{
    std::ifstream in(testing::PathOf(path), std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Fails the write to the temporary file after half of the bytes, with
// the system's error `error`.
class FailingHalfWay : public FileReplacer {
public:
    explicit FailingHalfWay(DWORD error) : error_(error) {}

protected:
    WriteStep WriteTemporary(TemporaryFile& file, std::string_view bytes) override
    {
        if (done_)
            return {0, static_cast<int>(error_)};
        done_ = true;
        return FileReplacer::WriteTemporary(file, bytes.substr(0, bytes.size() / 2));
    }

private:
    DWORD error_;
    bool done_ = false;
};

TEST(FileReplacerWindows, KeepsTheOldFileWholeOnAFailedWrite)
{
    const struct {
        const char* name;
        DWORD error;
        ReplaceFailure failure;
    } cases[] = {
        {"a full disk", ERROR_DISK_FULL, ReplaceFailure::DiskFull},
        {"a full disk, by the handle", ERROR_HANDLE_DISK_FULL, ReplaceFailure::DiskFull},
        {"a failing device", ERROR_IO_DEVICE, ReplaceFailure::Other},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const testing::TempFolder folder;
        const std::string path = folder.Write("結果.txt", Old);
        HeldFiles none;
        FailingHalfWay writer(c.error);
        const ReplaceResult result = writer.Replace(path, Bytes, none);
        EXPECT_EQ(result.failure, c.failure);
        EXPECT_EQ(result.errorNumber, static_cast<int>(c.error));
        EXPECT_EQ(ReadAll(path), Old);
        EXPECT_EQ(folder.Names(), std::vector<std::string>{"結果.txt"});

        FailingHalfWay fresh(c.error);
        EXPECT_EQ(fresh.Replace(folder / "新しい結果.txt", Bytes, none).failure, c.failure);
        EXPECT_EQ(folder.Names(), std::vector<std::string>{"結果.txt"});
    }
}

// Part of a file locked by another handle (LockFileEx), as a program that
// edits it in place may hold it: not replaced.
TEST(FileReplacerWindows, RefusesAFileLockedInPart)
{
    const testing::TempFolder folder;
    const std::string path = folder.Write("quiz.dat", Old);
    const HANDLE locker =
        ::CreateFileW(Wide(path).c_str(), GENERIC_READ | GENERIC_WRITE,
                      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(locker, INVALID_HANDLE_VALUE);
    OVERLAPPED from{};
    ASSERT_TRUE(::LockFileEx(locker, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 4, 0, &from));
    HeldFiles none;
    FileReplacer writer;
    const ReplaceResult result = writer.Replace(path, Bytes, none);
    ::UnlockFileEx(locker, 0, 4, 0, &from);
    ::CloseHandle(locker);
    EXPECT_EQ(result.failure, ReplaceFailure::HeldElsewhere);
    EXPECT_EQ(ReadAll(path), Old);
    EXPECT_EQ(folder.Names(), std::vector<std::string>{"quiz.dat"});
}

TEST(FileReplacerWindows, RefusesAReadOnlyFile)
{
    const testing::TempFolder folder;
    const std::string path = folder.Write("quiz.dat", Old);
    ASSERT_TRUE(::SetFileAttributesW(Wide(path).c_str(), FILE_ATTRIBUTE_READONLY));
    HeldFiles none;
    FileReplacer writer;
    const ReplaceResult result = writer.Replace(path, Bytes, none);
    ::SetFileAttributesW(Wide(path).c_str(), FILE_ATTRIBUTE_NORMAL);
    EXPECT_EQ(result.failure, ReplaceFailure::NoPermission);
    EXPECT_EQ(ReadAll(path), Old);
    EXPECT_EQ(folder.Names(), std::vector<std::string>{"quiz.dat"});
}

// Names of the device namespace lead to no file, wherever they stand, and a
// name with a colon past the drive's to a stream of a file (NTFS writes an
// alternate data stream there, which nobody sees): never opened, never
// written.
TEST(FileReplacerWindows, RefusesTheNamesOfDevicesAndStreams)
{
    const testing::TempFolder folder;
    const std::string quiz = folder.Write("quiz.dat", Old);
    const struct {
        std::string path;
        FileKind kind;
    } cases[] = {
        {"NUL", FileKind::Device},
        {folder / "COM1", FileKind::Device},
        {folder / "con", FileKind::Device},
        {"\\\\.\\pipe\\ordavia-test-none", FileKind::NamedPipe},
        {quiz + ":stream", FileKind::DataStream},
        {quiz + "::$DATA", FileKind::DataStream},
        {folder / "new.dat:stream", FileKind::DataStream},
    };
    HeldFiles none;
    FileReplacer writer;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        const CheckResult checked = writer.Check(c.path, none);
        EXPECT_EQ(checked.failure, ReplaceFailure::NotRegularFile);
        EXPECT_EQ(checked.fileKind, c.kind);
        EXPECT_EQ(writer.Replace(c.path, Bytes, none).failure, ReplaceFailure::NotRegularFile);
        EXPECT_EQ(FileKindAt(c.path), c.kind);
    }
    EXPECT_EQ(folder.Names(), std::vector<std::string>{"quiz.dat"});
    EXPECT_EQ(ReadAll(quiz), Old);
}

// Between the check and the write the folder is held: it can be neither
// moved nor removed, so the write goes where the check looked.
TEST(FileReplacerWindows, HoldsTheCheckedFolderInPlace)
{
    const testing::TempFolder folder;
    std::filesystem::create_directory(folder.path() / "sub");
    HeldFiles none;
    FileReplacer writer;
    CheckResult checked = writer.Check(folder / "sub\\result.txt", none);
    ASSERT_TRUE(checked);
    EXPECT_FALSE(::MoveFileExW(Wide(folder / "sub").c_str(), Wide(folder / "moved").c_str(), 0));
    EXPECT_EQ(::GetLastError(), static_cast<DWORD>(ERROR_SHARING_VIOLATION));
    EXPECT_TRUE(writer.Replace(std::move(checked.target), Bytes, none));
    EXPECT_EQ(ReadAll(folder / "sub\\result.txt"), Bytes);
    EXPECT_TRUE(::MoveFileExW(Wide(folder / "sub").c_str(), Wide(folder / "moved").c_str(), 0));
}

// The helper program (InterruptedWrite.cpp) run to its end, in a console of
// its own when it raises Ctrl+C there; its exit status.
DWORD RunInterrupted(const std::string& mode, const std::string& path)
{
    std::wstring line = L"\"" + Wide(ORDAVIA_INTERRUPTED_WRITE) + L"\" " + Wide(mode) + L" \"" + Wide(path) + L"\"";
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    if (!::CreateProcessW(nullptr, line.data(), nullptr, nullptr, FALSE, CREATE_NEW_CONSOLE, nullptr, nullptr, &startup,
                          &process))
        return ::GetLastError();
    ::WaitForSingleObject(process.hProcess, 60000);
    DWORD status = 0;
    ::GetExitCodeProcess(process.hProcess, &status);
    ::CloseHandle(process.hThread);
    ::CloseHandle(process.hProcess);
    return status;
}

// Ended as a killed process ends, half-way through the bytes: the system
// removes the temporary file, which was to go when its handle closed.
TEST(FileReplacerWindows, TheTemporaryGoesWithAKilledProgram)
{
    const testing::TempFolder folder;
    const std::string path = folder.Write("結果.txt", Old);
    EXPECT_EQ(RunInterrupted("kill", path), 9u);
    EXPECT_EQ(ReadAll(path), Old);
    EXPECT_EQ(folder.Names(), std::vector<std::string>{"結果.txt"});
}

// Ctrl+C half-way through the bytes, with the writer's console handler in
// place (as ordavia-dat has it): the program ends, and leaves the old file
// and nothing else.
TEST(FileReplacerWindows, CtrlCMidWriteLeavesNothingBehind)
{
    const testing::TempFolder folder;
    for (const bool existing : {true, false}) {
        SCOPED_TRACE(existing ? "over a file" : "a new file");
        const std::string path = existing ? folder.Write("結果.txt", Old) : folder / "新しい結果.txt";
        const DWORD status = RunInterrupted("ctrl-c", path);
        EXPECT_NE(status, 7u) << "the write came back";
        EXPECT_NE(status, 2u);
        EXPECT_EQ(folder.Names(), std::vector<std::string>{"結果.txt"});
        EXPECT_EQ(ReadAll(folder / "結果.txt"), Old);
    }
}

} // namespace
} // namespace ordavia
