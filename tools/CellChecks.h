#pragma once

#include "BoardInterface.h"
#include "Cell.h"
#include "QuestionFile.h"
#include "QuestionTable.h"
#include "QuizSource.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ordavia::dat {

class BoardMeasureInterface;

// The rules that make and check apply to a quiz, one cell at a time, so that
// ordavia-dat and the quiz editor judge every cell alike.

// "3問目の答え2": a field as an author finds it in the source.
std::string FieldName(int record, int column);

// What make finds in one cell of a question record, its text given as the
// author wrote it (UTF-8).
struct CellCheck {
    std::optional<TextFault> problem;  // the quiz is refused while there is one
    std::vector<std::string> warnings; // made anyway
    Cell cell;                         // what the game reads back from the made file, when there is no problem
};
CellCheck CheckCell(int record, int column, std::string_view text);

// Why a quiz whose point sum overflows at `at` (PointSum::overflow) cannot
// be made.
std::string PointSumOverflowMessage(CellPlace at);

// Why a question or answer will not show on the board as written: smaller
// than its element's size, or cut even at the smallest size. Nothing when it
// shows as written.
struct BoardFitNote {
    std::string message;
    bool cut = false;
};
std::optional<BoardFitNote> CheckBoardFit(BoardMeasureInterface& board, int record, int column, std::string_view text);

// Why the game refuses a file whose fields all read: for each check of the
// check record that fails, what it states and what the file holds.
std::vector<std::string> CheckRecordMismatches(const QuestionFileReport& report);

} // namespace ordavia::dat
