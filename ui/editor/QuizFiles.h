#pragma once

#include "FileReplacer.h"
#include "FileStamp.h"
#include "InputFilesInterface.h"
#include "QuestionTable.h"
#include "QuizTexts.h"
#include "SourceEncodings.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ordavia {
class HeldFiles;
}

namespace ordavia::editor {

// A path that names a quiz source (".txt", or ".csv" with commas) rather
// than a question file.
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
    // The file as it was read, to tell later whether another program has
    // written it since.
    std::optional<FileStamp> stamp;
    // The encoding a source was read in.
    std::optional<dat::SourceEncoding> encoding;

    bool Opened() const { return error.empty(); }
};

// A question file through the game's own reader, a source through the
// tool's parser: each cell as the source writes it, whatever make would say
// of it.
OpenedQuiz OpenQuiz(const std::string& path, HeldFiles& files);

// A write of the editor's: what the writer answered, and why nothing was
// written in the editor's own words (never the tool's). The file's stamp
// once written.
struct WriteResult {
    ReplaceResult replaced;
    std::string message;
    std::optional<FileStamp> stamp;

    explicit operator bool() const { return message.empty(); }
};

// What make does once the source has parsed, by the same code: the question
// file of `table` is made, read back by the game's reader to be the same
// quiz, and put in place by the shared writer under the tool's output rules
// (never over a file that `files` or another program holds, nor over a
// device).
WriteResult SaveQuestionFile(const std::string& path, const QuestionTable& table, const HeldFiles& files);

// The quiz's cells as the author wrote them, errors and all, as a source
// that opens again cell for cell (dat::WrittenSource), put in place by the
// same writer: UTF-8, comma-separated with a byte order mark in a ".csv"
// file, else tab-separated. A quiz without errors makes, from it, the question file that
// SaveQuestionFile writes.
WriteResult WriteSource(const std::string& path, const QuizTexts& texts, const HeldFiles& files);

// Why the editor could not save to `path`, for any failure of the writer.
std::string SaveFailureMessage(const std::string& path, const ReplaceResult& result);

} // namespace ordavia::editor
