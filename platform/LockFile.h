#pragma once

#include <memory>
#include <string>
#include <string_view>

namespace ordavia {

// A lock file taken: held for as long as it lives, let go when it goes.
class HeldLock {
public:
    ~HeldLock();
    HeldLock(const HeldLock&) = delete;
    HeldLock& operator=(const HeldLock&) = delete;

    struct Handle; // the platform's own: the open lock file
    explicit HeldLock(std::unique_ptr<Handle> handle);

private:
    std::unique_ptr<Handle> handle_;
};

enum class LockFailure {
    None,
    HeldElsewhere, // another process holds it, or another HeldLock of this one
    CannotMake,    // no lock file can be made there: a folder that is read-only or missing, a name too long
};

struct LockResult {
    std::unique_ptr<HeldLock> lock; // when taken
    LockFailure failure = LockFailure::None;
    std::string holder; // HeldElsewhere: what its holder wrote in it
    int errorNumber = 0;

    explicit operator bool() const { return failure == LockFailure::None; }
};

// Takes the lock file at `path` for this process, with `holder` written in
// it for whoever finds it held (at most 4 KiB of it). A process that ends in
// any way, a crash or a kill included, lets it go, so that no lock is left
// stale: on POSIX the file is held by an flock() lock, which the system
// drops with the process, and removed when the lock is let go; on Windows it
// is held open without sharing, hidden, and marked to go when it closes.
LockResult TakeLock(const std::string& path, std::string_view holder);

} // namespace ordavia
