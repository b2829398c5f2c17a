#pragma once

#include "ChildProgram.h"
#include "DatCommands.h"
#include "QuizBytes.h"
#include "TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#ifdef _WIN32
#include <process.h>
#include <windows.h>
#endif

namespace ordavia::testing {

inline void WriteFile(const std::string& path, const std::string& bytes)
{
    std::ofstream out(PathOf(path), std::ios::binary | std::ios::trunc);
    out << bytes;
    if (!out)
        throw std::runtime_error("cannot write " + path);
}

inline std::string ReadFile(const std::string& path)
{
    std::ifstream in(PathOf(path), std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A quiz as source lines: question, answers and points separated by tabs.
inline std::string SourceLine(const QuizQuestion& q)
{
    return q.text + "\t" + q.answers[0] + "\t" + q.answers[1] + "\t" + q.answers[2] + "\t" + q.points[0] + "\t" +
           q.points[1] + "\t" + q.points[2];
}

inline std::vector<std::string> SourceLines(const std::vector<QuizQuestion>& quiz)
{
    std::vector<std::string> lines;
    for (const QuizQuestion& q : quiz)
        lines.push_back(SourceLine(q));
    return lines;
}

inline std::string JoinLines(const std::vector<std::string>& lines, const std::string& end = "\n")
{
    std::string text;
    for (const std::string& line : lines)
        text += line + end;
    return text;
}

inline std::string SourceText(const std::vector<QuizQuestion>& quiz)
{
    return JoinLines(SourceLines(quiz));
}

// What one command wrote and the status it ended with.
using ToolRun = ProgramRun;

// The library's command line with its console captured, reading standard
// input from `in`.
inline ToolRun RunInProcessFrom(const std::vector<std::string>& arguments, std::FILE* in)
{
    std::ostringstream out;
    std::ostringstream err;
    ordavia::dat::Console console{in, out, err};
    ToolRun run;
    run.status = ordavia::dat::RunCommandLine(arguments, console);
    run.out = out.str();
    run.err = err.str();
    return run;
}

// A stream of a file of its own that goes when it is closed.
inline std::FILE* TemporaryStream()
{
#ifdef _WIN32
    // The C runtime's tmpfile makes its file in the drive's root, where a
    // user may not write.
    static int made = 0;
    const std::filesystem::path path = std::filesystem::temp_directory_path() /
                                       ("ordavia-input-" + std::to_string(::_getpid()) + "-" + std::to_string(++made));
    return ::_wfopen(path.c_str(), L"w+bTD");
#else
    return std::tmpfile();
#endif
}

// The same, standard input holding `input`.
inline ToolRun RunInProcess(const std::vector<std::string>& arguments, const std::string& input = {})
{
    std::FILE* file = TemporaryStream();
    if (file == nullptr)
        throw std::runtime_error("no temporary file for standard input");
    std::fwrite(input.data(), 1, input.size(), file);
    std::fflush(file);
    std::rewind(file);
    ToolRun run = RunInProcessFrom(arguments, file);
    std::fclose(file);
    return run;
}

// The built program itself, its output caught in files of `folder` as it
// wrote it; its standard input reads the file `input` (none: the null
// device), and `prepare` runs in the child before the program starts (to
// change its standard input, its limits: POSIX only).
inline ToolRun RunProgramBytes(const TempFolder& folder, const std::vector<std::string>& arguments,
                               const std::function<void()>& prepare = {}, const std::string& input = {})
{
    return RunChild(ORDAVIA_DAT_PROGRAM, arguments, Utf8Of(folder.path()), {input, prepare});
}

// Output to a file as a person reads it back, in UTF-8: on Windows it is
// in the code page of the console the program would have (the tests run
// with a Japanese Windows' 932).
inline std::string AsRead(const std::string& bytes)
{
#ifdef _WIN32
    if (bytes.empty())
        return bytes;
    const int units = ::MultiByteToWideChar(CP_OEMCP, 0, bytes.data(), static_cast<int>(bytes.size()), nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(units), L'\0');
    ::MultiByteToWideChar(CP_OEMCP, 0, bytes.data(), static_cast<int>(bytes.size()), wide.data(), units);
    const int length = ::WideCharToMultiByte(CP_UTF8, 0, wide.data(), units, nullptr, 0, nullptr, nullptr);
    std::string utf8(static_cast<std::size_t>(length), '\0');
    ::WideCharToMultiByte(CP_UTF8, 0, wide.data(), units, utf8.data(), length, nullptr, nullptr);
    return utf8;
#else
    return bytes;
#endif
}

// The same, its output read back.
inline ToolRun RunProgram(const TempFolder& folder, const std::vector<std::string>& arguments,
                          const std::function<void()>& prepare = {}, const std::string& input = {})
{
    ToolRun run = RunProgramBytes(folder, arguments, prepare, input);
    run.out = AsRead(run.out);
    run.err = AsRead(run.err);
    return run;
}

} // namespace ordavia::testing
