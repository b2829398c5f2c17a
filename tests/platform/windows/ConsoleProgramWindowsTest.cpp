// What a console program of ordavia's takes from Windows: its arguments
// from the UTF-16 command line, and Japanese text on a console, which shows
// it whatever the console's code page.

#include "TempFolder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include <windows.h>

namespace ordavia {
namespace {

TEST(ConsoleProgramWindows, ShowsJapaneseOnAConsoleAsCharacters)
{
    const testing::TempFolder folder;
    const std::string result = folder / "shown.txt";
    std::wstring line =
        L"\"" + testing::PathOf(ORDAVIA_CONSOLE_TEXT).wstring() + L"\" \"" + testing::PathOf(result).wstring() + L"\"";
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    ASSERT_TRUE(::CreateProcessW(nullptr, line.data(), nullptr, nullptr, FALSE, CREATE_NEW_CONSOLE, nullptr, nullptr,
                                 &startup, &process));
    ::WaitForSingleObject(process.hProcess, 60000);
    DWORD status = 0;
    ::GetExitCodeProcess(process.hProcess, &status);
    ::CloseHandle(process.hThread);
    ::CloseHandle(process.hProcess);
    EXPECT_EQ(status, 0u);
    std::ifstream in(testing::PathOf(result), std::ios::binary);
    const std::string shown{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    EXPECT_EQ(shown, "ordavia-dat: 「公平な判断.dat」を開けません。\n警告: ｸｲｽﾞ\n");
}

} // namespace
} // namespace ordavia
