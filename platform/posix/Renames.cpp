#include "Renames.h"

#include <cerrno>
#include <cstdio> // renameat2
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace ordavia {

int RenameWithoutReplacing(int folder, const std::string& from, const std::string& to)
{
    if (::renameat2(folder, from.c_str(), folder, to.c_str(), RENAME_NOREPLACE) == 0)
        return 0;
    if (!Unsupported(errno))
        return errno;
    // A file system without the flag: a second link, then the old one
    // goes. A taken name refuses the link.
    if (::linkat(folder, from.c_str(), folder, to.c_str(), 0) == 0)
        return ::unlinkat(folder, from.c_str(), 0) == 0 ? 0 : errno;
    if (!Unsupported(errno) && errno != EPERM) // EPERM: no links on this file system
        return errno;
    struct stat taken {};
    if (::fstatat(folder, to.c_str(), &taken, AT_SYMLINK_NOFOLLOW) == 0)
        return EEXIST;
    if (errno != ENOENT)
        return errno;
    return ::renameat(folder, from.c_str(), folder, to.c_str()) == 0 ? 0 : errno;
}

int ExchangeNames(int folder, const std::string& first, const std::string& second)
{
    return ::renameat2(folder, first.c_str(), folder, second.c_str(), RENAME_EXCHANGE) == 0 ? 0 : errno;
}

bool Unsupported(int error)
{
    return error == EINVAL || error == ENOSYS || error == EOPNOTSUPP;
}

} // namespace ordavia
