#pragma once

#include "ProgramStarterInterface.h"

namespace ordavia::about {

class QtProgramStarter : public ProgramStarterInterface {
public:
    bool FileExists(const std::string& path) override;
    bool Start(const std::string& path) override;
};

} // namespace ordavia::about
