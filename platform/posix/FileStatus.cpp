/*
 * Turns raw stat fields into comparable identities and reportable kinds.
 */
#include "FileStatus.h"

#include <sys/stat.h>

namespace ordavia {

FileIdentity IdentityOf(const struct stat& status)
{
    return {static_cast<std::uint64_t>(status.st_dev), static_cast<std::uint64_t>(status.st_ino)};
}

FileKind KindOf(mode_t mode)
{
    if (S_ISREG(mode))
        return FileKind::Regular;
    if (S_ISDIR(mode))
        return FileKind::Folder;
    // True only for a mode read without following links, as with AT_SYMLINK_NOFOLLOW.
    if (S_ISLNK(mode))
        return FileKind::SymbolicLink;
    if (S_ISFIFO(mode))
        return FileKind::NamedPipe;
    if (S_ISSOCK(mode))
        return FileKind::Socket;
    if (S_ISCHR(mode) || S_ISBLK(mode))
        return FileKind::Device;
    return FileKind::Other;
}

FileKind FileKindAt(const std::string& path)
{
    struct stat status {};
    // Follows links, so a link gives its target's kind; a dangling one fails and gives Other.
    return ::stat(path.c_str(), &status) == 0 ? KindOf(status.st_mode) : FileKind::Other;
}

} // namespace ordavia
