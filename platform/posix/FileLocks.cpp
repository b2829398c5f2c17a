#include "FileLocks.h"

#include "FileStatus.h"
#include "RegularFiles.h"
#include "UniqueFd.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace ordavia {

void HoldReadLock(int fd)
{
    struct flock lock {};
    lock.l_type = F_RDLCK;
    lock.l_whence = SEEK_SET;
    ::fcntl(fd, F_OFD_SETLK, &lock);
}

bool LockedByOthers(int folder, const std::string& name, FileIdentity identity)
{
    // Only the regular file itself is opened: a pipe put in its place is not.
    const RegularFileOpen opened = OpenRegularFile(folder, name, false);
    if (!opened)
        return false; // unreadable here, so no game of this user holds it, or no longer a file
    if (IdentityOf(opened.status) != identity)
        return false; // changed under us; the check before the rename sees it
    const UniqueFd& fd = opened.fd;
    struct flock lock {};
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;
    if (::fcntl(fd.Get(), F_OFD_GETLK, &lock) == 0 && lock.l_type != F_UNLCK)
        return true;
    // flock(2) locks can only be asked about by taking one: an exclusive
    // one is refused while anybody else holds one of either kind, and this
    // one goes again at once.
    if (::flock(fd.Get(), LOCK_EX | LOCK_NB) != 0)
        return errno == EWOULDBLOCK;
    ::flock(fd.Get(), LOCK_UN);
    return false;
}

} // namespace ordavia
