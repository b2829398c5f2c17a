#include "NameResolution.h"

#include "StickyFolderRules.h"

#include <array>
#include <cerrno>
#include <cstddef>
#include <fcntl.h>
#include <unistd.h>
#include <utility>

namespace ordavia {

namespace {

// As many links as the kernel follows while resolving one name.
constexpr int MaxLinks = 40;

ResolveResult Refused(ResolveFailure failure, int errorNumber)
{
    ResolveResult result;
    result.failure = failure;
    result.errorNumber = errorNumber;
    return result;
}

ResolveResult Found(UniqueFd folder, std::string name, bool exists, const struct stat& status,
                    const struct stat& folderStatus)
{
    ResolveResult result;
    result.target = {std::move(folder), std::move(name), exists, status, folderStatus};
    return result;
}

} // namespace

ResolveResult ResolveName(const std::string& path)
{
    if (path.empty())
        return Refused(ResolveFailure::System, ENOENT);
    std::string rest = path;
    UniqueFd folder;
    const StickyFolderRules rules = CurrentStickyFolderRules();
    for (int links = 0;; ++links) {
        // A name ending in a slash, ".", or ".." can only be a folder.
        const std::size_t slash = rest.find_last_of('/');
        std::string name = slash == std::string::npos ? rest : rest.substr(slash + 1);
        if (name.empty() || name == "." || name == "..")
            return Refused(ResolveFailure::System, EISDIR);
        const std::string dir = slash == std::string::npos ? "." : slash == 0 ? "/" : rest.substr(0, slash);

        // A relative link is read from the folder that holds it; the
        // kernel resolves the folder's name, ".." after a link included.
        // "/." makes every part of the folder's name one on the way, as it
        // is in the whole path, where the kernel judges links otherwise
        // than in the last place.
        const int base = folder ? folder.Get() : AT_FDCWD;
        UniqueFd next(::openat(base, (dir + "/.").c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
        if (!next)
            return Refused(ResolveFailure::System, errno);
        folder = std::move(next);
        struct stat folderStatus {};
        if (::fstat(folder.Get(), &folderStatus) != 0)
            return Refused(ResolveFailure::System, errno);

        struct stat status {};
        if (::fstatat(folder.Get(), name.c_str(), &status, AT_SYMLINK_NOFOLLOW) != 0) {
            if (errno != ENOENT)
                return Refused(ResolveFailure::System, errno);
            return Found(std::move(folder), std::move(name), false, {}, folderStatus);
        }
        if (!S_ISLNK(status.st_mode))
            return Found(std::move(folder), std::move(name), true, status, folderStatus);

        if (links == MaxLinks)
            return Refused(ResolveFailure::Unresolvable, ELOOP);
        if (!MayFollowLink(rules, folderStatus, status))
            return Refused(ResolveFailure::ProtectedLink, EACCES);
        std::array<char, 4096> link{};
        const ssize_t length = ::readlinkat(folder.Get(), name.c_str(), link.data(), link.size());
        if (length < 0)
            return Refused(ResolveFailure::System, errno);
        if (length == 0 || static_cast<std::size_t>(length) == link.size())
            return Refused(ResolveFailure::Unresolvable, length == 0 ? ENOENT : ENAMETOOLONG);
        rest.assign(link.data(), static_cast<std::size_t>(length));
    }
}

} // namespace ordavia
