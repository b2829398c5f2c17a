#include "StickyFolderRules.h"

#include "UniqueFd.h"

#include <array>
#include <fcntl.h>
#include <unistd.h>

namespace ordavia {

namespace {

// The number a setting under /proc/sys holds, or `strictest` when it
// cannot be read.
int Setting(const char* path, int strictest)
{
    UniqueFd fd(::open(path, O_RDONLY | O_CLOEXEC | O_NOCTTY));
    if (!fd)
        return strictest;
    std::array<char, 16> text{};
    const ssize_t length = ::read(fd.Get(), text.data(), text.size() - 1);
    if (length <= 0 || text[0] < '0' || text[0] > '9')
        return strictest;
    return text[0] - '0';
}

bool Sticky(const struct stat& folder)
{
    return (folder.st_mode & S_ISVTX) != 0;
}

} // namespace

StickyFolderRules CurrentStickyFolderRules()
{
    StickyFolderRules rules;
    rules.protectedSymlinks = Setting("/proc/sys/fs/protected_symlinks", rules.protectedSymlinks);
    rules.protectedRegular = Setting("/proc/sys/fs/protected_regular", rules.protectedRegular);
    return rules;
}

bool MayFollowLink(const StickyFolderRules& rules, const struct stat& folder, const struct stat& link)
{
    if (rules.protectedSymlinks == 0)
        return true;
    // The follower is the file-system user, which is the effective one in
    // a program that never sets it apart.
    if (link.st_uid == ::geteuid())
        return true;
    if (!Sticky(folder) || (folder.st_mode & S_IWOTH) == 0)
        return true;
    return folder.st_uid == link.st_uid;
}

bool MayOpenForCreating(const StickyFolderRules& rules, const struct stat& folder, const struct stat& file)
{
    if (rules.protectedRegular == 0 || !S_ISREG(file.st_mode) || !Sticky(folder))
        return true;
    if (file.st_uid == folder.st_uid || file.st_uid == ::geteuid())
        return true;
    if ((folder.st_mode & S_IWOTH) != 0)
        return false;
    return !(rules.protectedRegular >= 2 && (folder.st_mode & S_IWGRP) != 0);
}

} // namespace ordavia
