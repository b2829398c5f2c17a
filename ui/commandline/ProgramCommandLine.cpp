#include "ProgramCommandLine.h"

#include "Filled.h"

#include <algorithm>
#include <array>
#include <optional>
#include <ostream>

#ifndef ORDAVIA_VERSION
#error "ORDAVIA_VERSION must name the project's version"
#endif

namespace ordavia::ui {

namespace {

constexpr std::string_view Unwritten = "標準出力に書き込めません。";
// %1 the option.
constexpr std::string_view ValueMissing = "オプション「%1」の後に値を指定して下さい。";
constexpr std::string_view UnknownOption = "使えないオプションが指定されています。";
constexpr std::string_view MoreThanOneFile = "ファイルは一つだけ指定して下さい。";

// The options that the toolkit's application object takes out of argv (Qt
// 6's application, its X11 and QML parts), as it spells them with one dash;
// it reads two dashes as one. Those with a value take the next argument.
struct ToolkitOption {
    std::string_view name;
    bool takesValue;
};
constexpr std::array ToolkitOptions{
    ToolkitOption{"-platform", true},        ToolkitOption{"-platformpluginpath", true},
    ToolkitOption{"-platformtheme", true},   ToolkitOption{"-plugin", true},
    ToolkitOption{"-qwindowgeometry", true}, ToolkitOption{"-geometry", true},
    ToolkitOption{"-qwindowtitle", true},    ToolkitOption{"-title", true},
    ToolkitOption{"-qwindowicon", true},     ToolkitOption{"-icon", true},
    ToolkitOption{"-session", true},         ToolkitOption{"-style", true},
    ToolkitOption{"-stylesheet", true},      ToolkitOption{"-qmljsdebugger", true},
    ToolkitOption{"-display", true},         ToolkitOption{"-name", true},
    ToolkitOption{"-visual", true},          ToolkitOption{"-reverse", false},
    ToolkitOption{"-testability", false},    ToolkitOption{"-widgetcount", false},
    ToolkitOption{"-nograb", false},         ToolkitOption{"-dograb", false},
};
// And those that carry their value after "=".
constexpr std::array ToolkitPrefixes{std::string_view("-style="), std::string_view("-stylesheet="),
                                     std::string_view("-qmljsdebugger=")};

bool IsOption(std::string_view argument)
{
    return argument.size() > 1 && argument.front() == '-';
}

// The toolkit's option that `argument` is, if any; one that carries its
// value after "=" takes no other.
std::optional<ToolkitOption> ToolkitOptionOf(std::string_view argument)
{
    if (!IsOption(argument))
        return std::nullopt;
    if (argument.starts_with("--"))
        argument.remove_prefix(1);
    for (std::string_view prefix : ToolkitPrefixes)
        if (argument.starts_with(prefix))
            return ToolkitOption{prefix, false};
    const auto found = std::find_if(ToolkitOptions.begin(), ToolkitOptions.end(),
                                    [&](const ToolkitOption& option) { return option.name == argument; });
    if (found == ToolkitOptions.end())
        return std::nullopt;
    return *found;
}

CommandLine UsageError(const CommandLineUsage& usage, std::string_view message, std::ostream& err)
{
    err << usage.program << ": " << message << "\n" << usage.synopsis << std::flush;
    return {std::nullopt, {}, ExitUsage};
}

// What --help and --version say, and whether it could be said: a full disk
// or a closed pipe must not pass for an answer.
CommandLine Answered(const CommandLineUsage& usage, const std::string& text, std::ostream& out, std::ostream& err)
{
    out << text << std::flush;
    if (!out) {
        err << usage.program << ": " << Unwritten << "\n" << std::flush;
        return {std::nullopt, {}, ExitUnwritten};
    }
    return {std::nullopt, {}, ExitAnswered};
}

} // namespace

CommandLine ReadCommandLine(const std::vector<std::string>& arguments, const CommandLineUsage& usage, std::ostream& out,
                            std::ostream& err)
{
    for (const std::string& argument : arguments) {
        if (argument == "--")
            break;
        if (argument == "--help" || argument == "-h")
            return Answered(usage, commandline::HelpText(usage), out, err);
        if (argument == "--version")
            return Answered(usage, std::string(usage.program) + " " + ORDAVIA_VERSION + "\n", out, err);
    }

    CommandLine line;
    bool optionsEnded = false;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        const std::optional<ToolkitOption> toolkit = optionsEnded ? std::nullopt : ToolkitOptionOf(argument);
        if (!optionsEnded && argument == "--") {
            optionsEnded = true;
        } else if (toolkit) {
            line.toolkit.push_back(i);
            if (toolkit->takesValue) {
                if (i + 1 == arguments.size())
                    return UsageError(usage, Filled(ValueMissing, {toolkit->name}), err);
                line.toolkit.push_back(++i);
            }
        } else if (!optionsEnded && IsOption(argument)) {
            // Not echoed: the bytes may be anything, and a terminal would
            // obey its control characters.
            return UsageError(usage, UnknownOption, err);
        } else if (line.file) {
            return UsageError(usage, MoreThanOneFile, err);
        } else {
            line.file = argument;
        }
    }
    return line;
}

ToolkitArguments::ToolkitArguments(int argc, char** argv, const std::vector<std::string>& arguments,
                                   const CommandLine& line)
{
    // The toolkit reads argv in the system's own narrow form, so its words
    // are taken where they are `arguments` one for one: always on POSIX, and
    // on Windows but where its C library split the command line otherwise.
    const bool sameWords = argc == static_cast<int>(arguments.size()) + 1;
    values_.emplace_back(argc > 0 ? argv[0] : "");
    for (const std::size_t at : line.toolkit)
        values_.push_back(sameWords ? std::string(argv[at + 1]) : arguments[at]);
    for (std::string& value : values_)
        pointers_.push_back(value.data());
    pointers_.push_back(nullptr);
    count_ = static_cast<int>(values_.size());
}

} // namespace ordavia::ui
