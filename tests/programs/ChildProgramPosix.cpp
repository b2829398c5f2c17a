/*
 * Runs programs as children through fork and exec. RunChild takes one to its end: the child points
 * its standard streams at files, and the parent waits for it before reading those files back.
 * SecondGame keeps one alive instead: its constructor blocks until the hold program has answered
 * over a pipe, and the child then stays until its standard input closes or Kill ends it. The pid
 * and the pipe's write end are what the later calls work from.
 */
#include "ChildProgram.h"
#include "SecondGame.h"

#include <filesystem>
#include <fstream>
#include <iterator>

#include <csignal>
#include <fcntl.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#ifndef ORDAVIA_HOLD_PROGRAM
#error "ORDAVIA_HOLD_PROGRAM must name the program that holds a question file"
#endif

namespace ordavia::testing {

namespace {

std::string ReadAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

} // namespace

ProgramRun RunChild(const std::string& program, const std::vector<std::string>& arguments, const std::string& folder,
                    const ChildSetup& setup)
{
    const std::string outPath = folder + "/.run-out";
    const std::string errPath = folder + "/.run-err";
    const std::string inPath = setup.input.empty() ? std::string("/dev/null") : setup.input;
    const pid_t child = ::fork();
    if (child == 0) {
        const int in = ::open(inPath.c_str(), O_RDONLY);
        const int out = ::open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        const int err = ::open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (in < 0 || out < 0 || err < 0)
            ::_exit(127);
        ::dup2(in, 0);
        ::dup2(out, 1);
        ::dup2(err, 2);
        // Runs after the redirection, so whatever it prints lands in the caught output.
        if (setup.inChild)
            setup.inChild();
        std::vector<char*> argv;
        std::string name = program;
        argv.push_back(name.data());
        std::vector<std::string> copies = arguments;
        for (std::string& argument : copies)
            argv.push_back(argument.data());
        argv.push_back(nullptr);
        ::execv(name.c_str(), argv.data());
        ::_exit(127);
    }
    // Status stays -1 if the fork or the wait fails or a signal ends the child; 127 means the
    // child could not open its files or start the program.
    ProgramRun run;
    int status = 0;
    if (child < 0 || ::waitpid(child, &status, 0) != child || !WIFEXITED(status))
        return run;
    run.status = WEXITSTATUS(status);
    run.out = ReadAll(outPath);
    run.err = ReadAll(errPath);
    std::filesystem::remove(outPath);
    std::filesystem::remove(errPath);
    return run;
}

struct SecondGame::Child {
    pid_t pid = -1;
    int toChild = -1;
};

SecondGame::SecondGame(const std::string& path, Hold hold) : child_(std::make_unique<Child>())
{
    // Close-on-exec keeps the child from inheriting the write end of its own input, which would
    // stop it from ever seeing that input close. The dup2 copies lack the flag and survive the
    // exec.
    int toChild[2];
    int fromChild[2];
    if (::pipe2(toChild, O_CLOEXEC) != 0)
        return;
    if (::pipe2(fromChild, O_CLOEXEC) != 0) {
        ::close(toChild[0]);
        ::close(toChild[1]);
        return;
    }
    child_->pid = ::fork();
    if (child_->pid == 0) {
        ::dup2(toChild[0], STDIN_FILENO);
        ::dup2(fromChild[1], STDOUT_FILENO);
        if (hold == Hold::LockFile)
            ::execl(ORDAVIA_HOLD_PROGRAM, ORDAVIA_HOLD_PROGRAM, "--lock", path.c_str(), static_cast<char*>(nullptr));
        else
            ::execl(ORDAVIA_HOLD_PROGRAM, ORDAVIA_HOLD_PROGRAM, path.c_str(), static_cast<char*>(nullptr));
        ::_exit(127);
    }
    ::close(toChild[0]);
    ::close(fromChild[1]);
    child_->toChild = toChild[1];
    std::string said;
    // "held\n" gives "held"; a child that ends without a word gives an empty string, so holding_
    // is false.
    for (char byte; said.size() < 16 && ::read(fromChild[0], &byte, 1) == 1 && byte != '\n';)
        said += byte;
    ::close(fromChild[0]);
    holding_ = said == "held";
}

// The pipe closes before the wait, since the child ends only on that signal.
SecondGame::~SecondGame()
{
    if (child_->toChild >= 0)
        ::close(child_->toChild);
    if (child_->pid > 0) {
        int status = 0;
        ::waitpid(child_->pid, &status, 0);
    }
}

void SecondGame::Kill()
{
    if (child_->pid <= 0)
        return;
    ::kill(child_->pid, SIGKILL);
    int status = 0;
    ::waitpid(child_->pid, &status, 0);
    // Keeps the destructor from waiting again for a pid already reaped.
    child_->pid = -1;
    holding_ = false;
}

} // namespace ordavia::testing
