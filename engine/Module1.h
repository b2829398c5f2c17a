#pragma once

#include "Cell.h"

#include <array>
#include <string>

namespace ordavia {

inline constexpr int LevelCount = 11;
using LevelTexts = std::array<std::string, LevelCount>;

// The game state. The program owns exactly one; tests make their own.
struct Module1 {
    int Mode = 0;        // 0 title screen, 1 answering, 2 result shown
    int DataLoaded = 0;  // 1 once a question file passed its checks
    Cell Score = 0.0;    // sum of the points of the answers chosen so far
    int QNo = 0;         // 0 before the start, 1-20 answering, 21 result
    Cell DataName;       // the question file's name less ".dat"
    std::string LevelTitle;
    LevelTexts LevelTitles; // filled at every rating; empty before the first
};

} // namespace ordavia
