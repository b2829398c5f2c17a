/*
 * Starts the holding program with a pipe to its input and one from its output. The constructor
 * returns once the child has answered with a line or ended, so Holding() is settled from then on.
 * The destructor ends the hold by closing the child's input.
 */
#pragma once

// A second process that holds a question file the way a running game does,
// for as long as this object lives.

#include <fcntl.h>
#include <string>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

namespace ordavia::testing {

class SecondGame {
public:
    explicit SecondGame(const std::string& path)
    {
        int toChild[2];
        int fromChild[2];
        // Close-on-exec keeps the child from inheriting the write end of its own input, which
        // would never reach its end.
        if (::pipe2(toChild, O_CLOEXEC) != 0)
            return;
        if (::pipe2(fromChild, O_CLOEXEC) != 0) {
            ::close(toChild[0]);
            ::close(toChild[1]);
            return;
        }
        child_ = ::fork();
        if (child_ == 0) {
            ::dup2(toChild[0], STDIN_FILENO);
            ::dup2(fromChild[1], STDOUT_FILENO);
            ::execl(ORDAVIA_HOLD_PROGRAM, ORDAVIA_HOLD_PROGRAM, path.c_str(), static_cast<char*>(nullptr));
            ::_exit(127);
        }
        ::close(toChild[0]);
        ::close(fromChild[1]);
        toChild_ = toChild[1];
        std::string said;
        // Reads up to the newline; a child that fails to start gives an empty answer, hence not
        // holding.
        for (char byte; said.size() < 16 && ::read(fromChild[0], &byte, 1) == 1 && byte != '\n';)
            said += byte;
        ::close(fromChild[0]);
        holding_ = said == "held";
    }

    ~SecondGame()
    {
        // Must precede waitpid: the child exits only when its input ends.
        if (toChild_ >= 0)
            ::close(toChild_);
        if (child_ > 0) {
            int status = 0;
            ::waitpid(child_, &status, 0);
        }
    }

    SecondGame(const SecondGame&) = delete;
    SecondGame& operator=(const SecondGame&) = delete;

    bool Holding() const { return holding_; }

private:
    pid_t child_ = -1;
    int toChild_ = -1;
    bool holding_ = false;
};

} // namespace ordavia::testing
