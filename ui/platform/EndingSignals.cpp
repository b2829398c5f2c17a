#include "EndingSignals.h"

#include <csignal>
#include <cstdlib>

#ifndef _WIN32
#include <QSocketNotifier>

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>
#endif

namespace ordavia::ui {

#ifdef _WIN32

struct EndingSignals::Pipe {};

EndingSignals::EndingSignals(QObject* parent) : QObject(parent) {}

EndingSignals::~EndingSignals() = default;

void EndingSignals::EndAsSignalled(int number)
{
    std::_Exit(128 + number);
}

#else

namespace {

constexpr int Handled[] = {SIGTERM, SIGHUP, SIGINT};

// The pipe's end that the handler writes to; -1 while none.
volatile std::sig_atomic_t writeEnd = -1;

extern "C" void NoteSignal(int number)
{
    const int saved = errno;
    const unsigned char byte = static_cast<unsigned char>(number);
    if (writeEnd >= 0) {
        // A full pipe already holds a signal to read.
        [[maybe_unused]] const ssize_t written = ::write(writeEnd, &byte, 1);
    }
    errno = saved;
}

} // namespace

struct EndingSignals::Pipe {
    int ends[2] = {-1, -1};
    QSocketNotifier* notifier = nullptr;
    struct sigaction before[std::size(Handled)]{};
};

EndingSignals::EndingSignals(QObject* parent) : QObject(parent), pipe_(std::make_unique<Pipe>())
{
    if (::pipe2(pipe_->ends, O_CLOEXEC | O_NONBLOCK) != 0)
        return;
    writeEnd = pipe_->ends[1];
    pipe_->notifier = new QSocketNotifier(pipe_->ends[0], QSocketNotifier::Read, this);
    connect(pipe_->notifier, &QSocketNotifier::activated, this, [this] {
        unsigned char byte = 0;
        while (::read(pipe_->ends[0], &byte, 1) == 1)
            emit Ending(byte);
    });
    struct sigaction action {};
    action.sa_handler = NoteSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (std::size_t i = 0; i < std::size(Handled); ++i)
        ::sigaction(Handled[i], &action, &pipe_->before[i]);
}

EndingSignals::~EndingSignals()
{
    if (pipe_->ends[0] < 0)
        return;
    for (std::size_t i = 0; i < std::size(Handled); ++i)
        ::sigaction(Handled[i], &pipe_->before[i], nullptr);
    writeEnd = -1;
    delete pipe_->notifier;
    ::close(pipe_->ends[0]);
    ::close(pipe_->ends[1]);
}

void EndingSignals::EndAsSignalled(int number)
{
    ::signal(number, SIG_DFL);
    sigset_t only;
    sigemptyset(&only);
    sigaddset(&only, number);
    ::sigprocmask(SIG_UNBLOCK, &only, nullptr);
    ::raise(number);
    std::_Exit(128 + number);
}

#endif

} // namespace ordavia::ui
