// Starting a program as a player expects of a button that opens a tool: in
// a normal window, in front with the focus, holding none of the game's
// handles.

#include "ProgramStarts.h"

#include "Utf16.h"

#include <windows.h>
// After windows.h, which it builds on.
#include <shellapi.h>

#include <optional>

namespace ordavia {

namespace {

// The system's ERROR_ELEVATION_REQUIRED, which mingw-w64's headers lack.
constexpr DWORD ElevationRequired = 740;

} // namespace

bool StartProgram(const std::string& path)
{
    // What a value that is not a string leaves: nothing to start.
    const std::optional<std::wstring> program = ToUtf16(path);
    if (path.empty() || !program)
        return false;
    // The program's path alone, quoted, as its first argument.
    std::wstring commandLine = L"\"" + *program + L"\"";
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESHOWWINDOW;
    startup.wShowWindow = SW_SHOWNORMAL;
    PROCESS_INFORMATION started{};
    if (::CreateProcessW(program->c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                         &started)) {
        // The game has the foreground while its button is pressed, and
        // hands it on: the tool's window comes up in front.
        ::AllowSetForegroundWindow(started.dwProcessId);
        ::CloseHandle(started.hThread);
        ::CloseHandle(started.hProcess);
        return true;
    }
    if (::GetLastError() != ElevationRequired)
        return false;
    // A program that runs only as an administrator: the system asks the
    // player first.
    SHELLEXECUTEINFOW elevated{};
    elevated.cbSize = sizeof elevated;
    elevated.fMask = SEE_MASK_NOASYNC;
    elevated.lpFile = program->c_str();
    elevated.nShow = SW_SHOWNORMAL;
    return ::ShellExecuteExW(&elevated) != FALSE;
}

} // namespace ordavia
