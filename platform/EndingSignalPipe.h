#pragma once

#include <vector>

namespace ordavia {

// The signals by which a session or a person ends the program before it
// ends itself: SIGTERM (what a logout or a shutdown sends), SIGHUP (a
// terminal that closes) and SIGINT (Ctrl+C). While one lives, their
// handler only writes the signal's number to a pipe, which the program's
// thread watches (ReadEnd) and reads (Take) as any other event. Windows has
// no such signals: there it has no pipe. One at a time in a program.
class EndingSignalPipe {
public:
    EndingSignalPipe();
    ~EndingSignalPipe();
    EndingSignalPipe(const EndingSignalPipe&) = delete;
    EndingSignalPipe& operator=(const EndingSignalPipe&) = delete;

    // The descriptor that is readable once a signal came; -1 where there
    // is none.
    int ReadEnd() const { return ends_[0]; }

    // The signals that came since the last call, in the order they came.
    std::vector<int> Take();

    // Ends the program as the signal `number` ends it, without its exit's
    // handlers, as the signal would have.
    [[noreturn]] static void EndAsSignalled(int number);

private:
    int ends_[2] = {-1, -1};
};

} // namespace ordavia
