#pragma once

#include "BoardMeasureInterface.h"
#include "ProgramModules.h"

#include <memory>
#include <string>

// The functions the board measure module exports. Their names and their
// signatures stay the same in every version, so that a tool and a module
// of different versions can always tell each other apart: the measure is a
// C++ class, whose layout only the same version shares.

// A new measure, owned by the caller, for a caller of the module's own
// version (`version`, as "1.1.0"); none for any other.
ORDAVIA_MODULE_EXPORT ordavia::dat::BoardMeasureInterface* ordavia_board_measure(const char* version);

// The module's version.
ORDAVIA_MODULE_EXPORT const char* ordavia_board_measure_version();

namespace ordavia::dat {

inline constexpr const char* BoardMeasureEntry = "ordavia_board_measure";
inline constexpr const char* BoardMeasureVersion = "ordavia_board_measure_version";

enum class LoadBoardMeasureFailure {
    None,
    Absent,   // no module, or one that cannot load: the game is not installed
    Stranger, // a module of another version, or none of ordavia's, refused
};

struct LoadBoardMeasureResult {
    std::unique_ptr<BoardMeasureInterface> measure;
    LoadBoardMeasureFailure failure = LoadBoardMeasureFailure::None;
    std::string strangerVersion; // what a refused module says its version is, where it says

    explicit operator bool() const { return failure == LoadBoardMeasureFailure::None; }
};

// The game's board measure, from the module installed beside the game
// (found relative to this program, so an installed tree can move as a
// whole), when it is of this tool's version.
LoadBoardMeasureResult LoadBoardMeasure();

// Why check measures no text on the board, for a failed load.
std::string UnmeasuredMessage(const LoadBoardMeasureResult& result);

} // namespace ordavia::dat
