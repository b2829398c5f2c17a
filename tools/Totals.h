#pragma once

#include "GameState.h"
#include "QuestionTable.h"

#include <array>
#include <cstdint>
#include <optional>
#include <stop_token>
#include <string>
#include <vector>

namespace ordavia::dat {

// Where the rating (Rate) changes level: level k, 1 to 9, takes the scores
// from threshold k - 1 up to, not including, threshold k; 100 alone is level
// 10; below the first and above the last is level 0.
inline constexpr std::array<double, 10> LevelThresholds{10, 20, 30, 40, 50, 60, 70, 80, 90, 100};

// Every way of playing a quiz: one answer to each question.
inline constexpr std::uint64_t AnswerSheets = 3486784401; // 3^20

// The answer sheets that end in one level, and the lowest and highest total
// among them.
struct LevelSheets {
    std::uint64_t sheets = 0;
    double lowest = 0; // when there are sheets
    double highest = 0;
};

// Sheets whose total the game shows as a level's threshold (10, 20, ...,
// 100) but holds a rounding error away from it: the score reads "50点" and
// rates 専業主婦, the level below 50.
struct GrazingSheets {
    double shown = 0;   // the threshold the score shows as
    bool above = false; // held a hair above it (past 100), not below
    int shownLevel = 0; // the level the shown score would rate
    int ratedLevel = 0; // the level the game gives
    std::uint64_t sheets = 0;
};

// What these sheets do to a player, in Japanese, for the editor and check
// alike.
std::string GrazingMessage(const GrazingSheets& graze);

// How the 3^20 answer sheets of a quiz end, every total added up in the
// game's own order and arithmetic.
struct SheetCounts {
    double lowest = 0;
    double highest = 0;
    std::array<LevelSheets, LevelCount> levels{}; // together AnswerSheets
    std::vector<GrazingSheets> grazing;           // thresholds some sheet grazes, lowest first

    std::uint64_t GrazingTotal() const;
};

// Counts exactly and at once, however many distinct totals the quiz has.
// Nothing when `stop` is requested before the count ends.
std::optional<SheetCounts> CountSheets(const QuestionTable& table, std::stop_token stop = {});

} // namespace ordavia::dat
