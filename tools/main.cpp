#include "BoardMeasureModule.h"
#include "DatCommands.h"

#include <csignal>
#include <iostream>
#include <string>
#include <unistd.h>
#include <vector>

int main(int argc, char** argv)
{
    std::ios::sync_with_stdio(false);
    // A file-size limit (ulimit -f) then fails the write, which cleans up
    // and says so, instead of ending the program in the middle of it.
    std::signal(SIGXFSZ, SIG_IGN);
    const std::vector<std::string> arguments(argv + (argc > 0 ? 1 : 0), argv + argc);
    ordavia::dat::Console console{STDIN_FILENO, std::cout, std::cerr};
    const std::unique_ptr<ordavia::dat::BoardMeasureInterface> board = ordavia::dat::LoadBoardMeasure();
    // Where the game is not installed, check cannot say how a text shows on
    // its board: an author must not take silence for a fit.
    if (board == nullptr && !arguments.empty() && arguments.front() == "check")
        std::cerr << ordavia::dat::ProgramName << ": ゲーム（ordavia）がインストールされていないため、"
                  << "盤面やボタンに収まるかどうかは調べません。\n";
    const int status = ordavia::dat::RunCommandLine(arguments, console, board.get());
    std::cout.flush();
    // A full disk or a closed pipe must not pass for a finished command.
    if (!std::cout) {
        std::cerr << ordavia::dat::ProgramName << ": 標準出力に書き込めません。\n";
        return ordavia::dat::ExitFailed;
    }
    return status;
}
