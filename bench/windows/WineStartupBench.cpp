// Start-up of the game on Windows (under wine, where it runs here) against a
// bare window with one label built with the same toolkit: each a program of
// its own (GameWindow.cpp, BareWindow.cpp, beside this one), started in turn
// in fresh processes while this one keeps the system (wine's server) up.
// Each child prints the moment its window was first painted; the time is
// from before its process was made. A round of each goes first, uncounted,
// so that their files are read from the cache like the rest. Prints the
// medians and minima and how many times the bare window's the game takes;
// asserts nothing. Run by hand: ordavia_wine_startup_bench [rounds] (12 by
// default), on Windows' own windows (the windows platform, on a display).

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

namespace {

long long Counter()
{
    LARGE_INTEGER now{};
    ::QueryPerformanceCounter(&now);
    return now.QuadPart;
}

double Milliseconds(long long ticks)
{
    LARGE_INTEGER frequency{};
    ::QueryPerformanceFrequency(&frequency);
    return static_cast<double>(ticks) * 1000.0 / static_cast<double>(frequency.QuadPart);
}

std::wstring Beside(const wchar_t* name)
{
    std::wstring self(MAX_PATH * 4, L'\0');
    self.resize(::GetModuleFileNameW(nullptr, self.data(), static_cast<DWORD>(self.size())));
    return self.substr(0, self.find_last_of(L"\\/") + 1) + name;
}

// The child's start-up in milliseconds: from before its process was made to
// the first paint it printed; nothing when it failed.
std::optional<double> StartUp(const std::wstring& program)
{
    SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
    HANDLE readEnd = nullptr;
    HANDLE writeEnd = nullptr;
    if (!::CreatePipe(&readEnd, &writeEnd, &inherit, 0))
        return std::nullopt;
    ::SetHandleInformation(readEnd, HANDLE_FLAG_INHERIT, 0);
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = ::GetStdHandle(STD_INPUT_HANDLE);
    startup.hStdOutput = writeEnd;
    startup.hStdError = ::GetStdHandle(STD_ERROR_HANDLE);
    std::wstring line = L"\"" + program + L"\"";
    PROCESS_INFORMATION process{};
    const long long started = Counter();
    const bool made =
        ::CreateProcessW(nullptr, line.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup, &process);
    ::CloseHandle(writeEnd);
    std::string printed;
    if (made) {
        char buffer[128];
        DWORD got = 0;
        while (::ReadFile(readEnd, buffer, sizeof buffer, &got, nullptr) && got > 0)
            printed.append(buffer, got);
        ::WaitForSingleObject(process.hProcess, INFINITE);
        ::CloseHandle(process.hThread);
        ::CloseHandle(process.hProcess);
    }
    ::CloseHandle(readEnd);
    const long long painted = std::atoll(printed.c_str());
    if (!made || painted <= started)
        return std::nullopt;
    return Milliseconds(painted - started);
}

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

} // namespace

int main(int argc, char** argv)
{
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 12;
    const struct {
        const char* name;
        std::wstring program;
    } contenders[] = {
        {"bare window", Beside(L"ordavia_startup_bare.exe")},
        {"game", Beside(L"ordavia_startup_game.exe")},
    };
    std::vector<double> ms[2];
    for (int round = -1; round < rounds; ++round) {
        for (std::size_t m = 0; m < 2; ++m) {
            const std::optional<double> taken = StartUp(contenders[m].program);
            if (!taken) {
                std::fprintf(stderr, "%s: no first paint\n", contenders[m].name);
                return 1;
            }
            if (round >= 0)
                ms[m].push_back(*taken);
        }
    }
    std::printf("%d rounds in turn, each a fresh process, after one uncounted\n", rounds);
    std::printf("%-12s %10s %10s\n", "", "median ms", "min ms");
    for (std::size_t m = 0; m < 2; ++m)
        std::printf("%-12s %10.1f %10.1f\n", contenders[m].name, Median(ms[m]),
                    *std::min_element(ms[m].begin(), ms[m].end()));
    std::printf("game / bare window: %.2f (medians)\n", Median(ms[1]) / Median(ms[0]));
    return 0;
}
