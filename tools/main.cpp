#include "BoardMeasureModule.h"
#include "ConsoleProgram.h"
#include "DatCommandLine.h"
#include "DatCommands.h"

#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace {

constexpr std::string_view Unwritten = "標準出力に書き込めません。";

} // namespace

int main(int argc, char** argv)
{
    // Redirected, on Windows, as the system's console programs write: in the
    // console's code page, which `more` and `type` read there.
    ordavia::ConsoleProgram program(argc, argv, ordavia::ConsoleProgram::Redirected::ConsoleCodePage);
    const std::vector<std::string>& arguments = program.Arguments();
    std::ostream& out = program.Out();
    std::ostream& err = program.Err();
    ordavia::dat::Console console{program.In(), out, err};
    // Only make and check measure texts on the board: no other command
    // loads the module, which brings the toolkit with it.
    const std::string_view command = arguments.empty() ? std::string_view() : std::string_view(arguments.front());
    ordavia::dat::LoadBoardMeasureResult board;
    if (command == ordavia::dat::MakeCommand.name || command == ordavia::dat::CheckCommand.name) {
        board = ordavia::dat::LoadBoardMeasure();
        // Where the game is not installed, or is of another version, check
        // cannot say how a text shows on its board: an author must not take
        // silence for a fit.
        if (!board && command == ordavia::dat::CheckCommand.name)
            err << ordavia::dat::UnmeasuredMessage(board) << "\n";
    }
    const int status = ordavia::dat::RunCommandLine(arguments, console, board.measure.get());
    out.flush();
    // A full disk or a closed pipe must not pass for a finished command.
    if (!out) {
        err << ordavia::dat::ProgramName << ": " << Unwritten << "\n";
        return ordavia::dat::ExitFailed;
    }
    return status;
}
