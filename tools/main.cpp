#include "BoardMeasureModule.h"
#include "ConsoleProgram.h"
#include "DatCommands.h"

#include <ostream>
#include <string>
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
    const ordavia::dat::LoadBoardMeasureResult board = ordavia::dat::LoadBoardMeasure();
    // Where the game is not installed, or is of another version, check
    // cannot say how a text shows on its board: an author must not take
    // silence for a fit.
    if (!board && !arguments.empty() && arguments.front() == "check")
        err << ordavia::dat::UnmeasuredMessage(board) << "\n";
    const int status = ordavia::dat::RunCommandLine(arguments, console, board.measure.get());
    out.flush();
    // A full disk or a closed pipe must not pass for a finished command.
    if (!out) {
        err << ordavia::dat::ProgramName << ": " << Unwritten << "\n";
        return ordavia::dat::ExitFailed;
    }
    return status;
}
