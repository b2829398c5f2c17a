// The board measure as a module of its own, which ordavia-dat loads where
// the game is installed: the tool itself then needs no toolkit.

#include "QtBoardMeasure.h"

#include "BoardMeasureModule.h"
#include "ProgramModules.h"

ORDAVIA_MODULE_EXPORT ordavia::dat::BoardMeasureInterface* ordavia_make_board_measure()
{
    return new ordavia::dat::QtBoardMeasure;
}
