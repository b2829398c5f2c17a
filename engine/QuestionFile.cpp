#include "QuestionFile.h"

#include "CodePage932.h"
#include "FieldReader.h"
#include "Utf8.h"

#include <algorithm>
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

constexpr std::string_view EscapeStart = "\\x";

// A byte as ReadableField writes one that it cannot show.
std::string EscapedByte(unsigned char byte)
{
    constexpr std::string_view Digits = "0123456789ABCDEF";
    return std::string(EscapeStart) + Digits[byte >> 4] + Digits[byte & 0x0F];
}

// A readable field in 「」, its first QuotedCharacters characters only
// when it is longer (an escape counts as one and is never cut), and what
// an escape in it means when it shows one.
std::string Quoted(std::string_view text)
{
    std::size_t end = 0;
    for (std::size_t count = 0; end < text.size() && count < QuotedCharacters; ++count)
        end += text.substr(end, EscapeStart.size()) == EscapeStart ? EscapeStart.size() + 2
                                                                   : utf8::First(text.substr(end)).size();
    const std::string_view shown = text.substr(0, end);
    std::string quoted = "「" + std::string(shown) + (end < text.size() ? "…" : "") + "」";
    if (shown.find(EscapeStart) != std::string_view::npos)
        quoted += "（\\xに続く2桁は、文字として表せないバイトを16進数で示したものです）";
    return quoted;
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

constexpr std::string_view SourceDetail =
    "このファイルは、UTF-8で書いたクイズのソースのようです。ゲームが読むのは、ソースから作った問題ファイル"
    "（.dat）です。問題ファイルは「ordavia-dat make ソース -o 問題.dat」で作るか、問題エディタ"
    "（ordavia-editor）でソースを開いて保存すると作れます。";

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

std::string ReadableField(std::string_view bytes)
{
    std::string shown;
    while (!bytes.empty()) {
        const std::size_t length = cp932::CharacterLength(bytes);
        const auto first = static_cast<unsigned char>(bytes.front());
        if (length == 0 || (length == 1 && (first < 0x20 || first == 0x7F || first == '\\'))) {
            shown += EscapedByte(first);
            bytes.remove_prefix(1);
            continue;
        }
        shown += cp932::Decode(bytes.substr(0, length));
        bytes.remove_prefix(length);
    }
    return shown;
}

bool LooksLikeQuizSource(std::string_view opening)
{
    // The opening may end inside a character.
    std::string_view whole = opening;
    for (int cut = 0; cut < 3 && !whole.empty() && !utf8::IsValid(whole); ++cut)
        whole.remove_suffix(1);
    const bool beyondAscii =
        std::any_of(whole.begin(), whole.end(), [](char c) { return static_cast<unsigned char>(c) >= 0x80; });
    return utf8::IsValid(whole) && beyondAscii && whole.find('\t') != std::string_view::npos;
}

QuestionFileReport ReadQuestionFile(InputFile& file)
{
    QuestionFileReport report;
    FieldReader reader(file, MaxQuestionFileBytesRead);
    const auto refuse = [&report, &reader](ReadProblem problem, int record, int column) {
        report.problem = problem;
        report.record = record;
        report.column = column;
        report.looksLikeSource = LooksLikeQuizSource(reader.Opening());
        return report;
    };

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
            report.fieldText = ReadableField(field.bytes);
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
    return FilePhrase(path) + "を読み込めませんでした。\n" +
           (report.looksLikeSource ? std::string(SourceDetail) : ProblemDetail(report));
}

std::string OpenErrorMessage(const OpenError& error, std::string_view path, FileRole role)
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
    const std::string file = role == FileRole::QuizSource ? "ソース「" + std::string(path) + "」" : FilePhrase(path);
    return file + "を開けませんでした。\n" + reason;
}

} // namespace ordavia
