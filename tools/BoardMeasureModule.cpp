#include "BoardMeasureModule.h"

#include "ProgramModules.h"

#ifndef ORDAVIA_BOARD_MEASURE_FROM_BIN
#error "ORDAVIA_BOARD_MEASURE_FROM_BIN must name the module relative to the program's folder"
#endif

namespace ordavia::dat {

std::unique_ptr<BoardMeasureInterface> LoadBoardMeasure()
{
    // A module that is there but cannot load (a library of the toolkit
    // missing) counts as none.
    using Factory = BoardMeasureInterface* (*)();
    const auto make =
        reinterpret_cast<Factory>(FindModuleFunction(ORDAVIA_BOARD_MEASURE_FROM_BIN, BoardMeasureFactory));
    if (make == nullptr)
        return nullptr;
    return std::unique_ptr<BoardMeasureInterface>(make());
}

} // namespace ordavia::dat
