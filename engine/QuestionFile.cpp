#include "QuestionFile.h"

#include "CodePage932.h"
#include "FieldReader.h"
#include "Utf8.h"

#include <array>
#include <cmath>
#include <limits>
#include <string>

namespace ordavia {

namespace {

// A point field that is not a number is quoted back at the player; a long
// one only in part.
constexpr std::size_t QuotedCharacters = 40;

constexpr std::array<std::string_view, QuestionTable::Columns> QuestionFields = {
    "問題文", "答え1", "答え2", "答え3", "答え1の点数", "答え2の点数", "答え3の点数"};

bool MustBeNumber(int record, int column)
{
    if (record == CheckRecord)
        return column == PointSumColumn || column == FileLengthColumn;
    return column >= FirstPointsColumn;
}

} // namespace

PointSum SumPoints(const QuestionTable& table)
{
    PointSum result;
    double sum = 0;
    for (int record = 1; record <= QuestionRecords; ++record) {
        for (int column = FirstPointsColumn; column < QuestionTable::Columns; ++column) {
            const Cell& cell = table(record, column);
            if (cell.isNumber())
                sum = RoundHalfEven(sum + cell.number());
            // NaN fails both comparisons, so test for being inside.
            if (!(sum >= std::numeric_limits<std::int32_t>::min() && sum <= std::numeric_limits<std::int32_t>::max())) {
                result.overflow = CellPlace{record, column};
                return result;
            }
        }
    }
    result.value = static_cast<std::int32_t>(sum);
    return result;
}

namespace {

// The stated length is a double; it matches only when it is exactly the
// whole number of bytes.
bool StatesLength(const Cell& cell, std::uint64_t length)
{
    if (!cell.isNumber())
        return false;
    const double stated = cell.number();
    if (!(stated >= 0 && stated < 18446744073709551616.0) || std::floor(stated) != stated)
        return false;
    return static_cast<std::uint64_t>(stated) == length;
}

std::string Position(int record, int column)
{
    return "第" + std::to_string(record) + "レコードの第" + std::to_string(column + 1) + "項目（" +
           FieldDescription(record, column) + "）";
}

std::string Quoted(std::string_view text)
{
    std::string shown(utf8::Left(text, QuotedCharacters));
    if (shown.size() < text.size())
        shown += "…";
    return "「" + shown + "」";
}

std::string NotANumberDetail(const QuestionFileReport& report)
{
    const std::string where = Position(report.record, report.column);
    if (report.fieldQuoted)
        return where + "が引用符で囲まれています。数値は引用符なしで書いて下さい：" +
               Quoted("\"" + report.fieldText + "\"");
    if (report.fieldText.empty())
        return where + "が空です。数値を書いて下さい。";
    return where + "が数値ではありません：" + Quoted(report.fieldText);
}

std::string ProblemDetail(const QuestionFileReport& report)
{
    const std::string where = Position(report.record, report.column);
    switch (report.problem) {
    case ReadProblem::None: return {};
    case ReadProblem::ReadFailed: return where + "を読んでいる途中で、ファイルの読み込みに失敗しました。";
    case ReadProblem::EndsEarly: {
        const int present = (report.record - 1) * QuestionTable::Columns + report.column;
        if (present == 0)
            return "ファイルに項目が1つもありません（" + std::to_string(FieldCount) + "項目が必要です）。";
        return "ファイルが途中で終わっています。" + where + "がありません（全" + std::to_string(FieldCount) +
               "項目のうち" + std::to_string(present) + "項目しかありません）。";
    }
    case ReadProblem::FieldTooLong:
        return where + "が長すぎます（1つの項目は" + std::to_string(FieldReader::MaxFieldBytes) + "バイトまでです）。";
    case ReadProblem::NotANumber: return NotANumberDetail(report);
    case ReadProblem::LimitReached:
        return where + "を読んでいる途中で、読み込みの上限（" + std::to_string(MaxQuestionFileBytesRead) +
               "バイト）に達しました。" + std::to_string(FieldCount) +
               "項目すべてを最も長く書いても、この中に収まります。";
    case ReadProblem::PointSumOverflow:
        return where + "まで足したところで、点数の合計が扱える範囲（" +
               std::to_string(std::numeric_limits<std::int32_t>::min()) + "から" +
               std::to_string(std::numeric_limits<std::int32_t>::max()) + "まで）を超えました。";
    }
    return {};
}

std::string FilePhrase(std::string_view path)
{
    return "問題ファイル「" + std::string(path) + "」";
}

} // namespace

QuestionFileReport ReadQuestionFile(InputFile& file)
{
    QuestionFileReport report;
    const auto refuse = [&report](ReadProblem problem, int record, int column) {
        report.problem = problem;
        report.record = record;
        report.column = column;
        return report;
    };

    FieldReader reader(file, MaxQuestionFileBytesRead);
    Field field;
    for (int index = 0; index < FieldCount; ++index) {
        const int record = index / QuestionTable::Columns + 1;
        const int column = index % QuestionTable::Columns;
        switch (reader.Next(field)) {
        case FieldReader::Status::Ok: break;
        case FieldReader::Status::EndOfFile: return refuse(ReadProblem::EndsEarly, record, column);
        case FieldReader::Status::TooLong: return refuse(ReadProblem::FieldTooLong, record, column);
        case FieldReader::Status::ReadError: return refuse(ReadProblem::ReadFailed, record, column);
        case FieldReader::Status::LimitReached: return refuse(ReadProblem::LimitReached, record, column);
        }
        Cell cell = FieldToCell(field);
        if (MustBeNumber(record, column) && !cell.isNumber()) {
            report.fieldText = cp932::Decode(field.bytes);
            report.fieldQuoted = field.quoted;
            return refuse(ReadProblem::NotANumber, record, column);
        }
        report.table(record, column) = std::move(cell);
    }

    const PointSum sum = SumPoints(report.table);
    if (sum.overflow)
        return refuse(ReadProblem::PointSumOverflow, sum.overflow->record, sum.overflow->column);
    report.pointSum = sum.value;
    // The length comes from the file system; reading on to the end would
    // cost as much as the file is long.
    report.fileLength = file.Length();
    report.sumMatches = report.table(CheckRecord, PointSumColumn).number() == report.pointSum;
    report.lengthMatches = StatesLength(report.table(CheckRecord, FileLengthColumn), report.fileLength);
    return report;
}

std::string DataNameFromBareName(std::string_view bareName)
{
    // Characters, not bytes: "問題集.dat" loses ".dat", not half a kanji.
    constexpr std::size_t Extension = 4;
    const std::size_t length = utf8::Length(bareName);
    if (length <= Extension)
        return {};
    return std::string(utf8::Left(bareName, length - Extension));
}

std::string FieldDescription(int record, int column)
{
    if (column < 0 || column >= QuestionTable::Columns)
        return {};
    if (record >= 1 && record <= QuestionRecords)
        return std::string(QuestionFields[static_cast<std::size_t>(column)]);
    if (record == CheckRecord) {
        if (column == PointSumColumn)
            return "点数の合計";
        if (column == FileLengthColumn)
            return "ファイルの長さ";
        return "予備";
    }
    return {};
}

std::string ProblemMessage(const QuestionFileReport& report, std::string_view path)
{
    return FilePhrase(path) + "を読み込めません。\n" + ProblemDetail(report);
}

std::string OpenErrorMessage(const OpenError& error, std::string_view path)
{
    std::string reason;
    switch (error.failure) {
    case OpenFailure::NotFound: reason = "ファイルが見つかりません。"; break;
    case OpenFailure::AccessDenied: reason = "ファイルを読む権限がありません。"; break;
    case OpenFailure::NotRegularFile:
        reason = "通常のファイルではありません（フォルダ、名前付きパイプ、デバイスなどは開けません）。";
        break;
    case OpenFailure::Other:
        reason = error.detail.empty() ? "原因は分かりません。" : "システムからの報告：" + error.detail;
        break;
    }
    return FilePhrase(path) + "を開けません。\n" + reason;
}

} // namespace ordavia
