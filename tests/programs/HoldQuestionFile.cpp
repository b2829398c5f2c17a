// Stands for a second running game: holds the question file named on its
// command line through the game's own opener (with "--lock", takes the lock
// file of that name, as a second editor does), says "held" once it does,
// and lets go when its standard input closes.

#include "ConsoleProgram.h"
#include "HeldFiles.h"
#include "LockFile.h"

#include <cstdio>
#include <memory>
#include <ostream>

int main(int argc, char** argv)
{
    ordavia::ConsoleProgram program(argc, argv);
    const auto& arguments = program.Arguments();
    const bool lock = arguments.size() == 2 && arguments.front() == "--lock";
    if (arguments.size() != (lock ? 2u : 1u))
        return 2;
    ordavia::HeldFiles files;
    std::unique_ptr<ordavia::InputFile> file;
    std::unique_ptr<ordavia::HeldLock> taken;
    if (lock)
        taken = ordavia::TakeLock(arguments.back(), "ordavia-editor\nsecond\nsomeone\n2024-05-01T14:03:00\n1\n").lock;
    else
        file = files.Open(arguments.back()).file;
    const bool held = file != nullptr || taken != nullptr;
    program.Out() << (held ? "held\n" : "refused\n") << std::flush;
    while (std::fgetc(program.In()) != EOF) {
    }
    return held ? 0 : 1;
}
