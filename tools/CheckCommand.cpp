#include "DatCommandLine.h"
#include "DatCommands.h"

#include "BoardMeasureInterface.h"
#include "CellChecks.h"
#include "Filled.h"
#include "HeldFiles.h"
#include "Printable.h"
#include "QuestionFile.h"
#include "QuestionFileReports.h"
#include "QuestionFileTexts.h"
#include "QuizSource.h"
#include "Rating.h"
#include "SourceEncodings.h"
#include "SystemErrors.h"
#include "Totals.h"

#include <algorithm>
#include <charconv>
#include <memory>
#include <ostream>

namespace ordavia::dat {

namespace {

// A score as the game displays it, and the value it holds when the
// display rounds it away (0.1 + 0.2 shows as 0.3): the level goes by the
// value.
std::string ScoreText(double score)
{
    const std::string shown = FormatNumber(score);
    if (const std::optional<double> back = ParseNumber(shown); back && *back == score)
        return shown + "点";
    char buffer[64];
    const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, score);
    if (ec != std::errc())
        return shown + "点";
    return shown + "点（内部の値は" + std::string(buffer, end) + "）";
}

std::string LevelName(int level)
{
    return "レベル" + std::to_string(level) + "「" + std::string(LevelTitleTable[static_cast<std::size_t>(level)]) +
           "」";
}

// How the answer sheets fall across the levels, counted in the game's own
// arithmetic; the levels no sheet reaches and the sheets whose shown score
// rates another level are warned of.
void ReportTotals(std::string_view path, const QuestionTable& table, Console& console)
{
    const SheetCounts counts = CountSheets(table).value();
    console.out << "  合計点: 最低 " << ScoreText(counts.lowest) << "、最高 " << ScoreText(counts.highest) << "\n";
    for (int level = 0; level < LevelCount; ++level) {
        const LevelSheets& reached = counts.levels[static_cast<std::size_t>(level)];
        console.out << "  " << LevelName(level) << ": ";
        if (reached.sheets == 0) {
            console.out << "到達できません\n";
            console.err << path << ": 警告: " << LevelName(level) << "には、どの答え方でも到達できません。\n";
            continue;
        }
        console.out << "到達できます（" << reached.sheets << "通り、合計点 " << ScoreText(reached.lowest);
        // U+FF5E, which Windows' code page 932 holds too (it lacks U+301C).
        if (reached.highest != reached.lowest)
            console.out << "～" << ScoreText(reached.highest);
        console.out << "）\n";
    }
    for (const GrazingSheets& graze : counts.grazing)
        console.err << path << ": 警告: " << GrazingMessage(graze) << "\n";
}

// What make would say of each cell as the file holds it: a text it would
// refuse to write, an empty one, and, given a measure, the texts that will
// not show on the board as their author wrote them.
void ReportCells(std::string_view path, const QuestionTable& table, BoardMeasureInterface* board, Console& console)
{
    for (int record = 1; record <= QuestionRecords; ++record)
        for (int column = 0; column < QuestionTable::Columns; ++column) {
            const Cell& cell = table(record, column);
            const std::string text = cell.isNumber() ? PointText(cell.number()) : DisplayText(cell);
            for (const CellNote& note : CheckCell(record, column, text, board).notes)
                console.err << path << (note.severity == Severity::Problem ? ": 誤り: " : ": 警告: ")
                            << Printable(note.message) << "\n";
        }
}

// %1 the source's name, %2 the most bytes taken.
constexpr std::string_view SourceTooLarge = "%1: ソースが大きすぎます（%2バイトまでです）。make は読みません。";
constexpr std::string_view SourceReadFailed = "%1を読んでいる途中で、ファイルの読み込みに失敗しました（%2）。";
constexpr std::string_view SourceInNoEncoding = "%1: 文字コードが分からないソースです。make は受け付けません。";
// %1 the name, %2 the encoding, %3 the separator, %4 what make does with it.
constexpr std::string_view SourceRead = "%1: ソースとして読みました（文字コード %2、%3区切り）。make は%4";
constexpr std::string_view SourceMade = "このソースから問題ファイルを作ります。";
constexpr std::string_view SourceRefused = "このソースを受け付けません。";

// A source, as make would read it: the encoding taken, what make would say
// of it, and the totals of the file it would make.
int CheckSource(const std::string& path, InputFile& file, Console& console, BoardMeasureInterface* board)
{
    const std::string shown = Printable(path);
    const auto tooLarge = [&] {
        console.out << Filled(SourceTooLarge, {shown, std::to_string(MaxSourceBytes)}) << "\n";
        return ExitRefused;
    };
    if (file.Length() > MaxSourceBytes)
        return tooLarge();
    const SourceReadResult read = ReadSource(file);
    switch (read.failure) {
    case SourceReadFailure::None: break;
    case SourceReadFailure::TooLarge: return tooLarge();
    case SourceReadFailure::ReadFailed:
        console.err << Filled(SourceReadFailed, {shown, ErrorPhrase(read.errorNumber)}) << "\n";
        return ExitFailed;
    }
    const DecodedSource decoded = DecodeSource(read.bytes);
    if (!decoded) {
        console.out << Filled(SourceInNoEncoding, {shown}) << "\n";
        console.err << Located(shown, *decoded.fault) << "\n";
        return ExitRefused;
    }
    const SourceSeparator separator = SeparatorOf(path);
    const ParsedSource parsed = ParseSource(decoded.text, board, separator);
    console.out << Filled(SourceRead, {shown, EncodingName(decoded.encoding), SeparatorName(separator),
                                       parsed.Ok() ? SourceMade : SourceRefused})
                << "\n";
    for (const SourceNote& warning : parsed.warnings)
        console.err << Located(shown, warning, "警告: ") << "\n";
    for (const SourceNote& problem : parsed.problems)
        console.err << Located(shown, problem) << "\n";
    if (!parsed.Ok())
        return ExitRefused;
    ReportTotals(shown, parsed.table, console);
    return ExitAccepted;
}

// One file of check; the exit status it earns.
int CheckOne(const std::string& path, HeldFiles& files, Console& console, BoardMeasureInterface* board)
{
    const OpenResult opened = files.Open(path);
    if (!opened) {
        console.err << OpenErrorMessage(opened.error, PrintablePath(path)) << "\n";
        return ExitFailed;
    }
    if (IsSourceName(path))
        return CheckSource(path, *opened.file, console, board);
    const QuestionFileReport report = ReadQuestionFile(*opened.file);
    if (report.problem == ReadProblem::ReadFailed) {
        console.err << ShownProblem(report, path) << "\n";
        return ExitFailed;
    }
    const std::string shown = PrintablePath(path);
    if (report.problem != ReadProblem::None) {
        console.out << shown << ": 受け付けません。ゲームはこのファイルを読み込まず、理由を表示します。\n";
        console.err << ShownProblem(report, path) << "\n";
        return ExitRefused;
    }

    if (report.Accepted()) {
        console.out << shown << ": 受け付けます（" << FieldDescription(CheckRecord, PointSumColumn) << " "
                    << report.pointSum << "、" << FieldDescription(CheckRecord, FileLengthColumn) << " "
                    << report.fileLength << "バイト）。\n";
    } else {
        console.out << shown << ": 受け付けません。ゲームは「" << TamperMessage << "」と表示して終了します。\n";
        ReportMismatches(shown, report, console);
    }
    ReportTotals(shown, report.table, console);
    ReportCells(shown, report.table, board, console);
    return report.Accepted() ? ExitAccepted : ExitRefused;
}

int RunCheck(const Arguments& arguments, Console& console, BoardMeasureInterface* board)
{
    if (arguments.operands.empty())
        return UsageError(console, "check には問題ファイルを1つ以上指定して下さい。");
    return Check(arguments.operands, console, board);
}

} // namespace

const Command CheckCommand{"check", {}, false, RunCheck};

int Check(const std::vector<std::string>& paths, Console& console, BoardMeasureInterface* board)
{
    HeldFiles files;
    int status = ExitAccepted;
    for (const std::string& path : paths)
        status = std::max(status, CheckOne(path, files, console, board));
    return status;
}

} // namespace ordavia::dat
