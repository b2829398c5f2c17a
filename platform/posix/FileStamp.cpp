/*
 * One stat call supplies the whole stamp: identity, size, and modification and change times.
 */
#include "FileStamp.h"
#include "FileStatus.h"

#include <sys/stat.h>

namespace ordavia {

namespace {

std::int64_t Nanoseconds(const struct timespec& time)
{
    // Widened before multiplying, so a 32-bit time_t cannot overflow: 2 s and 5 ns give
    // 2000000005.
    return static_cast<std::int64_t>(time.tv_sec) * 1000000000 + time.tv_nsec;
}

} // namespace

std::optional<FileStamp> StampOf(const std::string& path)
{
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0)
        return std::nullopt;
    return FileStamp{IdentityOf(status), static_cast<std::uint64_t>(status.st_size), Nanoseconds(status.st_mtim),
                     Nanoseconds(status.st_ctim)};
}

} // namespace ordavia
