/*
 * Goes over argv twice at start-up: AnswerOnTerminal answers a request for help or the version,
 * then ReadOperands picks out at most one file name or reports misuse. Both skip argv[0] and stop
 * looking for options at the first "--".
 */
#include "CommandLine.h"

#include <ostream>

#ifndef ORDAVIA_VERSION
#error "ORDAVIA_VERSION must name the project's version"
#endif

namespace ordavia::ui {

namespace {

bool IsOption(std::string_view argument)
{
    // A lone "-" and an empty argument are not options, so ReadOperands takes them as file names.
    // The size test also keeps front() off an empty view.
    return argument.size() > 1 && argument.front() == '-';
}

int UsageError(const CommandLineUsage& usage, std::string_view message, std::ostream& err)
{
    err << usage.program << ": " << message << "\n" << usage.synopsis;
    return ExitUsage;
}

} // namespace

std::optional<int> AnswerOnTerminal(int argc, const char* const* argv, const CommandLineUsage& usage, std::ostream& out)
{
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        if (argument == "--")
            break;
        if (argument == "--help" || argument == "-h") {
            out << usage.synopsis << usage.description;
            return ExitAnswered;
        }
        if (argument == "--version") {
            out << usage.program << " " << ORDAVIA_VERSION << "\n";
            return ExitAnswered;
        }
    }
    return std::nullopt;
}

Operands ReadOperands(int argc, const char* const* argv, const CommandLineUsage& usage, std::ostream& err)
{
    Operands operands;
    bool optionsEnded = false;
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        // Only the first "--" is a marker: with "-- --" the second one names a file.
        if (!optionsEnded && argument == "--") {
            optionsEnded = true;
        } else if (!optionsEnded && IsOption(argument)) {
            // Not echoed: the bytes may be anything, and a terminal would
            // obey its control characters.
            return {std::nullopt, UsageError(usage, "使えないオプションが指定されています。", err)};
        } else if (operands.file) {
            // The fresh result drops the file already read, so a result with an exit status holds
            // no file.
            return {std::nullopt, UsageError(usage, "ファイルは一つだけ指定して下さい。", err)};
        } else {
            operands.file = std::string(argument);
        }
    }
    return operands;
}

} // namespace ordavia::ui
