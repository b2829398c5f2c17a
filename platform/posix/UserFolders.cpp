/*
 * Works out where the user's state belongs and makes folders and files there that only the user
 * can enter or read. MakePrivateFolder walks the path from the root down, making what is absent
 * and checking each folder before going deeper, and stops at the first failure with the folder
 * concerned. Folders on the way may belong to root, but the last must be the user's own.
 */
#include "UserFolders.h"

#include "UniqueFd.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <vector>

namespace ordavia {

namespace {

std::string HomeFolder()
{
    if (const char* home = std::getenv("HOME"); home != nullptr && home[0] == '/')
        return home;
    if (const passwd* user = ::getpwuid(::geteuid());
        user != nullptr && user->pw_dir != nullptr && user->pw_dir[0] == '/')
        return user->pw_dir;
    return {};
}

// The folders from the root down to `path`, each as a whole path.
std::vector<std::string> FoldersDownTo(const std::string& path)
{
    std::vector<std::string> folders;
    // "/home/a/" gives "/home" and "/home/a"; the last round takes the whole path, whose closing
    // slash drops it below. Doubled slashes drop out the same way.
    for (std::size_t at = path.find('/', 1);; at = path.find('/', at + 1)) {
        const std::string folder = path.substr(0, at);
        if (!folder.empty() && folder.back() != '/')
            folders.push_back(folder);
        if (at == std::string::npos)
            break;
    }
    return folders;
}

PrivateFolderResult Failed(PrivateFolderFailure failure, int errorNumber, const std::string& where)
{
    return {failure, errorNumber, where};
}

} // namespace

std::string UserStateFolder()
{
    if (const char* state = std::getenv("XDG_STATE_HOME"); state != nullptr && state[0] == '/')
        return std::string(state) + "/ordavia";
    const std::string home = HomeFolder();
    return home.empty() ? std::string() : home + "/.local/state/ordavia";
}

PrivateFolderResult MakePrivateFolder(const std::string& path)
{
    if (path.empty() || path.front() != '/')
        return Failed(PrivateFolderFailure::CannotMake, ENOENT, path);
    const uid_t self = ::geteuid();
    const std::vector<std::string> folders = FoldersDownTo(path);
    for (std::size_t i = 0; i < folders.size(); ++i) {
        const std::string& folder = folders[i];
        const bool last = i + 1 == folders.size();
        // A name already there is no failure yet, as the checks below decide whether it will do.
        if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST)
            return Failed(PrivateFolderFailure::CannotMake, errno, folder);
        struct stat status {};
        // The folders on the way are looked at as the system follows them;
        // the last one itself.
        if ((last ? ::lstat(folder.c_str(), &status) : ::stat(folder.c_str(), &status)) != 0)
            return Failed(PrivateFolderFailure::CannotMake, errno, folder);
        if (!S_ISDIR(status.st_mode))
            return Failed(PrivateFolderFailure::NotAFolder, ENOTDIR, folder);
        if (status.st_uid != self && status.st_uid != 0)
            return Failed(PrivateFolderFailure::NotPrivate, EPERM, folder);
        const bool othersWrite = (status.st_mode & (S_IWGRP | S_IWOTH)) != 0;
        if (!last) {
            // The sticky bit keeps others from renaming or removing entries they do not own, so
            // /tmp with mode 1777 passes where 0777 is refused.
            if (othersWrite && (status.st_mode & S_ISVTX) == 0)
                return Failed(PrivateFolderFailure::NotPrivate, EPERM, folder);
            continue;
        }
        if (status.st_uid != self)
            return Failed(PrivateFolderFailure::NotPrivate, EPERM, folder);
        // A last folder of the user's own that is too open is narrowed, not refused: 0755 leaves
        // 055 here and becomes 0700. Changing the mode through a descriptor opened with O_NOFOLLOW
        // keeps it from reaching a link's target.
        if ((status.st_mode & 077) != 0) {
            const UniqueFd fd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
            if (!fd || ::fchmod(fd.Get(), 0700) != 0)
                return Failed(PrivateFolderFailure::NotPrivate, errno, folder);
        }
    }
    return {};
}

bool MakePrivateFile(const std::string& path)
{
    // O_EXCL creates the file or fails, so one already there is neither opened nor emptied, and
    // counts as success.
    UniqueFd fd(::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
    return static_cast<bool>(fd) || errno == EEXIST;
}

} // namespace ordavia
