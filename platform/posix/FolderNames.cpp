#include "FolderNames.h"

#include "UniqueFd.h"

#include <cerrno>
#include <dirent.h>
#include <fcntl.h>

namespace ordavia {

ListResult NamesIn(int folder)
{
    ListResult list;
    UniqueFd listing(::openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    DIR* dir = listing ? ::fdopendir(listing.Get()) : nullptr;
    if (dir == nullptr) {
        list.errorNumber = errno;
        return list;
    }
    // The listing belongs to the stream from here on.
    listing.Release();
    errno = 0;
    while (const dirent* entry = ::readdir(dir)) {
        const std::string name = entry->d_name;
        if (name != "." && name != "..")
            list.names.push_back(name);
        errno = 0;
    }
    list.errorNumber = errno;
    ::closedir(dir);
    return list;
}

} // namespace ordavia
