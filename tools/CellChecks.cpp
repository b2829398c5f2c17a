#include "CellChecks.h"

#include "BoardMeasureInterface.h"
#include "CodePage932.h"
#include "FieldReader.h"
#include "Filled.h"
#include "Printable.h"
#include "QuestionFile.h"
#include "QuestionFileTexts.h"
#include "Utf8.h"

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <limits>

namespace ordavia::dat {

namespace {

// %1 the question's number, %2 the field.
constexpr std::string_view FieldNamed = "%1問目の%2";
// %1 the field's name.
constexpr std::string_view EmptyPoint = "%1が空です。数値を書いて下さい。";
// %1 the field's name, %2 what it holds, quoted.
constexpr std::string_view NotAPoint = "%1%2は数値ではありません。";
// %1 the half-width form, quoted.
constexpr std::string_view HalfWidthHint = "全角の文字や前後の空白を除いて、半角で%1と書けば数値になります。";
constexpr std::string_view CommaHint =
    "点数には「,」を使えません。小数は「2.5」のように「.」で書き、桁の区切りは付けないで下さい。";
// %1 the field's name, %2 what it holds, %3 what is written; both quoted.
constexpr std::string_view RoundedPoint = "%1%2は15桁に丸めて%3と書き込みます。";
// %1 the field's name.
constexpr std::string_view EmptyText = "%1が空です（ゲームは空のまま表示します）。";
// %1 the last point added, %2 and %3 the ends of the range.
constexpr std::string_view PointSumOverflow =
    "%1まで足したところで、点数の合計（1点ずつ整数に丸めながら足したもの）が%2から%3までの範囲を超えます。"
    "ゲームはこのファイルを読み込めません。";
constexpr std::string_view OnTheBoard = "盤面";
constexpr std::string_view OnAButton = "ボタン";
// %1 the field's name, %2 where it shows, %3 the smallest size.
constexpr std::string_view CutOnTheBoard =
    "%1は、%2に収まらず、いちばん小さい%3ポイントにしても入りきらないため、途中で"
    "切れて「…」で終わります。遊ぶ人は全文を読めません。";
// %1 the field's name, %2 where it shows, %3 its size, %4 the size it shows at.
constexpr std::string_view ShrunkOnTheBoard =
    "%1は、%2に収まらないため、文字を%3ポイントから%4ポイントに小さくして表示されます。";
// %1 the check, %2 what the check record states, %3 what the file holds.
constexpr std::string_view SumMismatch = "%1が合いません。チェックレコードには %2 とありますが、点数を足すと %3 です。";
constexpr std::string_view LengthMismatch =
    "%1が合いません。チェックレコードには %2バイトとありますが、実際は %3バイトです。";

// The board element that shows a question record's text column.
BoardElement ElementOfColumn(int column)
{
    if (column == QuestionColumn)
        return BoardElement::Question;
    return ElementOf(BoardButtons.at(static_cast<std::size_t>(column - FirstAnswerColumn)));
}

} // namespace

std::string FieldName(int record, int column)
{
    return Filled(FieldNamed, {std::to_string(record), FieldDescription(1, column)});
}

std::string HalfWidthPoint(std::string_view written)
{
    // What the Japanese input method types in place of the half-width
    // characters of a number; "ー" is what its minus key gives in kana.
    static constexpr std::pair<std::string_view, char> FullWidth[] = {
        {"０", '0'}, {"１", '1'}, {"２", '2'}, {"３", '3'}, {"４", '4'}, {"５", '5'},
        {"６", '6'}, {"７", '7'}, {"８", '8'}, {"９", '9'}, {"．", '.'}, {"＋", '+'},
        {"－", '-'}, {"−", '-'},  {"ー", '-'}, {"ｅ", 'e'}, {"Ｅ", 'E'},
    };
    static constexpr std::string_view Blanks[] = {" ", "　"};
    const auto trim = [&](bool front) {
        for (bool trimmed = true; trimmed;) {
            trimmed = false;
            for (const std::string_view blank : Blanks) {
                const bool at = front ? written.starts_with(blank) : written.ends_with(blank);
                if (at) {
                    front ? written.remove_prefix(blank.size()) : written.remove_suffix(blank.size());
                    trimmed = true;
                }
            }
        }
    };
    trim(true);
    trim(false);
    std::string half;
    while (!written.empty()) {
        const std::string_view character = utf8::First(written);
        written.remove_prefix(character.size());
        const auto full = std::find_if(std::begin(FullWidth), std::end(FullWidth),
                                       [character](const auto& pair) { return pair.first == character; });
        if (full != std::end(FullWidth))
            half += full->second;
        else
            half += character;
    }
    return half;
}

namespace {

void CheckPoint(CellCheck& check, const std::string& name, std::string_view text)
{
    const std::string written(text);
    const std::optional<double> point = ParseNumber(written);
    if (!point) {
        std::string reason = written.empty() ? Filled(EmptyPoint, {name}) : Filled(NotAPoint, {name, Quoted(written)});
        // The game reads no other form, so the author is offered the one
        // that was plainly meant.
        const std::string half = HalfWidthPoint(text);
        if (half != written && ParseNumber(half))
            reason += Filled(HalfWidthHint, {Quoted(half)});
        else if (half.find(',') != std::string::npos || half.find("，") != std::string::npos)
            reason += CommaHint;
        check.notes.push_back({Severity::Problem, std::move(reason), 0});
        return;
    }
    // The file holds the displayed form; past fifteen digits that is a
    // slightly different number.
    const std::string shown = PointText(*point);
    const double read = ParseNumber(shown).value_or(0);
    if (read != *point)
        check.notes.push_back({Severity::Warning, Filled(RoundedPoint, {name, Quoted(written), Quoted(shown)}), 0});
    check.cell = Cell(read);
}

// How the board shows a text, and the part of it that shows it so. A text
// that even part of is cut is cut whatever follows, so a long one is
// measured a part at a time.
struct Measured {
    BoardShowing shown;
    std::string_view part;
};

Measured Measure(BoardMeasureInterface& board, BoardElement element, std::string_view text)
{
    for (std::size_t characters = 128;; characters *= 4) {
        const std::string_view part = utf8::Left(text, characters);
        if (part.size() == text.size())
            return {board.Show(element, text), text};
        // The lines that show and the one that ends in "…" lie within the
        // cut part; a little more keeps the breaks at its end as the whole
        // text breaks them.
        if (const BoardShowing shown = board.Show(element, part); shown.cut)
            return {shown, utf8::Left(text, characters + 64)};
    }
}

} // namespace

CellCheck CheckCell(int record, int column, std::string_view text, BoardMeasureInterface* board)
{
    CellCheck check;
    const std::string name = FieldName(record, column);
    if (column >= FirstPointsColumn) {
        CheckPoint(check, name, text);
        return check;
    }

    const TextCheck checked = CheckAndEncodeText(text, name);
    if (checked.fault) {
        check.notes.push_back({Severity::Problem, checked.fault->reason, checked.fault->offset});
        return check;
    }
    if (text.empty())
        check.notes.push_back({Severity::Warning, Filled(EmptyText, {name}), 0});
    check.cell = Cell(cp932::Decode(checked.bytes));
    // What the game cannot read, it never shows; what it reads, it may
    // shrink or cut.
    if (board != nullptr)
        if (auto fit = CheckBoardFit(*board, record, column, DisplayText(check.cell)))
            check.notes.push_back({Severity::Warning, std::move(fit->message), 0});
    return check;
}

std::string_view ShownPart(BoardMeasureInterface& board, BoardElement element, std::string_view text)
{
    // Up to this many characters the board takes the whole text, in its
    // tooltip too; a fit of more takes longer than a frame.
    constexpr std::size_t MostWhole = 1024;
    const std::string_view most = utf8::Left(text, MostWhole);
    if (most.size() == text.size())
        return text;
    // A part that holds the cut part shows as the cut part does.
    const Measured measured = Measure(board, element, text);
    return measured.shown.cut && measured.part.size() <= most.size() ? most : text;
}

std::string PointSumOverflowMessage(CellPlace at)
{
    return Filled(PointSumOverflow,
                  {FieldName(at.record, at.column), std::to_string(std::numeric_limits<std::int32_t>::min()),
                   std::to_string(std::numeric_limits<std::int32_t>::max())});
}

std::optional<BoardFitNote> CheckBoardFit(BoardMeasureInterface& board, int record, int column, std::string_view text)
{
    const BoardShowing shown = Measure(board, ElementOfColumn(column), text).shown;
    const std::string name = FieldName(record, column);
    const std::string_view where = column == QuestionColumn ? OnTheBoard : OnAButton;
    if (shown.cut)
        return BoardFitNote{Filled(CutOnTheBoard, {name, where, FormatNumber(shown.shownPoints)}), true};
    if (shown.shownPoints < shown.askedPoints)
        return BoardFitNote{
            Filled(ShrunkOnTheBoard, {name, where, FormatNumber(shown.askedPoints), FormatNumber(shown.shownPoints)}),
            false};
    return std::nullopt;
}

std::vector<std::string> CheckRecordMismatches(const QuestionFileReport& report)
{
    std::vector<std::string> mismatches;
    if (!report.sumMatches)
        mismatches.push_back(Filled(SumMismatch, {FieldDescription(CheckRecord, PointSumColumn),
                                                  DisplayText(report.table(CheckRecord, PointSumColumn)),
                                                  std::to_string(report.pointSum)}));
    if (!report.lengthMatches)
        mismatches.push_back(Filled(LengthMismatch, {FieldDescription(CheckRecord, FileLengthColumn),
                                                     DisplayText(report.table(CheckRecord, FileLengthColumn)),
                                                     std::to_string(report.fileLength)}));
    return mismatches;
}

} // namespace ordavia::dat
