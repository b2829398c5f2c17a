#pragma once

// The system's own file dialog, as a player at the keyboard drives it: on
// Windows (and under wine) the common file dialog that the toolkit's
// windows platform shows. The dialog runs in the system's own modal loop,
// where the toolkit sees neither it nor its keys, so it is found and typed
// into from a thread of the test's own, through the system.

#ifdef _WIN32

#include <QString>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

namespace ordavia::uitest {

// Once a dialog of this process with the given title shows (any of the
// system's dialogs for an empty title, which then is the system's own),
// types `text` into the field that has the keyboard (the file name's,
// where the dialog opens) as keys of the characters themselves, the
// field's old text chosen first so that the typing replaces it, and presses
// Enter. Start it before the code that opens the dialog.
class SystemDialogTyping {
public:
    SystemDialogTyping(QString title, QString text, std::chrono::milliseconds timeout = std::chrono::seconds(60))
        : title_(title.toStdWString()), text_(text.toStdWString()), timeout_(timeout), thread_([this] { Run(); })
    {
    }
    ~SystemDialogTyping() { thread_.join(); }
    SystemDialogTyping(const SystemDialogTyping&) = delete;
    SystemDialogTyping& operator=(const SystemDialogTyping&) = delete;

    // Whether the dialog showed and was typed into.
    bool Typed() const { return typed_; }
    // The class of the control that had the keyboard when it was typed into.
    QString Field() const { return QString::fromStdWString(field_); }

private:
    struct Search {
        std::wstring title;
        HWND found = nullptr;
    };

    static std::wstring ClassOf(HWND window)
    {
        wchar_t name[64] = {};
        ::GetClassNameW(window, name, 64);
        return name;
    }

    static BOOL CALLBACK Look(HWND window, LPARAM data)
    {
        auto& search = *reinterpret_cast<Search*>(data);
        DWORD process = 0;
        ::GetWindowThreadProcessId(window, &process);
        wchar_t title[256] = {};
        ::GetWindowTextW(window, title, 256);
        const bool named = search.title.empty() ? ClassOf(window) == L"#32770" : search.title == title;
        if (process == ::GetCurrentProcessId() && ::IsWindowVisible(window) && named) {
            search.found = window;
            return FALSE;
        }
        return TRUE;
    }

    static void Key(WORD virtualKey, wchar_t character, bool up)
    {
        INPUT input{};
        input.type = INPUT_KEYBOARD;
        input.ki.wVk = virtualKey;
        input.ki.wScan = character;
        input.ki.dwFlags = (character != 0 ? KEYEVENTF_UNICODE : 0) | (up ? KEYEVENTF_KEYUP : 0);
        ::SendInput(1, &input, sizeof input);
    }

    void Run()
    {
        const auto deadline = std::chrono::steady_clock::now() + timeout_;
        Search search{title_};
        HWND focus = nullptr;
        while (std::chrono::steady_clock::now() < deadline) {
            search.found = nullptr;
            ::EnumWindows(Look, reinterpret_cast<LPARAM>(&search));
            if (search.found != nullptr) {
                const DWORD thread = ::GetWindowThreadProcessId(search.found, nullptr);
                GUITHREADINFO gui{};
                gui.cbSize = sizeof gui;
                if (::GetForegroundWindow() != search.found)
                    ::SetForegroundWindow(search.found);
                if (::GetGUIThreadInfo(thread, &gui) && gui.hwndFocus != nullptr &&
                    ::IsChild(search.found, gui.hwndFocus) && ClassOf(gui.hwndFocus) == L"Edit") {
                    focus = gui.hwndFocus;
                    break;
                }
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        if (focus == nullptr)
            return;
        field_ = ClassOf(focus);
        ::SendMessageW(focus, EM_SETSEL, 0, -1);
        for (const wchar_t character : text_) {
            Key(0, character, false);
            Key(0, character, true);
        }
        // The typed text in the field before Enter, as the dialog reads it.
        const auto typedIn = [&] {
            wchar_t shown[1024] = {};
            ::SendMessageW(focus, WM_GETTEXT, 1024, reinterpret_cast<LPARAM>(shown));
            return text_ == shown;
        };
        while (!typedIn() && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        Key(VK_RETURN, 0, false);
        Key(VK_RETURN, 0, true);
        typed_ = true;
    }

    std::wstring title_;
    std::wstring text_;
    std::chrono::milliseconds timeout_;
    std::atomic<bool> typed_{false};
    std::wstring field_;
    std::thread thread_;
};

} // namespace ordavia::uitest

#endif
