// The game and the editor, programs of the windows subsystem, started from
// a console without a standard handle, as a console starts them: --help,
// --version and a wrong command line are said on that console, and the
// program ends with the status it has on Linux.

#include <gtest/gtest.h>

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include "PathBesideTest.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

using ordavia::testing::PathBesideTest;
using ordavia::testing::Wide;

namespace {

// The program started from a console of its own: its status, then what
// that console showed.
std::string StartedFromAConsole(const char* program, const std::string& argument)
{
    const std::filesystem::path result =
        std::filesystem::temp_directory_path() / ("ordavia-console-start-" + std::to_string(::GetCurrentProcessId()));
    std::wstring line = L"\"" + PathBesideTest(ORDAVIA_CONSOLE_START) + L"\" \"" + result.wstring() + L"\" \"" +
                        PathBesideTest(program) + L"\" \"" + Wide(argument) + L"\"";
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    if (!::CreateProcessW(nullptr, line.data(), nullptr, nullptr, FALSE, CREATE_NEW_CONSOLE, nullptr, nullptr, &startup,
                          &process))
        return "not started";
    ::WaitForSingleObject(process.hProcess, 90000);
    ::CloseHandle(process.hThread);
    ::CloseHandle(process.hProcess);
    std::ifstream in(result, std::ios::binary);
    std::string shown{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    in.close();
    std::filesystem::remove(result);
    return shown;
}

TEST(ConsoleStart, EachProgramSpeaksOnTheConsoleThatStartedIt)
{
    const struct {
        const char* program;
        const char* name;
    } programs[] = {{ORDAVIA_GAME_FROM_TEST, "ordavia"}, {ORDAVIA_EDITOR_FROM_TEST, "ordavia-editor"}};
    for (const auto& p : programs) {
        const std::string name = p.name;
        const struct {
            std::string argument;
            int status;
            std::string shown; // a line the console must show
        } cases[] = {
            {"--version", 0, name + " " + ORDAVIA_VERSION},
            {"--help", 0, "使い方: " + name + " "},
            {"--bogus", 2, name + ": 使えないオプションが指定されています。"},
        };
        for (const auto& c : cases) {
            SCOPED_TRACE(name + " " + c.argument);
            const std::string run = StartedFromAConsole(p.program, c.argument);
            EXPECT_EQ(run.substr(0, run.find('\n')), "status " + std::to_string(c.status)) << run;
            EXPECT_NE(run.find("\n" + c.shown), std::string::npos) << run;
        }
    }
}

} // namespace
