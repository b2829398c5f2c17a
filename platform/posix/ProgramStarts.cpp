// A tool started from a button runs on its own: in a session of its own,
// the child of no process of ours (its parent ends at once and is waited
// for, so nothing is left to reap), holding none of our descriptors. Its
// start is confirmed: the descriptor that stays open until its exec
// succeeds carries the exec's error back when it fails.

#include "ProgramStarts.h"

#include "UniqueFd.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace ordavia {

namespace {

// Between fork and exec only calls that are safe in a copy of a threaded
// process: system calls, no allocation.
[[noreturn]] void ExecTool(const char* path, char* const arguments[], int status)
{
    // Every descriptor of ours goes with the exec, the status one included.
    ::close_range(3, ~0U, CLOSE_RANGE_CLOEXEC);
    ::execv(path, arguments);
    const int error = errno;
    (void)!::write(status, &error, sizeof error);
    ::_exit(127);
}

} // namespace

bool StartProgram(const std::string& path)
{
    if (path.empty())
        return false;
    int ends[2];
    if (::pipe2(ends, O_CLOEXEC) != 0)
        return false;
    UniqueFd reader(ends[0]);
    UniqueFd writer(ends[1]);
    char* const arguments[] = {const_cast<char*>(path.c_str()), nullptr};
    const pid_t parent = ::fork();
    if (parent < 0)
        return false;
    if (parent == 0) {
        ::setsid();
        const pid_t tool = ::fork();
        if (tool == 0)
            ExecTool(path.c_str(), arguments, writer.Get());
        if (tool < 0) {
            const int error = errno;
            (void)!::write(writer.Get(), &error, sizeof error);
        }
        ::_exit(0);
    }
    writer.Reset();
    int waited = 0;
    while (::waitpid(parent, &waited, 0) < 0 && errno == EINTR) {
    }
    int error = 0;
    ssize_t read = 0;
    do
        read = ::read(reader.Get(), &error, sizeof error);
    while (read < 0 && errno == EINTR);
    // Nothing to read: the exec took the last writer with it.
    return read == 0;
}

} // namespace ordavia
