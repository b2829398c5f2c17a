#pragma once

#include "CellChecks.h"
#include "QuestionTable.h"
#include "QuizTexts.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ordavia::dat {
class BoardMeasureInterface;
}

namespace ordavia::editor {

// A cell of the table: row 0 is question 1.
struct Place {
    int row = 0;
    int column = 0;

    friend auto operator<=>(const Place&, const Place&) = default;
};

// The place after `from` (before it, going back) among `places`, in the
// table's order row by row, wrapping round at either end; `from` itself
// only when it is the one place. Nothing when there are none.
std::optional<Place> NextPlace(const std::vector<Place>& places, Place from, bool forward);

// Every cell of a quiz judged as make, check and the editor all judge it
// (dat::CheckCell), as the author types: what is wrong with each and what
// the game will read from it.
class QuizChecks {
public:
    // Without a board, the board's fit is not judged.
    explicit QuizChecks(dat::BoardMeasureInterface* board);

    void CheckAll(const QuizTexts& texts);
    // After the text of one cell changed.
    void Check(int row, int column, std::string_view text);
    // A warning that the cell's text alone does not tell, such as a point
    // pasted as a spreadsheet showed it: it stays with the cell until set
    // again (empty: none), whatever the checks of its text say.
    void SetPastedNote(int row, int column, const std::string& warning);
    const std::string& PastedNote(int row, int column) const;

    // The cell's notes, its problems first.
    std::vector<dat::CellNote> Notes(int row, int column) const;
    std::optional<dat::Severity> Worst(int row, int column) const;

    // Rows 1-20 as the game will read them back from the made file; a cell
    // with a problem is empty.
    const QuestionTable& Table() const { return table_; }

    // Where the point sum leaves the 32-bit range, if it does.
    const std::optional<CellPlace>& SumOverflow() const { return sumOverflow_; }

    // The cells with a problem, row by row.
    std::vector<Place> Problems() const;
    std::optional<Place> FirstProblem() const;
    int Count(dat::Severity severity) const;

private:
    // The cell's own notes; the sum is checked by the caller.
    void CheckText(int row, int column, std::string_view text);
    void CheckSum();
    bool SumOverflowsAt(int row, int column) const;

    dat::BoardMeasureInterface* board_;
    std::array<std::array<std::vector<dat::CellNote>, QuestionTable::Columns>, QuestionRecords> notes_;
    std::array<std::array<std::string, QuestionTable::Columns>, QuestionRecords> pasted_;
    std::optional<CellPlace> sumOverflow_;
    QuestionTable table_;
};

} // namespace ordavia::editor
