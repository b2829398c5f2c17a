#pragma once

#include "FileIdentity.h"

#include <string>
#include <windows.h>

namespace ordavia {

// While one lives, what would end a console program (Ctrl+C, Ctrl+Break,
// the console's closing, the user's logging off, the system's shutting
// down) removes the file it was told of first, and the program then ends
// as it would have: the console handler runs on a thread of its own, and
// waits while the file is being put in place (ConsoleEventsHeld). For a
// program that writes one such file at a time; the game leaves the console
// alone.
class ConsoleCleanup {
public:
    ConsoleCleanup();
    ~ConsoleCleanup();
    ConsoleCleanup(const ConsoleCleanup&) = delete;
    ConsoleCleanup& operator=(const ConsoleCleanup&) = delete;

    // From now on, an event removes the file open as `file` (which must
    // allow deleting), the file `identity` at `path` once it is closed.
    void Remember(HANDLE file, const std::wstring& path, FileIdentity identity);
    // The file's handle is closed: it is removed by its name, if it is still
    // the file that was remembered.
    void Closed();
    // An event removes nothing any more.
    void Forget();
};

// Holds back the console's events for as long as it lives, when `hold`:
// a handler that comes in waits until it goes.
class ConsoleEventsHeld {
public:
    explicit ConsoleEventsHeld(bool hold);
    ~ConsoleEventsHeld();
    ConsoleEventsHeld(const ConsoleEventsHeld&) = delete;
    ConsoleEventsHeld& operator=(const ConsoleEventsHeld&) = delete;

private:
    bool hold_;
};

// Marks the file open as `file` to go when its last handle closes, or
// takes the mark back; false when the system cannot mark it.
bool MarkToGo(HANDLE file, bool go);

// Removes the file at `path` if it is still the file `identity`, through a
// handle of its own, so that another file put under the name stays.
void RemoveIfStill(const std::wstring& path, FileIdentity identity);

} // namespace ordavia
