#pragma once

#include <cstdio>
#include <iosfwd>
#include <memory>
#include <string>
#include <vector>

namespace ordavia {

// What a program run from a terminal or a console takes from the system,
// the same way on every system, for as long as this object lives: made
// once, first thing in main.
class ConsoleProgram {
public:
    // How text that goes to a file or a pipe is written on Windows: as its
    // UTF-8 bytes, or as the system's console programs write it there, in
    // the console's output code page (932 on a Japanese Windows), each
    // character the code page lacks as "?". Elsewhere it is UTF-8 alike.
    enum class Redirected { Utf8, ConsoleCodePage };

    ConsoleProgram(int argc, char** argv, Redirected redirected = Redirected::Utf8);
    ~ConsoleProgram();
    ConsoleProgram(const ConsoleProgram&) = delete;
    ConsoleProgram& operator=(const ConsoleProgram&) = delete;

    // Its arguments, less its own name, as UTF-8 text. On Windows they
    // come from the system's UTF-16 command line (argv holds only what the
    // ANSI code page can show of them).
    const std::vector<std::string>& Arguments() const { return arguments_; }

    // Standard input, its bytes unchanged.
    std::FILE* In() const;

    // Standard output and standard error, for UTF-8 text. Where they lead
    // to a file or a pipe, the text goes as `Redirected` says, with no CR
    // before a line end. On a Windows console the text goes as characters
    // (WriteConsoleW), which the console shows whatever its code page; a
    // program of the windows subsystem, which Windows starts without
    // standard handles, writes to the console of the program that started
    // it, reached at the first write (a write fails where there is none).
    std::ostream& Out();
    std::ostream& Err();

    struct Streams; // the platform's own

private:
    std::vector<std::string> arguments_;
    std::unique_ptr<Streams> streams_;
};

} // namespace ordavia
