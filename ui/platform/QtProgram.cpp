#include "QtProgram.h"

#include <cstdlib>

namespace ordavia::ui {

void QtProgram::End()
{
    // Not exit(): that would run destructors, and closing the windows on the
    // way out is exactly what must not happen.
    std::_Exit(EXIT_SUCCESS);
}

} // namespace ordavia::ui
