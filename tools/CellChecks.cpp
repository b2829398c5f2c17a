#include "CellChecks.h"

#include "BoardMeasureInterface.h"
#include "CodePage932.h"
#include "FieldReader.h"
#include "QuestionFile.h"

#include <algorithm>
#include <cstdint>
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

CellCheck CheckCell(int record, int column, std::string_view text)
{
    CellCheck check;
    const std::string name = FieldName(record, column);
    if (column < FirstPointsColumn) {
        check.problem = CheckText(text, name);
        if (check.problem)
            return check;
        if (text.empty())
            check.warnings.push_back(name + "が空です（ゲームは空のまま表示します）。");
        check.cell = Cell(cp932::Decode(*cp932::Encode(text).bytes));
        return check;
    }

    const std::string written(text);
    const std::optional<double> point = ParseNumber(written);
    if (!point) {
        check.problem = TextFault{0, written.empty() ? name + "が空です。数値を書いて下さい。"
                                                     : name + "「" + written + "」は数値ではありません。"};
        return check;
    }
    // The file holds the displayed form; past fifteen digits that is a
    // slightly different number.
    const std::string shown = PointText(*point);
    const double read = ParseNumber(shown).value_or(0);
    if (read != *point)
        check.warnings.push_back(name + "「" + written + "」は15桁に丸めて「" + shown + "」と書き込みます。");
    check.cell = Cell(read);
    return check;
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
    const BoardShowing shown = board.Show(ElementOfColumn(column), text);
    const std::string where = FieldName(record, column) + "は、" + (column == QuestionColumn ? "盤面" : "ボタン");
    if (shown.cut)
        return BoardFitNote{where + "に収まらず、いちばん小さい" + FormatNumber(shown.shownPoints) +
                                "ポイントにしても入りきらないため、途中で切れて「…」で終わります。",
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
