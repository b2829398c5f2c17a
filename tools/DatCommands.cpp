/*
 * Carries out the commands on question files and reads the command line that selects them.
 * RunCommandLine gathers options and operands, checks their number and calls the command's
 * function, which returns the exit status. Make turns a source into a question file, while Check
 * and Dump both read one through ReadQuestionFile and judge its report. Results go to console.out,
 * complaints and warnings to console.err. ExitFailed stands for a command line or a file that
 * could not be used, ExitRefused for content that was examined and turned down.
 */
#include "DatCommands.h"

#include "BoardMeasureInterface.h"
#include "Cell.h"
#include "CellChecks.h"
#include "CodePage932.h"
#include "FieldReader.h"
#include "FileReplacer.h"
#include "Names.h"
#include "PosixInputFiles.h"
#include "Printable.h"
#include "QuestionFile.h"
#include "QuestionFileMaker.h"
#include "QuizSource.h"
#include "Rating.h"
#include "ResultSheet.h"
#include "SystemErrors.h"
#include "Totals.h"
#include "Utf8.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <memory>
#include <ostream>

#ifndef ORDAVIA_VERSION
#error "ORDAVIA_VERSION must name the project's version"
#endif

namespace ordavia::dat {

namespace {

// As the source of make it stands for console.in; as the output it is refused.
constexpr std::string_view StandardInput = "-";
constexpr std::string_view StandardInputName = "（標準入力）";

// A note on the source; it may quote the source's own bytes.
std::string Located(std::string_view path, const SourceNote& note, std::string_view kind = {})
{
    return std::string(path) + ":" + std::to_string(note.line) + ":" + std::to_string(note.column) + ": " +
           std::string(kind) + Printable(note.message);
}

// The path comes ready for display: Make passes the source's name already quoted, or the name
// shown for standard input.
std::string ReadFailedMessage(std::string_view path, int error)
{
    return std::string(path) + "を読んでいる途中で、ファイルの読み込みに失敗しました（" + ErrorPhrase(error) + "）。";
}

// What the check and the dump print of a refused file: its own bytes (a
// field that is not a number) made safe for the terminal.
std::string ShownProblem(QuestionFileReport report, std::string_view path)
{
    // The report was taken by value, so the caller's copy keeps the field's original bytes.
    report.fieldText = Printable(report.fieldText);
    return ProblemMessage(report, Printable(path));
}

// A score as the game displays it, and the value it holds when the
// display rounds it away (0.1 + 0.2 shows as 0.3): the level goes by the
// value.
std::string ScoreText(double score)
{
    const std::string shown = FormatNumber(score);
    double back = 0;
    // The test is a round trip: if the shown text reads back as exactly the same double, nothing
    // was lost. For 0.1 + 0.2 the shown 0.3 reads back as a different double, so the code goes on
    // to print the inner value too.
    if (ParseNumber(shown, back) && back == score)
        return shown + "点";
    char buffer[64];
    // Without a precision, to_chars writes the shortest decimal that reads back as the same
    // double, here 0.30000000000000004. Such a text fits easily in 64 characters; should the call
    // fail, the shown score is used alone.
    const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, score);
    if (ec != std::errc())
        return shown + "点";
    return shown + "点（内部の値は" + std::string(buffer, end) + "）";
}

// The level is not range-checked, so it must be a valid index of LevelTitleTable, counted from 0.
std::string LevelName(int level)
{
    return "レベル" + std::to_string(level) + "「" + std::string(LevelTitleTable[static_cast<std::size_t>(level)]) +
           "」";
}

// Purely a report: an unreachable level brings a warning but does not change the file's exit
// status.
void ReportTotals(std::string_view path, const QuestionTable& table, Console& console)
{
    const TotalsReport totals = ReachableTotals(table);
    console.out << "  合計点: 最低 " << ScoreText(totals.lowest) << "、最高 " << ScoreText(totals.highest) << "\n";
    if (!totals.complete)
        console.out << "  （答え方で変わる合計点が多すぎるため、最低と最高の合計点のレベルのほかは判定していません）\n";
    for (int level = 0; level < LevelCount; ++level) {
        const Reach reach = totals.levels[static_cast<std::size_t>(level)];
        // The last choice takes in whatever is neither Reachable nor Unreachable. Such a level is
        // printed as not judged and gets no warning, since an unfinished count does not show that
        // it cannot be reached.
        console.out << "  " << LevelName(level) << ": "
                    << (reach == Reach::Reachable     ? "到達できます"
                        : reach == Reach::Unreachable ? "到達できません"
                                                      : "判定していません")
                    << "\n";
        if (reach == Reach::Unreachable)
            console.err << path << ": 警告: " << LevelName(level) << "には、どの答え方でも到達できません。\n";
    }
}

// Why a file whose fields all read fails the game's check.
void ReportMismatches(std::string_view path, const QuestionFileReport& report, Console& console)
{
    for (const std::string& mismatch : CheckRecordMismatches(report))
        console.err << path << ": " << mismatch << "\n";
}

// The texts of a quiz that will not show on the board as their author wrote
// them: smaller than the element's size, or cut.
void ReportBoardFit(std::string_view path, const QuestionTable& table, BoardMeasureInterface& board, Console& console)
{
    // Records are counted from 1 and the last one is included, while the columns stop before
    // FirstPointsColumn, so the points are not measured. A note comes back only for a text that
    // has something to report.
    for (int record = 1; record <= QuestionRecords; ++record)
        for (int column = QuestionColumn; column < FirstPointsColumn; ++column)
            if (const auto note = CheckBoardFit(board, record, column, DisplayText(table(record, column))))
                console.err << path << ": 警告: " << note->message << "\n";
}

// One file of check; the exit status it earns.
int CheckOne(const std::string& path, PosixInputFiles& files, Console& console, BoardMeasureInterface* board)
{
    OpenError error;
    const std::unique_ptr<InputFile> file = files.Open(path, error);
    if (!file) {
        console.err << OpenErrorMessage(error, Printable(path)) << "\n";
        return ExitFailed;
    }
    const QuestionFileReport report = ReadQuestionFile(*file);
    // Tested apart from the other problems because a read that broke off says nothing about the
    // content: no verdict is printed, and the status is ExitFailed rather than ExitRefused.
    if (report.problem == ReadProblem::ReadFailed) {
        console.err << ShownProblem(report, path) << "\n";
        return ExitFailed;
    }
    const std::string shown = Printable(path);
    // With any other problem the table cannot be relied on, so the function returns before the
    // totals and the board are looked at.
    if (report.problem != ReadProblem::None) {
        console.out << shown << ": 受け付けません。ゲームはこのファイルを読み込まず、理由を表示します。\n";
        console.err << ShownProblem(report, path) << "\n";
        return ExitRefused;
    }

    // From here on the fields have all been read, and what is left to decide is whether the check
    // record agrees with them.
    if (report.Accepted()) {
        console.out << shown << ": 受け付けます（" << FieldDescription(CheckRecord, PointSumColumn) << " "
                    << report.pointSum << "、" << FieldDescription(CheckRecord, FileLengthColumn) << " "
                    << report.fileLength << "バイト）。\n";
    } else {
        console.out << shown << ": 受け付けません。ゲームは「" << TamperMessage << "」と表示して終了します。\n";
        ReportMismatches(shown, report, console);
    }
    // Done for a file with a wrong check record as well, since its quiz was still read. Neither
    // report alters the status returned below.
    ReportTotals(shown, report.table, console);
    // A null board means there is nothing to measure with, and the check goes on without this
    // part.
    if (board != nullptr)
        ReportBoardFit(shown, report.table, *board, console);
    return report.Accepted() ? ExitAccepted : ExitRefused;
}

std::string Usage()
{
    return "使い方: ordavia-dat make ソース -o 問題ファイル.dat\n"
           "        ordavia-dat check 問題ファイル.dat...\n"
           "        ordavia-dat dump 問題ファイル.dat\n"
           "        ordavia-dat code [--raw] ハンドル名 点数\n"
           "        ordavia-dat names [--apply] フォルダー\n"
           "詳しくは「ordavia-dat --help」を見て下さい。\n";
}

// Returns the status so that a caller can report the mistake and leave in a single return
// statement.
int UsageError(Console& console, const std::string& message)
{
    console.err << ProgramName << ": " << message << "\n" << Usage();
    return ExitFailed;
}

bool IsOption(const std::string& argument)
{
    // A lone "-" has to count as an operand, or make could not be told to read standard input. The
    // size test also protects front() from an empty argument.
    return argument.size() > 1 && argument.front() == '-';
}

} // namespace

// The steps go from cheap to final: hold the source, ask whether the output may be written, test
// the size, read, parse, and only then write. Each failure returns at once, so a source with
// problems never reaches WriteQuestionFile.
int Make(const std::string& source, const std::string& output, Console& console)
{
    PosixInputFiles files;
    FileReplacer writer(FileReplacer::Signals::CleanUp);
    const bool fromInput = source == StandardInput;
    const std::string sourceName = fromInput ? std::string(StandardInputName) : Quoted(source);

    // The source stays held until the output is in place, so that a path
    // reaching it by any name is refused as the output; standard input is
    // held by what it is.
    OpenError error;
    const std::unique_ptr<InputFile> held = fromInput ? files.Adopt(console.in, error) : files.Open(source, error);
    if (!held) {
        if (!fromInput)
            console.err << OpenErrorMessage(error, Printable(source)) << "\n";
        else if (error.kind == OpenFailure::NotRegularFile)
            console.err << ProgramName << ": 標準入力がフォルダーです。ソースのファイルを標準入力につないで下さい。\n";
        else
            console.err << ProgramName << ": 標準入力を読めません（" << error.detail
                        << "）。ソースのファイルを標準入力につないで下さい。\n";
        return ExitFailed;
    }
    // Refused before anything is read: the source itself, a game's file,
    // a device.
    if (const ReplaceResult allowed = writer.Check(output, files); !allowed) {
        console.err << ProgramName << ": " << WriteRefusal(output, allowed) << "\n";
        return ExitFailed;
    }

    // Built once because two places below need it: the length known beforehand and the reading
    // itself can each find the source too large.
    const std::string tooLarge = std::string(ProgramName) + ": ソース" + sourceName + "が大きすぎます（" +
                                 std::to_string(MaxSourceBytes) + "バイトまでです）。" + Quoted(output) +
                                 "は作りませんでした。";
    // A source of exactly MaxSourceBytes passes. This test spares reading a file already known to
    // be too long; ReadSource can still answer TooLarge, and that answer is handled the same way.
    if (held->Length() > MaxSourceBytes) {
        console.err << tooLarge << "\n";
        return ExitRefused;
    }
    std::string text;
    int readError = 0;
    // Only Read goes on to the parser. On Failed, readError holds the error number that
    // ReadFailedMessage puts into words.
    switch (ReadSource(*held, text, readError)) {
    case SourceRead::Read: break;
    case SourceRead::TooLarge: console.err << tooLarge << "\n"; return ExitRefused;
    case SourceRead::Failed: console.err << ReadFailedMessage(sourceName, readError) << "\n"; return ExitFailed;
    }

    // Notes need the bare path in front of line and column, not the quoted form that sourceName
    // has for a file.
    const std::string located = fromInput ? sourceName : Printable(source);
    const ParsedSource parsed = ParseSource(text);
    // Warnings are printed whether or not the source is accepted, and by themselves do not stop
    // the file from being made.
    for (const SourceNote& warning : parsed.warnings)
        console.err << Located(located, warning, "警告: ") << "\n";
    // All the problems are listed before giving up, not just the first.
    if (!parsed.Ok()) {
        for (const SourceNote& problem : parsed.problems)
            console.err << Located(located, problem) << "\n";
        console.err << ProgramName << ": " << Quoted(output) << "は作りませんでした。\n";
        return ExitRefused;
    }

    // Whatever is written has been read back by the game's reader first.
    if (const std::string failed = WriteQuestionFile(parsed.table, output, writer, files); !failed.empty()) {
        // The returned text is the message itself; an empty one means the file was written.
        console.err << ProgramName << ": " << failed << "\n";
        return ExitFailed;
    }
    return ExitAccepted;
}

int Check(const std::vector<std::string>& paths, Console& console, BoardMeasureInterface* board)
{
    PosixInputFiles files;
    // Keeps the numerically greatest status of the files, so the exit constants must rise with
    // severity. One bad file does not keep the later ones from being checked.
    int status = ExitAccepted;
    for (const std::string& path : paths)
        status = std::max(status, CheckOne(path, files, console, board));
    return status;
}

int Dump(const std::string& path, Console& console)
{
    PosixInputFiles files;
    OpenError error;
    const std::unique_ptr<InputFile> file = files.Open(path, error);
    const std::string shown = Printable(path);
    if (!file) {
        console.err << OpenErrorMessage(error, shown) << "\n";
        return ExitFailed;
    }
    const QuestionFileReport report = ReadQuestionFile(*file);
    if (report.problem != ReadProblem::None) {
        console.err << ShownProblem(report, path) << "\n";
        // Both cases leave console.out empty; only the status tells a read that broke off from a
        // file whose content is refused.
        return report.problem == ReadProblem::ReadFailed ? ExitFailed : ExitRefused;
    }

    // The source is built completely before anything is printed, so a table that cannot be written
    // as source leaves no partial text on console.out.
    const DumpedSource dumped = DumpSource(report.table);
    if (!dumped.problems.empty()) {
        // In these notes line and column hold the record and the item, as there is no source text
        // to point into; hence the wording differs from that of Located.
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

// Control bytes become a backslash, "x" and two hexadecimal digits, so a line feed reads \x0A. A
// backslash of the code's own is doubled, which keeps it distinct from the start of an escape.
// Other bytes, including those of multibyte characters, are copied unchanged.
std::string EscapedCode(std::string_view code)
{
    std::string escaped;
    for (const char c : code) {
        // Without the cast, a signed char of 0x80 or more would be negative, pass the test below
        // 0x20 and be escaped by mistake.
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7F) {
            // Room for the four characters of one escape and the terminating null.
            char buffer[5];
            std::snprintf(buffer, sizeof buffer, "\\x%02X", byte);
            escaped += buffer;
        } else if (c == '\\') {
            escaped += "\\\\";
        } else {
            escaped += c;
        }
    }
    return escaped;
}

// Unreadable UTF-8 or a score that is no number counts as a usage error and gives ExitFailed. A
// readable name that the game would not take gives ExitRefused. The score is parsed before the
// name is tested for being empty, so a bad score is reported first.
int Code(const std::string& name, const std::string& score, bool raw, Console& console)
{
    if (!utf8::IsValid(name))
        return UsageError(console, "ハンドル名がUTF-8として読めません。");
    double value = 0;
    if (!ParseNumber(score, value))
        return UsageError(console, "点数" + Quoted(score) + "は数値ではありません。");
    // The game asks again for such names, so no code exists for them.
    if (name.empty()) {
        console.err << ProgramName << ": ハンドル名が空です。ゲームは空のハンドル名では結果を出しません。\n";
        return ExitRefused;
    }
    // Serves as a test only: the encoded bytes are dropped, and ResultCode gets the UTF-8 name.
    const auto encoded = cp932::Encode(name);
    if (!encoded.bytes) {
        console.err << ProgramName << ": ハンドル名の文字「" << encoded.badCharacter
                    << "」はコードページ932（Shift_JIS）にないため、ゲームでは使えません。\n";
        return ExitRefused;
    }
    const std::string code = ResultCode(name, value);
    // No newline is added, so the output holds exactly the bytes of the code.
    if (raw)
        console.out << code;
    else
        console.out << EscapedCode(code) << "\n";
    return ExitAccepted;
}

std::string VersionText()
{
    return std::string(ProgramName) + " " + ORDAVIA_VERSION + "\n";
}

int RunCommandLine(const std::vector<std::string>& arguments, Console& console, BoardMeasureInterface* board)
{
    // A separate pass before the command is read, so help and version are given even beside an
    // unknown command or unusable arguments. It stops at "--", after which "--help" is an ordinary
    // operand.
    for (const std::string& argument : arguments) {
        if (argument == "--")
            break;
        if (argument == "--help" || argument == "-h") {
            console.out << HelpText();
            return ExitAccepted;
        }
        if (argument == "--version") {
            console.out << VersionText();
            return ExitAccepted;
        }
    }
    if (arguments.empty())
        return UsageError(console, "コマンドを指定して下さい。");

    // Safe only after the test for an empty list above.
    const std::string& command = arguments.front();
    std::vector<std::string> operands;
    std::string output;
    // Kept apart from output because an empty name can be given: "-o" followed by an empty
    // argument gets its own message below, different from the one for a missing "-o".
    bool haveOutput = false;
    bool raw = false;
    bool apply = false;
    bool optionsEnded = false;
    for (std::size_t i = 1; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        // Comes first, so after one "--" everything is an operand, a second "--" included.
        if (optionsEnded) {
            operands.push_back(argument);
        } else if (argument == "--") {
            optionsEnded = true;
        } else if (command == "make" && argument == "-o") {
            if (i + 1 == arguments.size())
                return UsageError(console, "-o の後に出力する問題ファイルの名前を指定して下さい。");
            if (haveOutput)
                return UsageError(console, "-o は1回だけ指定して下さい。");
            // Takes the next argument whatever it looks like, and the increment keeps the loop
            // from reading it again as an option or operand.
            output = arguments[++i];
            haveOutput = true;
        } else if (command == "code" && argument == "--raw") {
            // Repeating a flag merely sets it again, so unlike "-o" it is not refused.
            raw = true;
        } else if (command == "names" && argument == "--apply") {
            apply = true;
        } else if (IsOption(argument) && command != "code") {
            // A code's name or score may well begin with "-".
            return UsageError(console, "不明なオプション" + Quoted(argument) + "です。");
        } else {
            // The order is kept, which code depends on: the name is operand 0 and the score
            // operand 1.
            operands.push_back(argument);
        }
    }

    if (command == "make") {
        if (operands.size() != 1 || !haveOutput)
            return UsageError(console, "make にはソースを1つと、-o で出力する問題ファイルを指定して下さい。");
        if (output.empty())
            return UsageError(console, "出力する問題ファイルの名前が空です。");
        // A question file is written in one step, which standard output
        // cannot be; nor is a file called "-" ever made.
        if (output == StandardInput)
            return UsageError(
                console, "-o - は使えません。問題ファイルは標準出力には書かないので、ファイルの名前を指定して下さい。");
        return Make(operands.front(), output, console);
    }
    if (command == "check") {
        if (operands.empty())
            return UsageError(console, "check には問題ファイルを1つ以上指定して下さい。");
        return Check(operands, console, board);
    }
    if (command == "dump") {
        if (operands.size() != 1)
            return UsageError(console, "dump には問題ファイルを1つだけ指定して下さい。");
        return Dump(operands.front(), console);
    }
    if (command == "names") {
        if (operands.size() != 1)
            return UsageError(console, "names にはフォルダーを1つだけ指定して下さい。");
        return Names(operands.front(), apply, console);
    }
    if (command == "code") {
        if (operands.size() != 2)
            return UsageError(console, "code にはハンドル名と点数を指定して下さい。");
        return Code(operands[0], operands[1], raw, console);
    }
    // Reached only when the options were readable, so an unknown command with an unknown option is
    // reported for the option.
    return UsageError(console, "不明なコマンド" + Quoted(command) + "です。");
}

} // namespace ordavia::dat
