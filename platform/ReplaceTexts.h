#pragma once

#include "FileReplacer.h"

#include <string>
#include <string_view>

namespace ordavia {

// Why the writer refused or failed, worded once for the game, the editor,
// ordavia-dat and the settings store alike: each adds only its own context
// (which file, what it was doing) and its own words for the remedy.

// What this program holds, for a file that no window names.
inline constexpr std::string_view HeldByThisProgram = "このプログラムが開いているファイル";

// The cause as a finished sentence: "ディスクの空き容量が足りません。".
// `held` names what this program holds, which a Held file is the same file
// as ("出題中の問題ファイル", "ソース"). Empty for a result that did not fail.
std::string ReplaceCause(const ReplaceResult& result, std::string_view held = HeldByThisProgram);

// How a program words what a person can do about a refused or failed
// write, finished sentences in its own verbs ("別の名前で保存して下さい。").
// Where the program can offer nothing, it says nothing.
struct RemedyWords {
    std::string_view anotherName;      // write under another name
    std::string_view anotherNameOrEnd; // another name, or end the program that holds the file and try again
    std::string_view tryAgain;         // the same write again
};

// The cause, then the remedy for it in the program's own words.
std::string ReplaceCauseAndRemedy(const ReplaceResult& result, std::string_view held, const RemedyWords& words);

} // namespace ordavia
