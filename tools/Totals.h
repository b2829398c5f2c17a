#pragma once

#include "GameState.h"
#include "QuestionTable.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace ordavia::dat {

enum class Reach { Reachable, Unreachable, Unknown };

// The final scores a player can reach with one answer per question, added
// up in the game's own order and arithmetic, and the levels they rate.
struct TotalsReport {
    double lowest = 0;
    double highest = 0;
    std::array<Reach, LevelCount> levels{};
    // False when there were more distinct scores than the limit: then only
    // the levels of the lowest and highest score are known to be reached,
    // and the others are Unknown.
    bool complete = true;
    std::size_t distinctTotals = 0; // when complete
};

inline constexpr std::size_t DefaultTotalsLimit = std::size_t{1} << 20;

TotalsReport ReachableTotals(const QuestionTable& table, std::size_t limit = DefaultTotalsLimit);

// Every way of playing a quiz: one answer to each question.
inline constexpr std::uint64_t AnswerSheets = 3486784401; // 3^20

// A final score and how many answer sheets end on it.
struct TotalSheets {
    double total = 0;
    std::uint64_t sheets = 0;
};

// The reachable totals together with how the answer sheets fall on them.
struct SheetCounts {
    TotalsReport reach;
    // When reach.complete: each distinct total, lowest first, and the sheets
    // that end in each level; together AnswerSheets. Empty past the limit.
    std::vector<TotalSheets> totals;
    std::array<std::uint64_t, LevelCount> levels{};
};

SheetCounts CountSheets(const QuestionTable& table, std::size_t limit = DefaultTotalsLimit);

} // namespace ordavia::dat
