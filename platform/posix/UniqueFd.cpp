/*
 * Moves and closes a descriptor so that one object at a time owns it: whatever gives it up is left
 * at -1, which Reset() and Close() skip.
 */
#include "UniqueFd.h"

#include <cerrno>
#include <unistd.h>
#include <utility>

namespace ordavia {

UniqueFd::UniqueFd(UniqueFd&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}

UniqueFd& UniqueFd::operator=(UniqueFd&& other) noexcept
{
    if (this != &other) {
        Reset();
        fd_ = std::exchange(other.fd_, -1);
    }
    return *this;
}

int UniqueFd::Close()
{
    const int fd = std::exchange(fd_, -1);
    return fd >= 0 && ::close(fd) != 0 ? errno : 0;
}

int UniqueFd::Release()
{
    return std::exchange(fd_, -1);
}

void UniqueFd::Reset()
{
    if (fd_ >= 0)
        ::close(fd_);
    fd_ = -1;
}

} // namespace ordavia
