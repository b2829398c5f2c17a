#pragma once

#include "ProgramStarterInterface.h"

namespace ordavia::about {

// Programs started by the system's own means (platform/ProgramStarts.h): on
// Windows in a normal window that takes the focus, elsewhere in a session
// of their own.
class SystemProgramStarter : public ProgramStarterInterface {
public:
    bool FileExists(const std::string& path) override;
    bool Start(const std::string& path) override;
};

} // namespace ordavia::about
