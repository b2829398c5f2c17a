#pragma once

#include "ProgramStarterInterface.h"

#include <set>
#include <string>
#include <vector>

namespace ordavia::about::testing {

// Files in memory: a program starts when its file exists and has not been
// made to refuse.
class FakeProgramStarter : public ProgramStarterInterface {
public:
    std::set<std::string> files;
    std::set<std::string> refusing; // exist, but fail to start
    std::vector<std::string> attempts;
    std::vector<std::string> started;

    bool FileExists(const std::string& path) override { return files.count(path) == 1; }

    bool Start(const std::string& path) override
    {
        attempts.push_back(path);
        if (!FileExists(path) || refusing.count(path) == 1)
            return false;
        started.push_back(path);
        return true;
    }
};

} // namespace ordavia::about::testing
