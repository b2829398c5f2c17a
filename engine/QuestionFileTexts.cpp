#include "QuestionFileTexts.h"

#include "FieldReader.h"
#include "Filled.h"
#include "Utf8.h"

#include <array>
#include <cstdint>
#include <limits>

namespace ordavia {

namespace {

constexpr std::array<std::string_view, QuestionTable::Columns> QuestionFields = {
    "問題文", "答え1", "答え2", "答え3", "答え1の点数", "答え2の点数", "答え3の点数"};
constexpr std::string_view PointSumField = "点数の合計";
constexpr std::string_view FileLengthField = "ファイルの長さ";
constexpr std::string_view SpareField = "予備";

// %1 the record, %2 the field in it (from 1), %3 what the field is.
constexpr std::string_view Position = "第%1レコードの第%2項目（%3）";

// A point field that is not a number is quoted back at the player; a long
// one only in part.
constexpr std::size_t QuotedCharacters = 40;
// %1 the field's first characters, %2 "…" where it goes on, %3 EscapeNote
// where they show an escape.
constexpr std::string_view QuotedField = "「%1%2」%3";
constexpr std::string_view GoesOn = "…";
constexpr std::string_view EscapeNote = "（\\xに続く2桁は、文字として表せないバイトを16進数で示したものです）";

// %1 the field's position; %2 the field quoted.
constexpr std::string_view QuotedNumberDetail = "%1が引用符で囲まれています。数値は引用符なしで書いて下さい：%2";
constexpr std::string_view EmptyNumberDetail = "%1が空です。数値を書いて下さい。";
constexpr std::string_view NotANumberDetail = "%1が数値ではありません：%2";

// %1 the position of the field being read.
constexpr std::string_view ReadFailedDetail = "%1を読んでいる途中で、ファイルの読み込みに失敗しました。";
// %1 the fields a file has.
constexpr std::string_view NoFieldsDetail = "ファイルに項目が1つもありません（%1項目が必要です）。";
// %1 the first missing field, %2 the fields a file has, %3 the fields there are.
constexpr std::string_view EndsEarlyDetail =
    "ファイルが途中で終わっています。%1がありません（全%2項目のうち%3項目しかありません）。";
// %1 the field, %2 the most bytes a field takes.
constexpr std::string_view FieldTooLongDetail = "%1が長すぎます（1つの項目は%2バイトまでです）。";
// %1 the field being read, %2 the most bytes read, %3 the fields a file has.
constexpr std::string_view LimitReachedDetail = "%1を読んでいる途中で、読み込みの上限（%2バイト）に達しました。"
                                                "%3項目すべてを最も長く書いても、この中に収まります。";
// %1 the last point added, %2 and %3 the ends of the range.
constexpr std::string_view PointSumOverflowDetail =
    "%1まで足したところで、点数の合計が扱える範囲（%2から%3まで）を超えました。";

constexpr std::string_view SourceDetail =
    "このファイルは、UTF-8で書いたクイズのソースのようです。ゲームが読むのは、ソースから作った問題ファイル"
    "（.dat）です。問題ファイルは「ordavia-dat make ソース -o 問題.dat」で作るか、問題エディタ"
    "（ordavia-editor）でソースを開いて保存すると作れます。";

// %1 the file as it is shown.
constexpr std::string_view QuestionFileNamed = "問題ファイル「%1」";
constexpr std::string_view SourceNamed = "ソース「%1」";
// %1 the file named by its role, %2 why.
constexpr std::string_view NotRead = "%1を読み込めませんでした。\n%2";
constexpr std::string_view NotOpened = "%1を開けませんでした。\n%2";

constexpr std::string_view NotFoundReason = "ファイルが見つかりません。";
constexpr std::string_view AccessDeniedReason = "ファイルを読む権限がありません。";
constexpr std::string_view NotRegularFileReason =
    "通常のファイルではありません（フォルダ、名前付きパイプ、デバイスなどは開けません）。";
constexpr std::string_view CauseUnknown = "原因は分かりません。";
// %1 the system's own wording.
constexpr std::string_view SystemSaid = "システムからの報告：%1";

std::string PositionOf(int record, int column)
{
    return Filled(Position, {std::to_string(record), std::to_string(column + 1), FieldDescription(record, column)});
}

// A readable field in 「」, its first QuotedCharacters characters only
// when it is longer (an escape counts as one and is never cut), and what
// an escape in it means when it shows one.
std::string Quoted(std::string_view text)
{
    std::size_t end = 0;
    for (std::size_t count = 0; end < text.size() && count < QuotedCharacters; ++count)
        end += text.substr(end, FieldTextEscape.size()) == FieldTextEscape ? FieldTextEscape.size() + 2
                                                                           : utf8::First(text.substr(end)).size();
    const std::string_view shown = text.substr(0, end);
    const bool escaped = shown.find(FieldTextEscape) != std::string_view::npos;
    return Filled(QuotedField,
                  {shown, end < text.size() ? GoesOn : std::string_view(), escaped ? EscapeNote : std::string_view()});
}

std::string NotANumberText(const QuestionFileReport& report)
{
    const std::string where = PositionOf(report.record, report.column);
    if (report.fieldQuoted)
        return Filled(QuotedNumberDetail, {where, Quoted("\"" + report.fieldText + "\"")});
    if (report.fieldText.empty())
        return Filled(EmptyNumberDetail, {where});
    return Filled(NotANumberDetail, {where, Quoted(report.fieldText)});
}

std::string ProblemDetail(const QuestionFileReport& report)
{
    const std::string where = PositionOf(report.record, report.column);
    switch (report.problem) {
    case ReadProblem::None: return {};
    case ReadProblem::ReadFailed: return Filled(ReadFailedDetail, {where});
    case ReadProblem::EndsEarly: {
        const int present = (report.record - 1) * QuestionTable::Columns + report.column;
        if (present == 0)
            return Filled(NoFieldsDetail, {std::to_string(FieldCount)});
        return Filled(EndsEarlyDetail, {where, std::to_string(FieldCount), std::to_string(present)});
    }
    case ReadProblem::FieldTooLong:
        return Filled(FieldTooLongDetail, {where, std::to_string(FieldReader::MaxFieldBytes)});
    case ReadProblem::NotANumber: return NotANumberText(report);
    case ReadProblem::LimitReached:
        return Filled(LimitReachedDetail,
                      {where, std::to_string(MaxQuestionFileBytesRead), std::to_string(FieldCount)});
    case ReadProblem::PointSumOverflow:
        return Filled(PointSumOverflowDetail, {where, std::to_string(std::numeric_limits<std::int32_t>::min()),
                                               std::to_string(std::numeric_limits<std::int32_t>::max())});
    }
    return {};
}

std::string OpenReason(const OpenError& error)
{
    switch (error.failure) {
    case OpenFailure::NotFound: return std::string(NotFoundReason);
    case OpenFailure::AccessDenied: return std::string(AccessDeniedReason);
    case OpenFailure::NotRegularFile: return std::string(NotRegularFileReason);
    case OpenFailure::Other:
        return error.detail.empty() ? std::string(CauseUnknown) : Filled(SystemSaid, {error.detail});
    }
    return {};
}

} // namespace

std::string FieldDescription(int record, int column)
{
    if (column < 0 || column >= QuestionTable::Columns)
        return {};
    if (record >= 1 && record <= QuestionRecords)
        return std::string(QuestionFields[static_cast<std::size_t>(column)]);
    if (record == CheckRecord) {
        if (column == PointSumColumn)
            return std::string(PointSumField);
        if (column == FileLengthColumn)
            return std::string(FileLengthField);
        return std::string(SpareField);
    }
    return {};
}

std::string ProblemMessage(const QuestionFileReport& report, std::string_view path)
{
    return Filled(NotRead, {Filled(QuestionFileNamed, {path}),
                            report.looksLikeSource ? std::string(SourceDetail) : ProblemDetail(report)});
}

std::string OpenErrorMessage(const OpenError& error, std::string_view path, FileRole role)
{
    const std::string file = Filled(role == FileRole::QuizSource ? SourceNamed : QuestionFileNamed, {path});
    return Filled(NotOpened, {file, OpenReason(error)});
}

} // namespace ordavia
