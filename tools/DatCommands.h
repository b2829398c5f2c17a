#pragma once

#include <cstdio>
#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

namespace ordavia::dat {

// How the tool names itself at the head of its messages.
inline constexpr std::string_view ProgramName = "ordavia-dat";

// Exit statuses of every command.
inline constexpr int ExitAccepted = 0;
inline constexpr int ExitRefused = 1;
inline constexpr int ExitFailed = 2; // usage, or a file that cannot be read or written

// Where a command reads standard input (a stream that nothing has read
// from yet, so that the source read through it is held like any other) and
// writes its output (stdout) and its messages (stderr).
struct Console {
    std::FILE* in;
    std::ostream& out;
    std::ostream& err;
};

// The commands, one file each (MakeCommand.cpp...), with their options in
// the table that DatCommandLine.cpp reads.

// make: the source (or "-" for standard input) into a question file. The
// output is never the source (by any name, standard input included), never
// a file that another process holds locked (a running game's question
// file), and never anything but a regular file; a symbolic link is written
// through to its target. Given a measure, the texts that the board will
// shrink or cut are warned of.
class BoardMeasureInterface;
int Make(const std::string& source, const std::string& output, Console& console,
         BoardMeasureInterface* board = nullptr);

// check: for each file, whether the game accepts it and why not, the
// lowest and highest total, the sheets that end in each level, what make
// would say of each cell, and, given a measure, the texts that the board
// will shrink or cut.
int Check(const std::vector<std::string>& paths, Console& console, BoardMeasureInterface* board = nullptr);

// dump: the question file as source, on standard output or, given an
// output, written to that file as make writes its own (the bytes as they
// are: UTF-8, whatever the console's code page).
int Dump(const std::string& path, Console& console, const std::string& output = {});

// code: the result code the game gives the handle name and score. Raw
// writes it as the game does, control characters and all, with no line
// end; otherwise it is shown as EscapedCode shows it, with a line end.
int Code(const std::string& name, const std::string& score, bool raw, Console& console);

// A result code as the player reads it, but for the control characters,
// which a terminal cannot show: each is its picture (U+2400 to U+241F, and
// U+2421 for DEL), which no code holds, as a code's characters are ASCII,
// half-width katakana and "？". Every other character, the backslash too,
// stands as it is.
std::string EscapedCode(std::string_view code);

// names: the entries of `folder` whose names are code page 932 bytes (an
// archive made on Windows leaves such names, which the game's open dialog
// cannot show), each with its UTF-8 form; with `apply`, renamed to it. A
// name already taken is never overwritten.
int Names(const std::string& folder, bool apply, Console& console);

// The whole command line, less the program's name.
int RunCommandLine(const std::vector<std::string>& arguments, Console& console, BoardMeasureInterface* board = nullptr);

std::string HelpText();
std::string VersionText();

} // namespace ordavia::dat
