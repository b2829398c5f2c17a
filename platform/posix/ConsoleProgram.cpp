#include "ConsoleProgram.h"

#include <csignal>
#include <iostream>

namespace ordavia {

struct ConsoleProgram::Streams {};

ConsoleProgram::ConsoleProgram(int argc, char** argv, Redirected)
    : arguments_(argv + (argc > 0 ? 1 : 0), argv + argc), streams_(std::make_unique<Streams>())
{
    std::ios::sync_with_stdio(false);
    // A file-size limit (ulimit -f) then fails the write, which cleans up
    // and says so, instead of ending the program in the middle of it.
    std::signal(SIGXFSZ, SIG_IGN);
}

ConsoleProgram::~ConsoleProgram() = default;

std::FILE* ConsoleProgram::In() const
{
    return stdin;
}

std::ostream& ConsoleProgram::Out()
{
    return std::cout;
}

std::ostream& ConsoleProgram::Err()
{
    return std::cerr;
}

} // namespace ordavia
