/*
 * Turns the program's arguments into a call of one command. RunCommandLine first answers the
 * program's own options, then finds the command by its first argument, has ReadArguments sort the
 * rest into options and operands by that command's rules, and runs it. Mistakes in usage are
 * reported through UsageError, which prints the message with the usage and yields ExitFailed.
 */
#include "DatCommandLine.h"

#include "Filled.h"
#include "Printable.h"

#include <algorithm>
#include <array>
#include <ostream>

#ifndef ORDAVIA_VERSION
#error "ORDAVIA_VERSION must name the project's version"
#endif

namespace ordavia::dat {

namespace {

// The table holds addresses, which are constants, so it does not depend on the order in which the
// files' commands are initialised.
constexpr std::array Commands = {&MakeCommand, &CheckCommand, &DumpCommand, &CodeCommand, &NamesCommand};

// What the program says for itself, wherever it stands before "--".
struct ProgramOption {
    std::string_view name;
    std::string (*text)();
};
constexpr ProgramOption ProgramOptions[] = {
    {"--help", HelpText},
    {"-h", HelpText},
    {"--version", VersionText},
};

// %1 the option as given, quoted.
constexpr std::string_view UnknownOption = "不明なオプション%1です。";
// %1 the command as given, quoted.
constexpr std::string_view UnknownCommand = "不明なコマンド%1です。";
constexpr std::string_view NoCommand = "コマンドを指定して下さい。";

std::string Usage()
{
    return "使い方: ordavia-dat make ソース -o 問題ファイル.dat\n"
           "        ordavia-dat check 問題ファイル.dat...\n"
           "        ordavia-dat dump 問題ファイル.dat [-o ソース]\n"
           "        ordavia-dat code [--raw] ハンドル名 点数\n"
           "        ordavia-dat names [--apply] フォルダ\n"
           "詳しくは「ordavia-dat --help」を見て下さい。\n";
}

bool IsOption(const std::string& argument)
{
    // A lone "-" and an empty argument count as operands, but "-5" counts as an option, which is
    // why a command can ask for dashed operands.
    return argument.size() > 1 && argument.front() == '-';
}

const Option* FindOption(const Command& command, std::string_view name)
{
    const auto found = std::find_if(command.options.begin(), command.options.end(),
                                    [&](const Option& option) { return option.name == name; });
    // Names match whole, so "-oquiz.dat" does not find "-o". The pointer leads into the command's
    // own options and lives as long as they do.
    return found == command.options.end() ? nullptr : &*found;
}

const Command* FindCommand(std::string_view name)
{
    const auto found =
        std::find_if(Commands.begin(), Commands.end(), [&](const Command* command) { return command->name == name; });
    return found == Commands.end() ? nullptr : *found;
}

} // namespace

bool Arguments::Has(std::string_view option) const
{
    return std::any_of(options.begin(), options.end(), [&](const auto& given) { return given.first == option; });
}

std::string Arguments::Value(std::string_view option) const
{
    const auto found =
        std::find_if(options.begin(), options.end(), [&](const auto& given) { return given.first == option; });
    // An option not given and one given without a value both yield the empty string; Has tells
    // them apart. Of a repeated option the first value counts.
    return found == options.end() ? std::string() : found->second;
}

int UsageError(Console& console, const std::string& message)
{
    // The status is returned so that a caller can report and leave in one statement.
    console.err << ProgramName << ": " << message << "\n" << Usage();
    return ExitFailed;
}

std::optional<Arguments> ReadArguments(const Command& command, std::span<const std::string> arguments, Console& console)
{
    Arguments read;
    bool optionsEnded = false;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        const Option* option = FindOption(command, argument);
        // After "--" every argument is an operand, but for an option with
        // a value that has not been given yet and has its value after it:
        // "make -- -source.txt -o quiz.dat" names its output as the usage
        // shows it.
        if (optionsEnded && option != nullptr &&
            (!option->takesValue || read.Has(option->name) || i + 1 == arguments.size()))
            option = nullptr;
        // After "--", a second "-o" is an operand because the first already has its value: "-- -o
        // a.dat -o b.dat" leaves "-o" and "b.dat" as operands.
        if (optionsEnded && option == nullptr) {
            read.operands.push_back(argument);
        } else if (!optionsEnded && argument == "--") {
            // Only the first "--" is dropped; a later one is kept as an operand.
            optionsEnded = true;
        } else if (option != nullptr) {
            // An option takes whatever follows as its value, even if that begins with "-", so only
            // the last argument can lack one.
            if (option->takesValue && i + 1 == arguments.size()) {
                UsageError(console, std::string(option->missingValue));
                return std::nullopt;
            }
            // An option whose repeated message is empty may be given more than once, and each use
            // is recorded.
            if (!option->repeated.empty() && read.Has(option->name)) {
                UsageError(console, std::string(option->repeated));
                return std::nullopt;
            }
            // Advancing i here steps over the value, so the loop does not read it again as an
            // operand. The checks above ensure that there is a next argument.
            read.options.emplace_back(option->name, option->takesValue ? arguments[++i] : std::string());
        } else if (IsOption(argument) && !command.dashedOperands) {
            UsageError(console, Filled(UnknownOption, {Quoted(argument)}));
            return std::nullopt;
        } else {
            read.operands.push_back(argument);
        }
    }
    return read;
}

std::string VersionText()
{
    return std::string(ProgramName) + " " + ORDAVIA_VERSION + "\n";
}

int RunCommandLine(const std::vector<std::string>& arguments, Console& console, BoardMeasureInterface* board)
{
    // This pass comes before any command is looked up, so "make --help" prints the help without
    // needing a source. A handle name such as "-h" must therefore stand after "--", as in "code --
    // -h 5".
    for (const std::string& argument : arguments) {
        if (argument == "--")
            break;
        for (const ProgramOption& option : ProgramOptions) {
            if (argument == option.name) {
                console.out << option.text();
                return ExitAccepted;
            }
        }
    }
    // The lines below take the first argument, so an empty list has to end here.
    if (arguments.empty())
        return UsageError(console, std::string(NoCommand));

    // An unknown command's arguments are read as those of a command without
    // options, so that an unknown option is named before the command.
    static constexpr Command Unknown{};
    const Command* command = FindCommand(arguments.front());
    const std::optional<Arguments> read =
        ReadArguments(command != nullptr ? *command : Unknown, std::span(arguments).subspan(1), console);
    // ReadArguments has already printed the reason, so only the status is left to give.
    if (!read)
        return ExitFailed;
    // For a command "mkae", "mkae -x" complains of "-x" above, while "mkae quiz.txt" gets as far
    // as this message.
    if (command == nullptr)
        return UsageError(console, Filled(UnknownCommand, {Quoted(arguments.front())}));
    return command->run(*read, console, board);
}

} // namespace ordavia::dat
