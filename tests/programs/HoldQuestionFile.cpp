// Stands for a second running game: holds the question file named on its
// command line through the game's own opener, says "held" once it does, and
// lets go when its standard input closes.

#include "ConsoleProgram.h"
#include "HeldFiles.h"

#include <cstdio>
#include <ostream>

int main(int argc, char** argv)
{
    ordavia::ConsoleProgram program(argc, argv);
    if (program.Arguments().size() != 1)
        return 2;
    ordavia::HeldFiles files;
    const auto held = files.Open(program.Arguments().front()).file;
    program.Out() << (held ? "held\n" : "refused\n") << std::flush;
    while (std::fgetc(program.In()) != EOF) {
    }
    return held ? 0 : 1;
}
