// A board measure module as the first release made it: a factory under
// another name that asked the tool for no version, and no version of its
// own. A tool that called it would crash here, on purpose.

#include "ProgramModules.h"

#include <cstdlib>

ORDAVIA_MODULE_EXPORT void* ordavia_make_board_measure()
{
    std::abort();
}
