#pragma once

#include "Cell.h"

#include <array>

namespace ordavia {

// The question table: rows 1-20 hold the questions (question text, three
// answer texts, three points), row 21 the check record. Row 0 is unused.
class QTable {
public:
    static constexpr int Rows = 22;
    static constexpr int Columns = 7;

    Cell& operator()(int row, int column) { return cells_.at(row).at(column); }
    const Cell& operator()(int row, int column) const { return cells_.at(row).at(column); }

    friend bool operator==(const QTable&, const QTable&) = default;

private:
    std::array<std::array<Cell, Columns>, Rows> cells_{};
};

} // namespace ordavia
