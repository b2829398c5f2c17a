#pragma once

#include "QuestionTable.h"

#include <string>

namespace ordavia {
class FileReplacer;
class PosixInputFiles;
struct ReplaceResult;
} // namespace ordavia

namespace ordavia::dat {

// Writes the question file of rows 1-20 of `table` to `output` as make
// writes it: the bytes with their check record, read back through the game's
// own reader and compared with the table, then put in place in one step by
// the shared writer, which never replaces a file `held` holds, one another
// program holds, or anything that is not a regular file. Empty on success,
// else why not, in Japanese.
std::string WriteQuestionFile(const QuestionTable& table, const std::string& output, FileReplacer& writer,
                              const PosixInputFiles& held);

// Why `output` cannot be written, for any failure of the writer.
std::string WriteRefusal(const std::string& output, const ReplaceResult& result);

} // namespace ordavia::dat
