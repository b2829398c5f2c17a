#pragma once

#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>

namespace ordavia::ui {

// What a desktop program of ours says of itself on a terminal.
struct CommandLineUsage {
    std::string_view program; // the name it runs under, at the head of every message
    std::string_view synopsis;
    std::string_view description;
};

namespace commandline {

inline constexpr CommandLineUsage Game{
    "ordavia",
    "使い方: ordavia [問題ファイル.dat]\n"
    "        ordavia --help | --version\n",
    "\n"
    "オルダヴィアは、あなたの判断がどれだけ公平かを採点するクイズです。\n"
    "問題ファイルを指定すると、「問題を開く」で選んだときと同じように\n"
    "読み込んで調べ、タイトル画面で「開始」を待ちます。\n"
    "\n"
    "  --help     この説明を表示して終わります。\n"
    "  --version  バージョンを表示して終わります。\n"
    "  --         これより後はオプションではなくファイルの名前です。\n",
};

inline constexpr CommandLineUsage Editor{
    "ordavia-editor",
    "使い方: ordavia-editor [問題ファイル.dat | ソース.txt]\n"
    "        ordavia-editor --help | --version\n",
    "\n"
    "オルダヴィアの問題を表で書き、ゲームと同じ決まりで調べるエディタです。\n"
    "ファイルを指定すると、問題ファイル（.dat）か ordavia-dat のソース（.txt）\n"
    "として開きます。\n"
    "\n"
    "  --help     この説明を表示して終わります。\n"
    "  --version  バージョンを表示して終わります。\n"
    "  --         これより後はオプションではなくファイルの名前です。\n",
};

} // namespace commandline

// Exit statuses of the command line itself.
inline constexpr int ExitAnswered = 0;
inline constexpr int ExitUsage = 2;

// Answers --help and --version on the terminal, before the toolkit starts,
// so that neither needs a display. Gives the exit status when the program
// ends there.
std::optional<int> AnswerOnTerminal(int argc, const char* const* argv, const CommandLineUsage& usage,
                                    std::ostream& out);

// What the command line asks of a program once the toolkit has taken its
// own options out of it: at most one file, named as its bytes (which need
// not be UTF-8).
struct Operands {
    std::optional<std::string> file;
    std::optional<int> exitStatus; // set when the command line is wrong, said on err
};
Operands ReadOperands(int argc, const char* const* argv, const CommandLineUsage& usage, std::ostream& err);

} // namespace ordavia::ui
