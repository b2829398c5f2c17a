#pragma once

#include "BoardMeasureInterface.h"
#include "ProgramModules.h"

#include <memory>

// The one function the board measure module exports: a new measure, owned
// by the caller.
ORDAVIA_MODULE_EXPORT ordavia::dat::BoardMeasureInterface* ordavia_make_board_measure();

namespace ordavia::dat {

inline constexpr const char* BoardMeasureFactory = "ordavia_make_board_measure";

// The game's board measure, from the module installed beside the game
// (found relative to this program, so an installed tree can move as a
// whole); none where the game is not installed.
std::unique_ptr<BoardMeasureInterface> LoadBoardMeasure();

} // namespace ordavia::dat
