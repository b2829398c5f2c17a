// Writes Japanese text through the program's console streams and reads
// back what its console shows, one line for each line written, into a
// file, as UTF-8:
//   ordavia_console_text RESULT
// Run in a console of its own.

#include "ConsoleProgram.h"

#include <fstream>
#include <ostream>
#include <string>

#include <windows.h>

namespace {

std::string Utf8(const std::wstring& wide)
{
    const int size = static_cast<int>(wide.size());
    const int length = ::WideCharToMultiByte(CP_UTF8, 0, wide.data(), size, nullptr, 0, nullptr, nullptr);
    std::string narrow(static_cast<std::size_t>(length), '\0');
    ::WideCharToMultiByte(CP_UTF8, 0, wide.data(), size, narrow.data(), length, nullptr, nullptr);
    return narrow;
}

// The console's rows from the top, blanks at their ends left out.
std::string Shown(int rows)
{
    const HANDLE console = ::CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                         nullptr, OPEN_EXISTING, 0, nullptr);
    CONSOLE_SCREEN_BUFFER_INFO screen{};
    if (console == INVALID_HANDLE_VALUE || !::GetConsoleScreenBufferInfo(console, &screen))
        return "no console";
    std::string shown;
    for (SHORT row = 0; row < rows; ++row) {
        std::wstring line(static_cast<std::size_t>(screen.dwSize.X), L' ');
        DWORD read = 0;
        ::ReadConsoleOutputCharacterW(console, line.data(), static_cast<DWORD>(line.size()), {0, row}, &read);
        line.resize(read);
        while (!line.empty() && line.back() == L' ')
            line.pop_back();
        shown += Utf8(line) + "\n";
    }
    ::CloseHandle(console);
    return shown;
}

} // namespace

int main(int argc, char** argv)
{
    std::string result;
    {
        ordavia::ConsoleProgram program(argc, argv);
        if (program.Arguments().size() != 1)
            return 2;
        result = program.Arguments().front();
        const std::string text = "ordavia-dat: 「公平な判断.dat」を開けません。";
        // Flushed in the middle of a character, which waits for the rest.
        program.Out() << text.substr(0, 17) << std::flush << text.substr(17) << "\n" << std::flush;
        program.Err() << "警告: ｸｲｽﾞ\n";
    }
    std::ofstream(result, std::ios::binary) << Shown(2);
    return 0;
}
