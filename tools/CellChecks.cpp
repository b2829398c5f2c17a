#include "CellChecks.h"

#include "BoardMeasureInterface.h"
#include "CodePage932.h"
#include "FieldReader.h"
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
    return std::to_string(record) + "問目の" + FieldDescription(1, column);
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
        std::string reason = written.empty() ? name + "が空です。数値を書いて下さい。"
                                             : name + Quoted(written) + "は数値ではありません。";
        // The game reads no other form, so the author is offered the one
        // that was plainly meant.
        const std::string half = HalfWidthPoint(text);
        if (half != written && ParseNumber(half))
            reason += "全角の文字や前後の空白を除いて、半角で" + Quoted(half) + "と書けば数値になります。";
        else if (half.find(',') != std::string::npos || half.find("，") != std::string::npos)
            reason += "点数には「,」を使えません。小数は「2.5」のように「.」で書き、桁の区切りは付けないで下さい。";
        check.notes.push_back({Severity::Problem, std::move(reason), 0});
        return;
    }
    // The file holds the displayed form; past fifteen digits that is a
    // slightly different number.
    const std::string shown = PointText(*point);
    const double read = ParseNumber(shown).value_or(0);
    if (read != *point)
        check.notes.push_back(
            {Severity::Warning, name + Quoted(written) + "は15桁に丸めて" + Quoted(shown) + "と書き込みます。", 0});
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
        check.notes.push_back({Severity::Warning, name + "が空です（ゲームは空のまま表示します）。", 0});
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
    return FieldName(at.record, at.column) + "まで足したところで、点数の合計（1点ずつ整数に丸めながら足したもの）が" +
           std::to_string(std::numeric_limits<std::int32_t>::min()) + "から" +
           std::to_string(std::numeric_limits<std::int32_t>::max()) +
           "までの範囲を超えます。ゲームはこのファイルを読み込めません。";
}

std::optional<BoardFitNote> CheckBoardFit(BoardMeasureInterface& board, int record, int column, std::string_view text)
{
    const BoardShowing shown = Measure(board, ElementOfColumn(column), text).shown;
    const std::string where = FieldName(record, column) + "は、" + (column == QuestionColumn ? "盤面" : "ボタン");
    if (shown.cut)
        return BoardFitNote{
            where + "に収まらず、いちばん小さい" + FormatNumber(shown.shownPoints) +
                "ポイントにしても入りきらないため、途中で切れて「…」で終わります。遊ぶ人は全文を読めません。",
            true};
    if (shown.shownPoints < shown.askedPoints)
        return BoardFitNote{where + "に収まらないため、文字を" + FormatNumber(shown.askedPoints) + "ポイントから" +
                                FormatNumber(shown.shownPoints) + "ポイントに小さくして表示されます。",
                            false};
    return std::nullopt;
}

std::vector<std::string> CheckRecordMismatches(const QuestionFileReport& report)
{
    std::vector<std::string> mismatches;
    if (!report.sumMatches)
        mismatches.push_back(FieldDescription(CheckRecord, PointSumColumn) + "が合いません。チェックレコードには " +
                             DisplayText(report.table(CheckRecord, PointSumColumn)) + " とありますが、点数を足すと " +
                             std::to_string(report.pointSum) + " です。");
    if (!report.lengthMatches)
        mismatches.push_back(FieldDescription(CheckRecord, FileLengthColumn) + "が合いません。チェックレコードには " +
                             DisplayText(report.table(CheckRecord, FileLengthColumn)) + "バイトとありますが、実際は " +
                             std::to_string(report.fileLength) + "バイトです。");
    return mismatches;
}

} // namespace ordavia::dat
