#pragma once

#include "InputFilesInterface.h"
#include "QuestionTable.h"
#include "QuizTexts.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace ordavia {
class HeldFiles;
}

namespace ordavia::editor {

// A path that names a quiz source (".txt") rather than a question file.
bool IsSourcePath(std::string_view path);

struct OpenedQuiz {
    std::string error; // when not opened: the reader's or the opener's own words
    QuizTexts texts;
    // Opened all the same, but the author should know: a check record that
    // does not match, or source lines that the table cannot hold.
    std::vector<std::string> notices;
    bool checkRecordMismatch = false;
    // A source stays held while its quiz is edited, so that no question file
    // is written over it.
    std::unique_ptr<InputFile> held;

    bool Opened() const { return error.empty(); }
};

// A question file through the game's own reader, a source through the
// tool's parser.
OpenedQuiz OpenQuiz(const std::string& path, HeldFiles& files);

// What make does once the source has parsed, by the same code: the question
// file of `table` is made, read back by the game's reader to be the same
// quiz, and put in place by the shared writer under the tool's output rules
// (never over a file that `files` or another program holds, nor over a
// device). False, with the reason in `error`, when nothing was written.
bool SaveQuestionFile(const std::string& path, const QuestionTable& table, const HeldFiles& files, std::string& error);

// The quiz as its source (what dump writes), put in place by the same
// writer. False, with the reasons in `error`, when a cell cannot stand in a
// source or the write failed.
bool WriteSource(const std::string& path, const QuestionTable& table, const HeldFiles& files, std::string& error);

} // namespace ordavia::editor
