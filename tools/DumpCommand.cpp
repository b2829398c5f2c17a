#include "DatCommandLine.h"
#include "DatCommands.h"

#include "FileReplacer.h"
#include "Filled.h"
#include "HeldFiles.h"
#include "QuestionFile.h"
#include "QuestionFileMaker.h"
#include "QuestionFileReports.h"
#include "QuestionFileTexts.h"
#include "QuizSource.h"
#include "ShownPath.h"
#include "Utf8.h"

#include <ostream>
#include <utility>

namespace ordavia::dat {

namespace {

constexpr std::string_view Operands = "dump には問題ファイルを1つだけ指定して下さい。";
constexpr std::string_view EmptyOutput = "書き出すソースのファイルの名前が空です。";
constexpr std::string_view OutputToStandardOutput = "-o - は使えません。標準出力に書くときは、-o を付けないで下さい。";
// %1 the file, %2 the record, %3 the field in it, %4 what is wrong.
constexpr std::string_view FieldProblem = "%1: 第%2レコードの第%3項目: %4";
// %1 the file, %2 what the game says.
constexpr std::string_view Tampered = "%1: ゲームはこのファイルを受け付けず、「%2」と表示して終了します。";

constexpr Option DumpOptions[] = {
    {"-o", true, "-o の後に書き出すソースのファイルの名前を指定して下さい。", "-o は1回だけ指定して下さい。"},
};

int RunDump(const Arguments& arguments, Console& console, BoardMeasureInterface*)
{
    if (arguments.operands.size() != 1)
        return UsageError(console, std::string(Operands));
    const std::string output = arguments.Value("-o");
    if (arguments.Has("-o") && output.empty())
        return UsageError(console, std::string(EmptyOutput));
    if (output == "-")
        return UsageError(console, std::string(OutputToStandardOutput));
    return Dump(arguments.operands.front(), console, output);
}

// What dump holds: the question file it writes out.
constexpr std::string_view DumpedFile = "書き出す問題ファイル";

// Why the source could not be put at `output`.
std::string WriteFailureMessage(const std::string& output, const ReplaceResult& result)
{
    return ReplaceFailureMessage(output, result, DumpedFile);
}

} // namespace

const Command DumpCommand{"dump", DumpOptions, false, RunDump};

int Dump(const std::string& path, Console& console, const std::string& output)
{
    HeldFiles files;
    FileReplacer writer(FileReplacer::Signals::CleanUp);
    const OpenResult opened = files.Open(path);
    const std::string shown = ShownPath(path);
    if (!opened) {
        console.err << OpenErrorMessage(opened.error, shown) << "\n";
        return ExitFailed;
    }
    // Refused before anything is read: the question file itself, a game's
    // file, a device.
    CheckResult checked;
    if (!output.empty()) {
        checked = writer.Check(output, files);
        if (!checked) {
            console.err << ProgramName << ": " << WriteFailureMessage(output, checked) << "\n";
            return ExitFailed;
        }
    }
    const QuestionFileReport report = ReadQuestionFile(*opened.file);
    if (report.problem != ReadProblem::None) {
        console.err << ShownProblem(report, path) << "\n";
        return report.problem == ReadProblem::ReadFailed ? ExitFailed : ExitRefused;
    }

    const DumpedSource dumped = DumpSource(report.table);
    if (!dumped.problems.empty()) {
        for (const SourceNote& problem : dumped.problems)
            console.err << Filled(FieldProblem, {shown, std::to_string(problem.line), std::to_string(problem.column),
                                                 utf8::Printable(problem.message)})
                        << "\n";
        return ExitRefused;
    }
    if (output.empty()) {
        console.out << dumped.text;
    } else if (const ReplaceResult written = writer.Replace(std::move(checked.target), dumped.text, files); !written) {
        console.err << ProgramName << ": " << WriteFailureMessage(output, written) << "\n";
        return ExitFailed;
    }
    if (!report.Accepted()) {
        // The quiz itself is readable, so the source is still written out:
        // making it again gives a file with a correct check record.
        console.err << Filled(Tampered, {shown, TamperMessage}) << "\n";
        ReportMismatches(shown, report, console);
        return ExitRefused;
    }
    return ExitAccepted;
}

} // namespace ordavia::dat
