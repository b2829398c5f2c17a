/*
 * Removes one remembered file when a signal is about to end the program. The constructor puts one
 * handler on the ending signals still at their default, Remember() and Forget() arm and disarm the
 * shared record it reads, and the destructor gives those signals back. SignalsHeld blocks the same
 * set of signals, so that the record can change without the handler running halfway through.
 */
#include "SignalCleanup.h"

#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace ordavia {

namespace {

// The file to remove, for the handler: fixed storage, as a handler may only
// call async-signal-safe functions.
struct PendingRemoval {
    volatile std::sig_atomic_t armed = 0;
    int folder = -1;
    char name[SignalCleanup::MaxName + 1] = {};
};
PendingRemoval pending;

// Every signal whose default action ends the program, real-time ones too.
sigset_t EndingSignals()
{
    sigset_t set;
    sigemptyset(&set);
    for (int number :
         {SIGHUP,  SIGINT,  SIGQUIT, SIGILL,    SIGTRAP, SIGABRT, SIGBUS,    SIGFPE,  SIGUSR1, SIGSEGV, SIGUSR2,
          SIGPIPE, SIGALRM, SIGTERM, SIGSTKFLT, SIGXCPU, SIGXFSZ, SIGVTALRM, SIGPROF, SIGIO,   SIGPWR,  SIGSYS})
        sigaddset(&set, number);
    for (int number = SIGRTMIN; number <= SIGRTMAX; ++number)
        sigaddset(&set, number);
    return set;
}

extern "C" void RemovePendingAndEnd(int number)
{
    if (pending.armed)
        ::unlinkat(pending.folder, pending.name, 0);
    pending.armed = 0;
    // Blocked while this runs; delivered again, to its default, on return.
    std::signal(number, SIG_DFL);
    std::raise(number);
}

} // namespace

SignalCleanup::SignalCleanup()
{
    const sigset_t ending = EndingSignals();
    for (int number = 1; number < NSIG; ++number) {
        if (sigismember(&ending, number) != 1)
            continue;
        struct sigaction old {};
        // With SA_SIGINFO set the handler is kept in the other member, sa_sigaction, so sa_handler
        // cannot be compared and the signal counts as handled.
        if (::sigaction(number, nullptr, &old) != 0 || (old.sa_flags & SA_SIGINFO) || old.sa_handler != SIG_DFL)
            continue;
        struct sigaction action {};
        action.sa_handler = RemovePendingAndEnd;
        // Blocks the other ending signals during the handler, so that a second one cannot
        // interrupt the removal.
        action.sa_mask = ending;
        if (::sigaction(number, &action, nullptr) == 0)
            taken_[static_cast<std::size_t>(number)] = true;
    }
}

SignalCleanup::~SignalCleanup()
{
    for (int number = 1; number < NSIG; ++number)
        if (taken_[static_cast<std::size_t>(number)])
            std::signal(number, SIG_DFL);
}

void SignalCleanup::Remember(int folder, std::string_view name)
{
    if (name.size() > MaxName)
        return;
    pending.folder = folder;
    std::memcpy(pending.name, name.data(), name.size());
    // A name of exactly 31 bytes still fits: its terminator goes to index 31, the last of the 32.
    pending.name[name.size()] = '\0';
    pending.armed = 1;
}

void SignalCleanup::Forget()
{
    pending.armed = 0;
}

SignalsHeld::SignalsHeld(bool hold) : hold_(hold)
{
    if (hold_) {
        const sigset_t ending = EndingSignals();
        ::sigprocmask(SIG_BLOCK, &ending, &previous_);
    }
}

SignalsHeld::~SignalsHeld()
{
    // Puts back the earlier mask instead of unblocking the set, so signals blocked before, by an
    // outer SignalsHeld for instance, stay blocked.
    if (hold_)
        ::sigprocmask(SIG_SETMASK, &previous_, nullptr);
}

} // namespace ordavia
