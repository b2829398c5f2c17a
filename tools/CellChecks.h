#pragma once

#include "BoardInterface.h"
#include "Cell.h"
#include "QuestionFile.h"
#include "QuestionTable.h"
#include "QuizSource.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ordavia::dat {

class BoardMeasureInterface;

// The rules that make, check and the quiz editor apply to a quiz, one cell
// at a time, by this one function, so that they judge every cell alike.

// "3問目の答え1": a field as an author finds it in the source.
std::string FieldName(int record, int column);

enum class Severity {
    Warning, // the file is made anyway
    Problem, // no file is made while there is one
};

struct CellNote {
    Severity severity = Severity::Problem;
    std::string message;
    std::size_t offset = 0; // of a problem, in characters: where in the text it stands
};

// What make finds in one cell of a question record, its text given as the
// author wrote it (UTF-8): problems first, then warnings.
struct CellCheck {
    std::vector<CellNote> notes;
    Cell cell; // what the game reads back from the made file, when nothing is refused

    bool Refused() const { return !notes.empty() && notes.front().severity == Severity::Problem; }
};

// With a board, a text it will shrink is a warning, and one it will cut
// with "…" a warning in stronger words; without one, the fit is not judged.
CellCheck CheckCell(int record, int column, std::string_view text, BoardMeasureInterface* board = nullptr);

// A point written with the input method's full-width forms, or with blanks
// around it, in the half-width form that the game reads ("５" gives "5",
// "　－０．５" gives "-0.5"); the text itself when there is nothing to
// change. The game refuses a file with the full-width form, so make and the
// editor refuse it too, and offer this one.
std::string HalfWidthPoint(std::string_view written);

// As much of a text as the board needs to show it exactly as it shows the
// whole: the whole text, unless it is longer than 1,024 characters and a
// part of it is cut already; then its first 1,024, which hold all the cut
// text shows, the line that ends in "…" included. The longest legal
// text is measured and drawn in the time of a few lines.
std::string_view ShownPart(BoardMeasureInterface& board, BoardElement element, std::string_view text);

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
