// Starts a program as a console starts a program of the windows subsystem,
// without a standard handle, waits for it, and writes into RESULT its exit
// status and then what its console shows, one line a row, as UTF-8:
//   ordavia_console_start RESULT PROGRAM [ARGUMENT...]
// Run in a console of its own.

#include "ConsoleScreen.h"

#include <shellapi.h>

#include <fstream>
#include <string>

namespace {

std::wstring Quoted(const std::wstring& word)
{
    return L"\"" + word + L"\"";
}

} // namespace

int main()
{
    int count = 0;
    LPWSTR* words = ::CommandLineToArgvW(::GetCommandLineW(), &count);
    if (words == nullptr || count < 3)
        return 2;
    std::wstring line = Quoted(words[2]);
    for (int i = 3; i < count; ++i)
        line += L" " + Quoted(words[i]);
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES; // and none of them
    PROCESS_INFORMATION process{};
    std::string result = "status ";
    if (!::CreateProcessW(nullptr, line.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup, &process)) {
        result += "not started\n";
    } else {
        ::WaitForSingleObject(process.hProcess, 60000);
        DWORD status = 0;
        ::GetExitCodeProcess(process.hProcess, &status);
        ::CloseHandle(process.hThread);
        ::CloseHandle(process.hProcess);
        result += std::to_string(status) + "\n" + ordavia::testing::ConsoleRows(12);
    }
    std::ofstream(words[1], std::ios::binary) << result;
    ::LocalFree(words);
    return 0;
}
