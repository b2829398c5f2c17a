#pragma once

namespace ordavia {

// The running program as a whole.
class ProgramInterface {
public:
    virtual ~ProgramInterface() = default;

    // Ends the program at once: no window's unload runs, no setting is
    // written, open files are released. The real one does not return; a
    // fake does, so callers return straight after calling it.
    virtual void End() = 0;
};

} // namespace ordavia
