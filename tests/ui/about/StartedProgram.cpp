// A Windows program for the starter's tests: it writes into a file beside
// itself ("<its own path>.started") how it was started, one fact a line:
//   arguments N     the arguments after its own name
//   show-window F   1 when the starter said how to show its window
//   show N          the way it was told to show it (SW_SHOWNORMAL is 1)
// and, where the session has a screen, what came of its window:
//   placement N     the window's state once shown (1 normal)
//   foreground F    1 when the window was in front with the focus

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>
// After windows.h, which it builds on.
#include <shellapi.h>

#include <string>

namespace {

LRESULT CALLBACK WindowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    return ::DefWindowProcW(window, message, wParam, lParam);
}

// Shows a window as told, lets the system settle it, and notes what it
// made of it.
void ShowWindowAsTold(HINSTANCE instance, int show, std::string& report)
{
    WNDCLASSW kind{};
    kind.lpfnWndProc = WindowProcedure;
    kind.hInstance = instance;
    kind.lpszClassName = L"ordavia started program";
    ::RegisterClassW(&kind);
    HWND window = ::CreateWindowExW(0, kind.lpszClassName, L"started", WS_OVERLAPPEDWINDOW, CW_USEDEFAULT,
                                    CW_USEDEFAULT, 300, 200, nullptr, nullptr, instance, nullptr);
    if (window == nullptr)
        return; // no screen in this session
    ::ShowWindow(window, show);
    const ULONGLONG end = ::GetTickCount64() + 1000;
    while (::GetTickCount64() < end) {
        MSG message;
        while (::PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            ::TranslateMessage(&message);
            ::DispatchMessageW(&message);
        }
        ::Sleep(10);
    }
    WINDOWPLACEMENT placement{};
    placement.length = sizeof placement;
    ::GetWindowPlacement(window, &placement);
    report += "placement " + std::to_string(placement.showCmd) + "\n";
    report += "foreground " + std::to_string(::GetForegroundWindow() == window ? 1 : 0) + "\n";
    ::DestroyWindow(window);
}

} // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int show)
{
    int count = 0;
    LPWSTR* arguments = ::CommandLineToArgvW(::GetCommandLineW(), &count);
    ::LocalFree(arguments);
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    ::GetStartupInfoW(&startup);

    std::string report = "arguments " + std::to_string(count - 1) + "\n";
    report += "show-window " + std::to_string((startup.dwFlags & STARTF_USESHOWWINDOW) != 0 ? 1 : 0) + "\n";
    report += "show " + std::to_string(startup.wShowWindow) + "\n";
    ShowWindowAsTold(instance, show, report);

    std::wstring path(32768, L'\0');
    path.resize(::GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size())));
    // Written beside and renamed, so the test never reads half a report.
    const std::wstring reportPath = path + L".started";
    const std::wstring partial = reportPath + L".partial";
    HANDLE file = ::CreateFileW(partial.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return 1;
    DWORD written = 0;
    const BOOL wrote = ::WriteFile(file, report.data(), static_cast<DWORD>(report.size()), &written, nullptr);
    ::CloseHandle(file);
    if (!wrote || !::MoveFileExW(partial.c_str(), reportPath.c_str(), MOVEFILE_REPLACE_EXISTING))
        return 1;
    return 0;
}
