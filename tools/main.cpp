#include "DatCommands.h"

#ifdef ORDAVIA_DAT_BOARD
#include "QtBoardMeasure.h"
#endif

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
#ifdef ORDAVIA_DAT_BOARD
    ordavia::dat::QtBoardMeasure measure;
    ordavia::dat::BoardMeasureInterface* board = &measure;
#else
    ordavia::dat::BoardMeasureInterface* board = nullptr;
#endif
    const int status = ordavia::dat::RunCommandLine(arguments, console, board);
    std::cout.flush();
    // A full disk or a closed pipe must not pass for a finished command.
    if (!std::cout) {
        std::cerr << ordavia::dat::ProgramName << ": 標準出力に書き込めません。\n";
        return ordavia::dat::ExitFailed;
    }
    return status;
}
