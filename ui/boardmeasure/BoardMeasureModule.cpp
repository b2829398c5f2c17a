// The board measure as a module of its own, which ordavia-dat loads where
// the game is installed: the tool itself then needs no toolkit.

#include "QtBoardMeasure.h"

#include "BoardMeasureModule.h"
#include "ProgramModules.h"

#include <string_view>

#ifndef ORDAVIA_VERSION
#error "ORDAVIA_VERSION must be the project's version"
#endif

ORDAVIA_MODULE_EXPORT ordavia::dat::BoardMeasureInterface* ordavia_board_measure(const char* version)
{
    if (version == nullptr || std::string_view(version) != ORDAVIA_VERSION)
        return nullptr;
    return new ordavia::dat::QtBoardMeasure;
}

ORDAVIA_MODULE_EXPORT const char* ordavia_board_measure_version()
{
    return ORDAVIA_VERSION;
}
