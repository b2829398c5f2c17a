#include "RegularFiles.h"

#include "FileStatus.h"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace ordavia {

namespace {

// The descriptor's file opened anew for reading, through /proc, which
// leads to that file and nothing else; -1 with errno set when it cannot be.
int Reopen(int place)
{
    const std::string proc = "/proc/self/fd/" + std::to_string(place);
    return ::open(proc.c_str(), O_RDONLY | O_NOCTTY | O_CLOEXEC);
}

} // namespace

RegularFileOpen OpenRegularFile(int folder, const std::string& name, bool followLink)
{
    RegularFileOpen opened;
    const UniqueFd place(::openat(folder, name.c_str(), O_PATH | O_CLOEXEC | (followLink ? 0 : O_NOFOLLOW)));
    if (!place) {
        opened.errorNumber = errno;
        return opened;
    }
    if (::fstat(place.Get(), &opened.status) != 0) {
        opened.errorNumber = errno;
        return opened;
    }
    if (!S_ISREG(opened.status.st_mode))
        return opened;
    UniqueFd fd(Reopen(place.Get()));
    if (!fd && errno == ENOENT && ::access("/proc/self/fd", F_OK) != 0) {
        // Without /proc the name is opened once more, without waiting,
        // and must still be the file that was looked at.
        fd = UniqueFd(::openat(folder, name.c_str(),
                               O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC | (followLink ? 0 : O_NOFOLLOW)));
        struct stat now {};
        if (fd &&
            (::fstat(fd.Get(), &now) != 0 || !S_ISREG(now.st_mode) || IdentityOf(now) != IdentityOf(opened.status) ||
             ::fcntl(fd.Get(), F_SETFL, ::fcntl(fd.Get(), F_GETFL) & ~O_NONBLOCK) != 0)) {
            fd.Reset();
            errno = 0;
        }
    }
    if (!fd) {
        opened.errorNumber = errno;
        return opened;
    }
    opened.fd = std::move(fd);
    return opened;
}

} // namespace ordavia
