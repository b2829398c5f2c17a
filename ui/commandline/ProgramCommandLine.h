#pragma once

#include <cstddef>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ordavia::ui {

// What a desktop program of ours says of itself on a terminal.
struct CommandLineUsage {
    std::string_view program; // the name it runs under, at the head of every message
    std::string_view synopsis;
    std::string_view description; // what --help says before the options
};

namespace commandline {

// The options both programs take, as --help lists them after the
// program's own description.
inline constexpr std::string_view Options = "  --help     この説明を表示して終わります。\n"
                                            "  --version  バージョンを表示して終わります。\n"
                                            "  --         これより後はオプションではなくファイルの名前です。\n";

// All that --help says.
inline std::string HelpText(const CommandLineUsage& usage)
{
    return std::string(usage.synopsis) + std::string(usage.description) + std::string(Options);
}

inline constexpr CommandLineUsage Game{
    "ordavia",
    "使い方: ordavia [問題ファイル.dat]\n"
    "        ordavia --help | --version\n",
    "\n"
    "オルダヴィアは、あなたの判断がどれだけ公平かを採点するクイズです。\n"
    "問題ファイルを指定すると、「問題を開く」で選んだときと同じように\n"
    "読み込んで調べ、タイトル画面で「開始」を待ちます。\n"
    "\n",
};

inline constexpr CommandLineUsage Editor{
    "ordavia-editor",
    "使い方: ordavia-editor [問題ファイル.dat | ソース.txt]\n"
    "        ordavia-editor --help | --version\n",
    "\n"
    "オルダヴィアの問題を表で書き、ゲームと同じ決まりで調べるエディタです。\n"
    "ファイルを指定すると、問題ファイル（.dat）か ordavia-dat のソース（.txt）\n"
    "として開きます。\n"
    "\n",
};

} // namespace commandline

// Exit statuses of the command line itself.
inline constexpr int ExitAnswered = 0;
inline constexpr int ExitUsage = 2;
inline constexpr int ExitUnwritten = 2; // what --help or --version says could not be written

// What the command line asks of a desktop program, judged whole before the
// toolkit starts, so that no display is needed to be told of a wrong one:
// --help and --version anywhere before "--", the toolkit's own options
// (those that Qt's application object reads, as "-platform offscreen" or
// "-style=fusion"), and at most one file, named as its bytes (which need not
// be UTF-8). Everything after "--" is a file, and nothing that is a file
// ever reaches the toolkit's own reading of options.
struct CommandLine {
    std::optional<std::string> file;
    std::vector<std::size_t> toolkit; // the toolkit's options and their values, by their place in the arguments
    std::optional<int> exitStatus;    // set when the program ends here, having said why on out or err
};

// `arguments`: the program's arguments, less its own name. --help and
// --version are answered on `out`, a wrong command line on `err`.
CommandLine ReadCommandLine(const std::vector<std::string>& arguments, const CommandLineUsage& usage, std::ostream& out,
                            std::ostream& err);

// The argc and argv that the toolkit's application object is given: the
// program's name and the toolkit's own options, nothing else, as argv has
// them (the toolkit reads them in the system's narrow form). The object
// keeps both for as long as it lives, so this must outlive it.
class ToolkitArguments {
public:
    ToolkitArguments(int argc, char** argv, const std::vector<std::string>& arguments, const CommandLine& line);
    ToolkitArguments(const ToolkitArguments&) = delete;
    ToolkitArguments& operator=(const ToolkitArguments&) = delete;

    int& Count() { return count_; }
    char** Values() { return pointers_.data(); }

private:
    std::vector<std::string> values_;
    std::vector<char*> pointers_; // into values_, with a null pointer at the end
    int count_ = 0;
};

} // namespace ordavia::ui
