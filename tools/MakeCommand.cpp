#include "DatCommandLine.h"
#include "DatCommands.h"

#include "FileReplacer.h"
#include "Filled.h"
#include "HeldFiles.h"
#include "Printable.h"
#include "QuestionFileMaker.h"
#include "QuestionFileReports.h"
#include "QuestionFileTexts.h"
#include "QuizSource.h"
#include "ShownPath.h"
#include "SourceEncodings.h"

#include <memory>
#include <ostream>
#include <utility>

namespace ordavia::dat {

namespace {

constexpr std::string_view StandardInput = "-";
constexpr std::string_view StandardInputName = "（標準入力）";

constexpr std::string_view InputIsFolder = "標準入力がフォルダです。ソースのファイルを標準入力につないで下さい。";
// %1 the system's phrase.
constexpr std::string_view InputUnreadable = "標準入力を読めません（%1）。ソースのファイルを標準入力につないで下さい。";
// %1 the source, %2 the most bytes read, %3 the output.
constexpr std::string_view SourceTooLarge = "ソース%1が大きすぎます（%2バイトまでです）。%3は作りませんでした。";
// %1 the output.
constexpr std::string_view NotMade = "%1は作りませんでした。";
constexpr std::string_view Operands = "make にはソースを1つと、-o で出力する問題ファイルを指定して下さい。";
constexpr std::string_view EmptyOutput = "出力する問題ファイルの名前が空です。";
constexpr std::string_view OutputToStandardOutput =
    "-o - は使えません。問題ファイルは標準出力には書かないので、ファイルの名前を指定して下さい。";

constexpr Option MakeOptions[] = {
    {"-o", true, "-o の後に出力する問題ファイルの名前を指定して下さい。", "-o は1回だけ指定して下さい。"},
};

int RunMake(const Arguments& arguments, Console& console, BoardMeasureInterface* board)
{
    if (arguments.operands.size() != 1 || !arguments.Has("-o"))
        return UsageError(console, std::string(Operands));
    const std::string output = arguments.Value("-o");
    if (output.empty())
        return UsageError(console, std::string(EmptyOutput));
    // A question file is written in one step, which standard output
    // cannot be; nor is a file called "-" ever made.
    if (output == StandardInput)
        return UsageError(console, std::string(OutputToStandardOutput));
    return Make(arguments.operands.front(), output, console, board);
}

} // namespace

const Command MakeCommand{"make", MakeOptions, false, RunMake};

int Make(const std::string& source, const std::string& output, Console& console, BoardMeasureInterface* board)
{
    HeldFiles files;
    FileReplacer writer(FileReplacer::Signals::CleanUp);
    const bool fromInput = source == StandardInput;
    const std::string sourceName = fromInput ? std::string(StandardInputName) : QuotedPath(source);

    // The source stays held until the output is in place, so that a path
    // reaching it by any name is refused as the output; standard input is
    // held by what it is.
    const OpenResult held = fromInput ? files.Adopt(console.in) : files.Open(source);
    if (!held) {
        if (!fromInput)
            console.err << OpenErrorMessage(held.error, ShownPath(source), FileRole::QuizSource) << "\n";
        else if (held.error.failure == OpenFailure::NotRegularFile)
            console.err << ProgramName << ": " << InputIsFolder << "\n";
        else
            console.err << ProgramName << ": " << Filled(InputUnreadable, {held.error.detail}) << "\n";
        return ExitFailed;
    }
    // Refused before anything is read: the source itself, a game's file,
    // a device. What is written goes to what was checked here.
    CheckResult checked = writer.Check(output, files);
    if (!checked) {
        console.err << ProgramName << ": " << ReplaceFailureMessage(output, checked) << "\n";
        return ExitFailed;
    }

    const SourceReadResult read = ReadSource(*held.file);
    switch (read.failure) {
    case SourceReadFailure::None: break;
    case SourceReadFailure::TooLarge:
        console.err << ProgramName << ": "
                    << Filled(SourceTooLarge, {sourceName, std::to_string(MaxSourceBytes), QuotedPath(output)}) << "\n";
        return ExitRefused;
    case SourceReadFailure::ReadFailed:
        console.err << SourceReadFailedMessage(sourceName, read.errorNumber) << "\n";
        return ExitFailed;
    }

    const std::string located = fromInput ? sourceName : ShownPath(source);
    const DecodedSource decoded = DecodeSource(read.bytes);
    if (!decoded) {
        console.err << Located(located, *decoded.fault) << "\n";
        console.err << ProgramName << ": " << Filled(NotMade, {QuotedPath(output)}) << "\n";
        return ExitRefused;
    }
    const ParsedSource parsed =
        ParseSource(decoded.text, board, fromInput ? SourceSeparator::Tab : SeparatorOf(source));
    for (const SourceNote& warning : parsed.warnings)
        console.err << Located(located, warning, QuestionFileReportsTexts::Warning) << "\n";
    if (!parsed.Ok()) {
        for (const SourceNote& problem : parsed.problems)
            console.err << Located(located, problem) << "\n";
        console.err << ProgramName << ": " << Filled(NotMade, {QuotedPath(output)}) << "\n";
        return ExitRefused;
    }

    // Whatever is written has been read back by the game's reader first.
    if (const MakeResult made = MakeQuestionFile(parsed.table, std::move(checked.target), writer, files); !made) {
        console.err << ProgramName << ": " << MakeFailureMessage(output, made) << "\n";
        return ExitFailed;
    }
    return ExitAccepted;
}

} // namespace ordavia::dat
