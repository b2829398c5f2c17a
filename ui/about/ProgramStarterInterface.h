#pragma once

#include <string>

namespace ordavia::about {

// Starting another program by its path. Paths are UTF-8.
class ProgramStarterInterface {
public:
    virtual ~ProgramStarterInterface() = default;

    // Whether a file (not a folder) is at path.
    virtual bool FileExists(const std::string& path) = 0;

    // Starts the program at path, as it stands: no shell, no arguments, not
    // waited for. False when it could not be started.
    virtual bool Start(const std::string& path) = 0;
};

} // namespace ordavia::about
