#pragma once

#include "InputFilesInterface.h"
#include "QuestionFile.h"

#include <string>
#include <string_view>

namespace ordavia {

// How a question file is told to a person: its fields, what the reader
// found wrong, why it could not be opened. The game's loader, ordavia-dat
// and the quiz editor all say it in these words.

// What a field of the file is, in the player's words ("答え2の点数").
std::string FieldDescription(int record, int column);

// The Japanese message for a refused file (problem is not None); for one
// that looks like a quiz source, how a question file is made from it.
std::string ProblemMessage(const QuestionFileReport& report, std::string_view path);

// What a file that is opened is to be, which a message calls it by.
enum class FileRole { QuestionFile, QuizSource };

// The Japanese message for a file that cannot be opened, named by what it
// was to be: "問題ファイル「…」", "ソース「…」". `path` as it is shown.
std::string OpenErrorMessage(const OpenError& error, std::string_view path, FileRole role = FileRole::QuestionFile);

// Shown when a check fails; the program then ends.
inline constexpr std::string_view TamperMessage =
    "データが改造されている恐れがあります。正常なデータを使用して下さい。";

} // namespace ordavia
