#include "LockFile.h"

#include "FileStatus.h"
#include "UniqueFd.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace ordavia {

namespace {

constexpr std::size_t MostHolderBytes = 4096;

// Whether the open file is still the one the path names: another process
// that let the lock go has removed it, or made another in its place.
bool StillNamed(int fd, const std::string& path)
{
    struct stat open {};
    struct stat named {};
    return ::fstat(fd, &open) == 0 && ::lstat(path.c_str(), &named) == 0 && IdentityOf(open) == IdentityOf(named);
}

std::string ReadHolder(int fd)
{
    std::string holder(MostHolderBytes, '\0');
    ssize_t got = 0;
    do
        got = ::pread(fd, holder.data(), holder.size(), 0);
    while (got < 0 && errno == EINTR);
    holder.resize(got > 0 ? static_cast<std::size_t>(got) : 0);
    return holder;
}

bool WriteHolder(int fd, std::string_view holder)
{
    if (::ftruncate(fd, 0) != 0)
        return false;
    holder = holder.substr(0, MostHolderBytes);
    for (std::size_t at = 0; at < holder.size();) {
        const ssize_t put = ::pwrite(fd, holder.data() + at, holder.size() - at, static_cast<off_t>(at));
        if (put < 0 && errno == EINTR)
            continue;
        if (put <= 0)
            return false;
        at += static_cast<std::size_t>(put);
    }
    return true;
}

} // namespace

struct HeldLock::Handle {
    std::string path;
    UniqueFd fd;
};

HeldLock::HeldLock(std::unique_ptr<Handle> handle) : handle_(std::move(handle)) {}

HeldLock::~HeldLock()
{
    // Removed while still held, so that whoever opens the name next makes a
    // new file rather than taking this one as it goes.
    if (StillNamed(handle_->fd.Get(), handle_->path))
        ::unlink(handle_->path.c_str());
}

LockResult TakeLock(const std::string& path, std::string_view holder)
{
    LockResult result;
    // A name another process removes between the open and the lock is
    // opened again, a few times at most.
    for (int attempt = 0; attempt < 8; ++attempt) {
        UniqueFd fd(::open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY | O_NONBLOCK, 0600));
        if (!fd) {
            result.failure = LockFailure::CannotMake;
            result.errorNumber = errno;
            return result;
        }
        struct stat status {};
        if (::fstat(fd.Get(), &status) != 0 || !S_ISREG(status.st_mode)) {
            result.failure = LockFailure::CannotMake;
            result.errorNumber = errno != 0 ? errno : EINVAL;
            return result;
        }
        int locked = 0;
        do
            locked = ::flock(fd.Get(), LOCK_EX | LOCK_NB);
        while (locked != 0 && errno == EINTR);
        if (locked != 0) {
            if (errno != EWOULDBLOCK) {
                result.failure = LockFailure::CannotMake;
                result.errorNumber = errno;
                return result;
            }
            result.failure = LockFailure::HeldElsewhere;
            result.holder = ReadHolder(fd.Get());
            return result;
        }
        if (!StillNamed(fd.Get(), path))
            continue;
        if (!WriteHolder(fd.Get(), holder)) {
            result.failure = LockFailure::CannotMake;
            result.errorNumber = errno;
            ::unlink(path.c_str());
            return result;
        }
        result.lock =
            std::make_unique<HeldLock>(std::make_unique<HeldLock::Handle>(HeldLock::Handle{path, std::move(fd)}));
        return result;
    }
    result.failure = LockFailure::HeldElsewhere;
    return result;
}

} // namespace ordavia
