/*
 * Lists, looks up and renames names inside one folder through a descriptor opened once in the
 * constructor. A failed open throws nothing: its error is kept and comes back from the listing. As
 * each call works on the descriptor, they stay with the same folder even if its path is renamed
 * meanwhile.
 */
#include "OpenFolder.h"

#include "FolderNames.h"
#include "Renames.h"
#include "UniqueFd.h"

#include <algorithm>
#include <cerrno>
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
    list = NamesIn(handle_->folder.Get());
    std::sort(list.names.begin(), list.names.end());
    return list;
}

bool OpenFolder::Has(const std::string& name) const
{
    // A link counts as a name even when it leads nowhere; a failed look of whatever kind gives
    // false.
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
