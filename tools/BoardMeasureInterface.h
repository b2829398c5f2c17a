#pragma once

#include "BoardInterface.h"

#include <string_view>

namespace ordavia::dat {

// How a text will show on the game's board.
struct BoardShowing {
    double askedPoints = 0; // the element's own size
    double shownPoints = 0; // smaller when the text had to shrink to fit
    bool cut = false;       // even the smallest size left text out
};

// Measures texts with the board's own fonts and places.
class BoardMeasureInterface {
public:
    virtual ~BoardMeasureInterface() = default;

    virtual BoardShowing Show(BoardElement element, std::string_view utf8) = 0;
};

} // namespace ordavia::dat
