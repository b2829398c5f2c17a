#pragma once

#include "Cell.h"

#include <ostream>

namespace ordavia {

// Lets test failures show a cell as its kind and display text.
inline void PrintTo(const Cell& cell, std::ostream* out)
{
    if (cell.isEmpty())
        *out << "empty";
    else if (cell.isNumber())
        *out << "number " << FormatNumber(cell.number());
    else
        *out << "text \"" << cell.text() << "\"";
}

} // namespace ordavia
