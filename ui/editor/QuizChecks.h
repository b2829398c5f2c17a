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

enum class Severity {
    Warning, // the file is made anyway
    Problem, // no file is made while there is one
};

struct CellNote {
    Severity severity = Severity::Problem;
    std::string message;
};

// Every cell of a quiz judged by make's rules, as the author types: what is
// wrong with each and what the game will read from it. A text the board
// would shrink or cut is a problem too, so that a saved quiz shows every
// text as its author wrote it.
class QuizChecks {
public:
    // Without a board, the board's fit is not judged.
    explicit QuizChecks(dat::BoardMeasureInterface* board);

    void CheckAll(const QuizTexts& texts);
    // After the text of one cell changed.
    void Check(int row, int column, std::string_view text);

    // The cell's notes, its problems first.
    std::vector<CellNote> Notes(int row, int column) const;
    std::optional<Severity> Worst(int row, int column) const;

    // Rows 1-20 as the game will read them back from the made file; a cell
    // with a problem is empty.
    const QuestionTable& Table() const { return table_; }

    struct Place {
        int row = 0;
        int column = 0;
    };
    // The first cell with a problem, row by row.
    std::optional<Place> FirstProblem() const;
    int Count(Severity severity) const;

private:
    // The cell's own notes; the sum is checked by the caller.
    void CheckText(int row, int column, std::string_view text);
    void CheckSum();
    bool SumOverflowsAt(int row, int column) const;

    dat::BoardMeasureInterface* board_;
    std::array<std::array<std::vector<CellNote>, QuestionTable::Columns>, QuestionRecords> notes_;
    std::optional<CellPlace> sumOverflow_;
    QuestionTable table_;
};

} // namespace ordavia::editor
