#pragma once

#include "Cell.h"

#include <array>

namespace ordavia {

inline constexpr int QuestionRecords = 20;
inline constexpr int CheckRecord = 21;
inline constexpr int AnswersPerQuestion = 3;

// The columns of a question record: the question, three answers, and the
// points of each answer in the same order.
inline constexpr int QuestionColumn = 0;
inline constexpr int FirstAnswerColumn = 1;
inline constexpr int FirstPointsColumn = FirstAnswerColumn + AnswersPerQuestion;
// The columns of the check record that the load compares; the rest are spare.
inline constexpr int PointSumColumn = 0;
inline constexpr int FileLengthColumn = 1;

// Where a cell stands: its record (row) and column.
struct CellPlace {
    int record = 0;
    int column = 0;

    friend bool operator==(const CellPlace&, const CellPlace&) = default;
};

// The question table: rows 1-20 hold the question records, row 21 the check
// record. Row 0 is unused, so that a row is its question's number.
class QuestionTable {
public:
    static constexpr int Rows = CheckRecord + 1;
    static constexpr int Columns = FirstPointsColumn + AnswersPerQuestion;

    Cell& operator()(int row, int column) { return cells_.at(row).at(column); }
    const Cell& operator()(int row, int column) const { return cells_.at(row).at(column); }

    friend bool operator==(const QuestionTable&, const QuestionTable&) = default;

private:
    std::array<std::array<Cell, Columns>, Rows> cells_{};
};

} // namespace ordavia
