#include "QuestionFileReports.h"

#include "CellChecks.h"
#include "Printable.h"
#include "QuestionFileTexts.h"

#include <ostream>

namespace ordavia::dat {

std::string ShownProblem(QuestionFileReport report, std::string_view path)
{
    report.fieldText = Printable(report.fieldText);
    return ProblemMessage(report, PrintablePath(path));
}

std::string Located(std::string_view path, const SourceNote& note, std::string_view kind)
{
    return std::string(path) + ":" + std::to_string(note.line) + ":" + std::to_string(note.column) + ": " +
           std::string(kind) + Printable(note.message);
}

void ReportMismatches(std::string_view path, const QuestionFileReport& report, Console& console)
{
    for (const std::string& mismatch : CheckRecordMismatches(report))
        console.err << path << ": " << mismatch << "\n";
}

} // namespace ordavia::dat
