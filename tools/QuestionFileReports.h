#pragma once

#include "DatCommands.h"
#include "QuestionFile.h"
#include "QuizSource.h"

#include <string>
#include <string_view>

namespace ordavia::dat {

// What check, make and dump alike say of a question file or a source.

namespace QuestionFileReportsTexts {
// What a note is, before it.
inline constexpr std::string_view Warning = "警告: ";
inline constexpr std::string_view Problem = "誤り: ";
} // namespace QuestionFileReportsTexts

// "path:line:column: " and a note on a source, `kind` before it ("警告: ");
// made safe for the terminal, as the note may quote the source's own bytes.
std::string Located(std::string_view path, const SourceNote& note, std::string_view kind = {});

// Why a source did not read to its end: `source` as shown, and the
// system's error number.
std::string SourceReadFailedMessage(std::string_view source, int errorNumber);

// A refused file's message, with its own bytes (a field that is not a
// number) and its name made safe for the terminal.
std::string ShownProblem(QuestionFileReport report, std::string_view path);

// Why a file whose fields all read fails the game's check, one line for
// each check that fails.
void ReportMismatches(std::string_view path, const QuestionFileReport& report, Console& console);

} // namespace ordavia::dat
