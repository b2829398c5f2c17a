#pragma once

#include "DatCommands.h"
#include "QuestionFile.h"

#include <string>
#include <string_view>

namespace ordavia::dat {

// What check and dump alike say of a question file.

// A refused file's message, with its own bytes (a field that is not a
// number) and its name made safe for the terminal.
std::string ShownProblem(QuestionFileReport report, std::string_view path);

// Why a file whose fields all read fails the game's check, one line for
// each check that fails.
void ReportMismatches(std::string_view path, const QuestionFileReport& report, Console& console);

} // namespace ordavia::dat
