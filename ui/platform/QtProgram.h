#pragma once

#include "ProgramInterface.h"

namespace ordavia::ui {

// Ends the process on the spot: no window is closed, so no unload runs and
// no setting is written; the system releases the open files.
class QtProgram : public ProgramInterface {
public:
    [[noreturn]] void End() override;
};

} // namespace ordavia::ui
