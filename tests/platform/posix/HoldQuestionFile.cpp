// Stands for a second running game: holds the question file named on its
// command line through the game's own opener, says "held" once it does, and
// lets go when its standard input closes.

#include "HeldFiles.h"

#include <cstdio>
#include <unistd.h>

int main(int argc, char** argv)
{
    if (argc != 2)
        return 2;
    ordavia::HeldFiles files;
    const auto held = files.Open(argv[1]).file;
    std::fputs(held ? "held\n" : "refused\n", stdout);
    std::fflush(stdout);
    for (char byte; ::read(STDIN_FILENO, &byte, 1) > 0;) {
    }
    return held ? 0 : 1;
}
