#pragma once

#include "DatCommands.h"

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace ordavia::dat {

// The command line as data: each command names its options in a table, and
// one parser reads every command's arguments by its table.

// One option of a command.
struct Option {
    std::string_view name;         // "-o", "--raw"
    bool takesValue = false;       // the next argument is its value, whatever it looks like
    std::string_view missingValue; // said when a value is wanted and none follows
    std::string_view repeated;     // said when it is given twice; empty when that does no harm
};

// A command's arguments as the parser found them.
struct Arguments {
    std::vector<std::string> operands;
    std::vector<std::pair<std::string_view, std::string>> options; // name and value ("" for a flag), in order

    bool Has(std::string_view option) const;
    // The value of an option given once; empty when not given.
    std::string Value(std::string_view option) const;
};

struct Command {
    std::string_view name;
    std::span<const Option> options;
    // An argument that begins with "-" but is no option of the command is an
    // operand, not an unknown option: a code's name or score may well begin
    // with "-".
    bool dashedOperands = false;
    // Runs the command; its operands are not yet counted.
    int (*run)(const Arguments& arguments, Console& console, BoardMeasureInterface* board) = nullptr;
};

// The commands, each defined beside what it does.
extern const Command MakeCommand;
extern const Command CheckCommand;
extern const Command DumpCommand;
extern const Command CodeCommand;
extern const Command NamesCommand;

// The arguments after the command's name, read by its table; "--" ends the
// options. Nothing when they cannot be used, which has then been said.
std::optional<Arguments> ReadArguments(const Command& command, std::span<const std::string> arguments,
                                       Console& console);

// Says what is wrong with the command line and how it is used; the exit
// status for it.
int UsageError(Console& console, const std::string& message);

} // namespace ordavia::dat
