/*
 * Turns SIGTERM, SIGHUP and SIGINT into bytes in a pipe, so that ordinary code can act on them
 * outside the handler. The constructor installs the handler, Take empties the pipe, and the
 * destructor restores the earlier actions. The handler finds the pipe through a file-wide
 * variable, so only one object may live at a time.
 */
#include "EndingSignalPipe.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <iterator>
#include <unistd.h>

namespace ordavia {

namespace {

constexpr int Handled[] = {SIGTERM, SIGHUP, SIGINT};

// The pipe's end that the handler writes to; -1 while none.
volatile std::sig_atomic_t writeEnd = -1;

// What the handled signals did before, given back at the end.
struct sigaction before[std::size(Handled)]{};

extern "C" void NoteSignal(int number)
{
    // The interrupted code may be about to read errno, which write() can change.
    const int saved = errno;
    const unsigned char byte = static_cast<unsigned char>(number);
    if (writeEnd >= 0) {
        // A full pipe already holds a signal to read.
        [[maybe_unused]] const ssize_t written = ::write(writeEnd, &byte, 1);
    }
    errno = saved;
}

} // namespace

EndingSignalPipe::EndingSignalPipe()
{
    if (::pipe2(ends_, O_CLOEXEC | O_NONBLOCK) != 0) {
        ends_[0] = ends_[1] = -1;
        return;
    }
    writeEnd = ends_[1];
    struct sigaction action {};
    action.sa_handler = NoteSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (std::size_t i = 0; i < std::size(Handled); ++i)
        ::sigaction(Handled[i], &action, &before[i]);
}

EndingSignalPipe::~EndingSignalPipe()
{
    if (ends_[0] < 0)
        return;
    // Restored before the pipe closes, so that a later signal finds no closed descriptor.
    for (std::size_t i = 0; i < std::size(Handled); ++i)
        ::sigaction(Handled[i], &before[i], nullptr);
    writeEnd = -1;
    ::close(ends_[0]);
    ::close(ends_[1]);
}

std::vector<int> EndingSignalPipe::Take()
{
    std::vector<int> came;
    unsigned char byte = 0;
    // O_NONBLOCK makes the read fail on an empty pipe, which ends the loop.
    while (ends_[0] >= 0 && ::read(ends_[0], &byte, 1) == 1)
        came.push_back(byte);
    return came;
}

void EndingSignalPipe::EndAsSignalled(int number)
{
    ::signal(number, SIG_DFL);
    sigset_t only;
    sigemptyset(&only);
    sigaddset(&only, number);
    ::sigprocmask(SIG_UNBLOCK, &only, nullptr);
    ::raise(number);
    // Reached only if the raise did not end the process; SIGTERM (15) then gives status 143.
    std::_Exit(128 + number);
}

} // namespace ordavia
