#include "DatCommandLine.h"
#include "DatCommands.h"

#include "HeldFiles.h"
#include "Printable.h"
#include "QuestionFile.h"
#include "QuestionFileReports.h"
#include "QuizSource.h"

#include <ostream>

namespace ordavia::dat {

namespace {

int RunDump(const Arguments& arguments, Console& console, BoardMeasureInterface*)
{
    if (arguments.operands.size() != 1)
        return UsageError(console, "dump には問題ファイルを1つだけ指定して下さい。");
    return Dump(arguments.operands.front(), console);
}

} // namespace

const Command DumpCommand{"dump", {}, false, RunDump};

int Dump(const std::string& path, Console& console)
{
    HeldFiles files;
    const OpenResult opened = files.Open(path);
    const std::string shown = Printable(path);
    if (!opened) {
        console.err << OpenErrorMessage(opened.error, shown) << "\n";
        return ExitFailed;
    }
    const QuestionFileReport report = ReadQuestionFile(*opened.file);
    if (report.problem != ReadProblem::None) {
        console.err << ShownProblem(report, path) << "\n";
        return report.problem == ReadProblem::ReadFailed ? ExitFailed : ExitRefused;
    }

    const DumpedSource dumped = DumpSource(report.table);
    if (!dumped.problems.empty()) {
        for (const SourceNote& problem : dumped.problems)
            console.err << shown << ": 第" << problem.line << "レコードの第" << problem.column
                        << "項目: " << Printable(problem.message) << "\n";
        return ExitRefused;
    }
    console.out << dumped.text;
    if (!report.Accepted()) {
        // The quiz itself is readable, so the source is still written out:
        // making it again gives a file with a correct check record.
        console.err << shown << ": ゲームはこのファイルを受け付けず、「" << TamperMessage
                    << "」と表示して終了します。\n";
        ReportMismatches(shown, report, console);
        return ExitRefused;
    }
    return ExitAccepted;
}

} // namespace ordavia::dat
