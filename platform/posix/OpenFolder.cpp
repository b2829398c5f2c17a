/*
 * Lists and renames the entries of one folder through a descriptor opened once in the constructor,
 * so later work stays in that folder even if its path comes to name another. A failed open does
 * not throw: its error number is kept, and Names() reports it with an empty list. Has() and
 * RenameWithoutReplacing() pass the same descriptor to the kernel with each name.
 */
#include "OpenFolder.h"

#include "Renames.h"
#include "UniqueFd.h"

#include <algorithm>
#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace ordavia {

struct OpenFolder::Handle {
    UniqueFd folder; // a path descriptor: it names the folder, and reads nothing
    int openError = 0;
};

OpenFolder::OpenFolder(const std::string& path) : handle_(std::make_unique<Handle>())
{
    handle_->folder = UniqueFd(::open(path.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
    handle_->openError = handle_->folder ? 0 : errno;
}

OpenFolder::~OpenFolder() = default;

ListResult OpenFolder::Names() const
{
    ListResult list;
    if (!handle_->folder) {
        list.errorNumber = handle_->openError;
        return list;
    }
    // A path descriptor cannot be read, so "." is opened again for reading; each call thus starts
    // its listing from the beginning.
    UniqueFd listing(::openat(handle_->folder.Get(), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    DIR* dir = listing ? ::fdopendir(listing.Get()) : nullptr;
    if (dir == nullptr) {
        list.errorNumber = errno;
        return list;
    }
    // The listing belongs to the stream from here on.
    listing.Release();
    // readdir returns null both at the end and on failure; only errno tells them apart, so it is
    // cleared before each call.
    errno = 0;
    while (const dirent* entry = ::readdir(dir)) {
        const std::string name = entry->d_name;
        if (name != "." && name != "..")
            list.names.push_back(name);
        errno = 0;
    }
    list.errorNumber = errno;
    ::closedir(dir);
    std::sort(list.names.begin(), list.names.end());
    return list;
}

bool OpenFolder::Has(const std::string& name) const
{
    // The link itself is looked at, so a dangling symbolic link still counts as a taken name.
    struct stat taken {};
    return ::fstatat(handle_->folder.Get(), name.c_str(), &taken, AT_SYMLINK_NOFOLLOW) == 0;
}

RenameResult OpenFolder::RenameWithoutReplacing(const std::string& from, const std::string& to)
{
    const int error = ordavia::RenameWithoutReplacing(handle_->folder.Get(), from, to);
    if (error == 0)
        return {};
    return {error == EEXIST ? RenameFailure::NameTaken : RenameFailure::Other, error};
}

bool NamesAreUnicode()
{
    return false;
}

} // namespace ordavia
