#pragma once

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

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace ordavia::testing {

inline void WriteFile(const std::string& path, const std::string& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
    if (!out)
        throw std::runtime_error("cannot write " + path);
}

inline std::string ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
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
struct ToolRun {
    int status = -1;
    std::string out;
    std::string err;
};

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

// The same, standard input holding `input`.
inline ToolRun RunInProcess(const std::vector<std::string>& arguments, const std::string& input = {})
{
    std::FILE* file = std::tmpfile();
    if (file == nullptr)
        throw std::runtime_error("tmpfile failed");
    std::fwrite(input.data(), 1, input.size(), file);
    std::fflush(file);
    std::rewind(file);
    ToolRun run = RunInProcessFrom(arguments, file);
    std::fclose(file);
    return run;
}

// The built program itself, its output caught in files of `folder`;
// `prepare` runs in the child before the program starts (to change its
// standard input, its limits).
inline ToolRun RunProgram(const TempFolder& folder, const std::vector<std::string>& arguments,
                          const std::function<void()>& prepare = {})
{
    const std::string outPath = folder / ".run-out";
    const std::string errPath = folder / ".run-err";
    const pid_t child = ::fork();
    if (child == 0) {
        const int in = ::open("/dev/null", O_RDONLY);
        const int out = ::open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        const int err = ::open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (in < 0 || out < 0 || err < 0)
            ::_exit(127);
        ::dup2(in, 0);
        ::dup2(out, 1);
        ::dup2(err, 2);
        if (prepare)
            prepare();
        std::vector<char*> argv;
        std::string program = ORDAVIA_DAT_PROGRAM;
        argv.push_back(program.data());
        std::vector<std::string> copies = arguments;
        for (std::string& argument : copies)
            argv.push_back(argument.data());
        argv.push_back(nullptr);
        ::execv(program.c_str(), argv.data());
        ::_exit(127);
    }
    ToolRun run;
    int status = 0;
    if (child < 0 || ::waitpid(child, &status, 0) != child || !WIFEXITED(status))
        return run;
    run.status = WEXITSTATUS(status);
    run.out = ReadFile(outPath);
    run.err = ReadFile(errPath);
    std::filesystem::remove(outPath);
    std::filesystem::remove(errPath);
    return run;
}

} // namespace ordavia::testing
