#pragma once

#include "UniqueFd.h"

#include <string>
#include <sys/stat.h>

namespace ordavia {

// Where a path leads: an open folder and, in it, a name that is not a
// symbolic link. Whatever is done with the file afterwards goes through
// that folder and that name, so a link made in between cannot send it
// elsewhere.
struct ResolvedName {
    UniqueFd folder;
    std::string name;
    bool exists = false;
    struct stat status {};       // what the name is, when it exists
    struct stat folderStatus {}; // what the folder is
};

enum class ResolveFailure {
    None,
    System,        // the kernel refused a step: errorNumber says why
    Unresolvable,  // a symbolic link that cannot be followed: too many links, empty, or too long
    ProtectedLink, // another user's link in a sticky folder that others may write to, which the kernel would not follow
};

struct ResolveResult {
    ResolvedName target;
    ResolveFailure failure = ResolveFailure::None;
    int errorNumber = 0;

    explicit operator bool() const { return failure == ResolveFailure::None; }
};

// Resolves `path` once, the way the kernel's open() resolves it: the folder
// is opened by its own name (so "link/.." is where the kernel says), and a
// symbolic link in the last place is followed by hand, at most as many
// times as the kernel would, and only where the kernel would follow it
// (StickyFolderRules). A name that can only be a folder (ending in a slash,
// ".", or "..") is refused with EISDIR, an empty path with ENOENT.
ResolveResult ResolveName(const std::string& path);

} // namespace ordavia
