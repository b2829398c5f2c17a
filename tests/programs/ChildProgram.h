#pragma once

#include <functional>
#include <string>
#include <vector>

namespace ordavia::testing {

// What a program run as a child wrote, and how it ended.
struct ProgramRun {
    int status = -1; // its exit status; -1 when it did not end by itself
    std::string out;
    std::string err;
};

struct ChildSetup {
    std::string input;             // the file its standard input reads; none: the null device
    std::function<void()> inChild; // run in the child before the program starts (POSIX only: fork)
};

// `program` run with `arguments`, as UTF-8 text (on Windows they reach it
// on its UTF-16 command line), its standard output and error caught in
// files of `folder`, which go again afterwards.
ProgramRun RunChild(const std::string& program, const std::vector<std::string>& arguments, const std::string& folder,
                    const ChildSetup& setup = {});

} // namespace ordavia::testing
