/*
 * Builds the message texts for question files and sources; three of the functions return a string
 * for the caller to print, and ReportMismatches writes to the console itself.
 */
#include "QuestionFileReports.h"

#include "CellChecks.h"
#include "Filled.h"
#include "QuestionFileTexts.h"
#include "ShownPath.h"
#include "SystemErrors.h"
#include "Utf8.h"

#include <ostream>

namespace ordavia::dat {

namespace {

// %1 the file, %2 the line, %3 the column, %4 the note's kind, %5 the note.
constexpr std::string_view LocatedNote = "%1:%2:%3: %4%5";
// %1 the source, %2 the system's phrase.
constexpr std::string_view SourceReadFailed = "%1を読んでいる途中で、ファイルの読み込みに失敗しました（%2）。";

} // namespace

std::string ShownProblem(QuestionFileReport report, std::string_view path)
{
    // The report came by value, so the caller's own keeps its raw bytes.
    report.fieldText = utf8::Printable(report.fieldText);
    return ProblemMessage(report, ShownPath(path));
}

// Takes the number ReadSource saves right after the failed read, as later calls may change the
// system's.
std::string SourceReadFailedMessage(std::string_view source, int errorNumber)
{
    return Filled(SourceReadFailed, {source, ErrorPhrase(errorNumber)});
}

std::string Located(std::string_view path, const SourceNote& note, std::string_view kind)
{
    return Filled(LocatedNote,
                  {path, std::to_string(note.line), std::to_string(note.column), kind, utf8::Printable(note.message)});
}

void ReportMismatches(std::string_view path, const QuestionFileReport& report, Console& console)
{
    // No mismatches, no output.
    for (const std::string& mismatch : CheckRecordMismatches(report))
        console.err << path << ": " << mismatch << "\n";
}

} // namespace ordavia::dat
