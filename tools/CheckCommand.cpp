#include "DatCommandLine.h"
#include "DatCommands.h"

#include "BoardMeasureInterface.h"
#include "CellChecks.h"
#include "Filled.h"
#include "HeldFiles.h"
#include "QuestionFile.h"
#include "QuestionFileReports.h"
#include "QuestionFileTexts.h"
#include "QuizSource.h"
#include "Rating.h"
#include "ShownPath.h"
#include "SourceEncodings.h"
#include "Totals.h"
#include "Utf8.h"

#include <algorithm>
#include <charconv>
#include <memory>
#include <ostream>

namespace ordavia::dat {

namespace {

// %1 a score as the game shows it.
constexpr std::string_view Points = "%1点";
// %1 a score as the game shows it, %2 the value it holds.
constexpr std::string_view PointsHeld = "%1点（内部の値は%2）";
// %1 the level's number, %2 its title.
constexpr std::string_view LevelNamed = "レベル%1「%2」";
// %1 the lowest total, %2 the highest.
constexpr std::string_view TotalsLine = "  合計点: 最低 %1、最高 %2";
// %1 the level.
constexpr std::string_view UnreachedLine = "  %1: 到達できません";
constexpr std::string_view Unreached = "%1には、どの答え方でも到達できません。";
// %1 the level, %2 the sheets, %3 the lowest total, %4 the highest: "～"
// is U+FF5E, which Windows' code page 932 holds too (it lacks U+301C).
constexpr std::string_view ReachedLine = "  %1: 到達できます（%2通り、合計点 %3）";
constexpr std::string_view ReachedRangeLine = "  %1: 到達できます（%2通り、合計点 %3～%4）";
// %1 the file, %2 a note's kind, %3 the note.
constexpr std::string_view Noted = "%1: %2%3";

// A score as the game displays it, and the value it holds when the
// display rounds it away (0.1 + 0.2 shows as 0.3): the level goes by the
// value.
std::string ScoreText(double score)
{
    const std::string shown = FormatNumber(score);
    if (const std::optional<double> back = ParseNumber(shown); back && *back == score)
        return Filled(Points, {shown});
    char buffer[64];
    const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, score);
    if (ec != std::errc())
        return Filled(Points, {shown});
    return Filled(PointsHeld, {shown, std::string_view(buffer, static_cast<std::size_t>(end - buffer))});
}

std::string LevelName(int level)
{
    return Filled(LevelNamed, {std::to_string(level), LevelTitleTable[static_cast<std::size_t>(level)]});
}

// How the answer sheets fall across the levels, counted in the game's own
// arithmetic; the levels no sheet reaches and the sheets whose shown score
// rates another level are warned of.
void ReportTotals(std::string_view path, const QuestionTable& table, Console& console)
{
    const SheetCounts counts = CountSheets(table).value();
    console.out << Filled(TotalsLine, {ScoreText(counts.lowest), ScoreText(counts.highest)}) << "\n";
    for (int level = 0; level < LevelCount; ++level) {
        const LevelSheets& reached = counts.levels[static_cast<std::size_t>(level)];
        const std::string name = LevelName(level);
        if (reached.sheets == 0) {
            console.out << Filled(UnreachedLine, {name}) << "\n";
            console.err << Filled(Noted, {path, QuestionFileReportsTexts::Warning, Filled(Unreached, {name})}) << "\n";
            continue;
        }
        const std::string sheets = std::to_string(reached.sheets);
        if (reached.highest != reached.lowest)
            console.out << Filled(ReachedRangeLine,
                                  {name, sheets, ScoreText(reached.lowest), ScoreText(reached.highest)})
                        << "\n";
        else
            console.out << Filled(ReachedLine, {name, sheets, ScoreText(reached.lowest)}) << "\n";
    }
    for (const GrazingSheets& graze : counts.grazing)
        console.err << Filled(Noted, {path, QuestionFileReportsTexts::Warning, GrazingMessage(graze)}) << "\n";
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
                console.err << Filled(Noted, {path,
                                              note.severity == Severity::Problem ? QuestionFileReportsTexts::Problem
                                                                                 : QuestionFileReportsTexts::Warning,
                                              utf8::Printable(note.message)})
                            << "\n";
        }
}

// %1 the source's name, %2 the most bytes taken.
constexpr std::string_view SourceTooLarge = "%1: ソースが大きすぎます（%2バイトまでです）。make は読みません。";
constexpr std::string_view SourceInNoEncoding = "%1: 文字コードが分からないソースです。make は受け付けません。";
// %1 the name, %2 the encoding, %3 the separator, %4 what make does with it.
constexpr std::string_view SourceRead = "%1: ソースとして読みました（文字コード %2、%3区切り）。make は%4";
constexpr std::string_view SourceMade = "このソースから問題ファイルを作ります。";
constexpr std::string_view SourceRefused = "このソースを受け付けません。";
// %1 the file.
constexpr std::string_view FileRefused = "%1: 受け付けません。ゲームはこのファイルを読み込まず、理由を表示します。";
// %1 the file, %2 the point sum's name, %3 the sum, %4 the length's name, %5 the length.
constexpr std::string_view FileAccepted = "%1: 受け付けます（%2 %3、%4 %5バイト）。";
// %1 the file, %2 what the game says.
constexpr std::string_view FileTampered = "%1: 受け付けません。ゲームは「%2」と表示して終了します。";
constexpr std::string_view NoFiles = "check には問題ファイルを1つ以上指定して下さい。";

// A source, as make would read it: the encoding taken, what make would say
// of it, and the totals of the file it would make.
int CheckSource(const std::string& path, InputFile& file, Console& console, BoardMeasureInterface* board)
{
    const std::string shown = ShownPath(path);
    const SourceReadResult read = ReadSource(file);
    switch (read.failure) {
    case SourceReadFailure::None: break;
    case SourceReadFailure::TooLarge:
        console.out << Filled(SourceTooLarge, {shown, std::to_string(MaxSourceBytes)}) << "\n";
        return ExitRefused;
    case SourceReadFailure::ReadFailed:
        console.err << SourceReadFailedMessage(shown, read.errorNumber) << "\n";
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
        console.err << Located(shown, warning, QuestionFileReportsTexts::Warning) << "\n";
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
        console.err << OpenErrorMessage(opened.error, ShownPath(path)) << "\n";
        return ExitFailed;
    }
    if (IsSourceName(path))
        return CheckSource(path, *opened.file, console, board);
    const QuestionFileReport report = ReadQuestionFile(*opened.file);
    if (report.problem == ReadProblem::ReadFailed) {
        console.err << ShownProblem(report, path) << "\n";
        return ExitFailed;
    }
    const std::string shown = ShownPath(path);
    if (report.problem != ReadProblem::None) {
        console.out << Filled(FileRefused, {shown}) << "\n";
        console.err << ShownProblem(report, path) << "\n";
        return ExitRefused;
    }

    if (report.Accepted()) {
        console.out << Filled(FileAccepted,
                              {shown, FieldDescription(CheckRecord, PointSumColumn), std::to_string(report.pointSum),
                               FieldDescription(CheckRecord, FileLengthColumn), std::to_string(report.fileLength)})
                    << "\n";
    } else {
        console.out << Filled(FileTampered, {shown, TamperMessage}) << "\n";
        ReportMismatches(shown, report, console);
    }
    ReportTotals(shown, report.table, console);
    ReportCells(shown, report.table, board, console);
    return report.Accepted() ? ExitAccepted : ExitRefused;
}

int RunCheck(const Arguments& arguments, Console& console, BoardMeasureInterface* board)
{
    if (arguments.operands.empty())
        return UsageError(console, std::string(NoFiles));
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
