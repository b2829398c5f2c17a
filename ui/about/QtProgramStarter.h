#pragma once

#include "ProgramStarterInterface.h"

namespace ordavia::about {

// Programs started by the system's own means: on Windows in a normal window
// that takes the focus, elsewhere as the desktop starts a program.
class QtProgramStarter : public ProgramStarterInterface {
public:
    bool FileExists(const std::string& path) override;
    bool Start(const std::string& path) override;
};

} // namespace ordavia::about
