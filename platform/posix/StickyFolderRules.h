#pragma once

#include <sys/stat.h>

namespace ordavia {

// The kernel's own rules for names in a folder that others may write to and
// that carries the sticky bit, such as /tmp: there another user may plant a
// link or a file, so the kernel follows a link, or opens an existing file
// for creating, only as far as fs.protected_symlinks and
// fs.protected_regular allow. The writer follows links by hand and replaces
// files by renaming, where the kernel never asks these rules; it asks them
// here, so that it goes exactly where the kernel's own open() would.
struct StickyFolderRules {
    int protectedSymlinks = 1;
    int protectedRegular = 2;
};

// The settings in force now. A setting that cannot be read counts as its
// strictest: the writer then refuses what the kernel might have allowed,
// never the other way round.
StickyFolderRules CurrentStickyFolderRules();

// Whether the kernel follows the link `link`, found in `folder`, for this
// process.
bool MayFollowLink(const StickyFolderRules& rules, const struct stat& folder, const struct stat& link);

// Whether the kernel lets this process open the existing regular file
// `file`, found in `folder`, with O_CREAT: writing through the name as if
// creating it.
bool MayOpenForCreating(const StickyFolderRules& rules, const struct stat& folder, const struct stat& file);

} // namespace ordavia
