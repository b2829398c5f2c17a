#include "Leftovers.h"

#include "FileReplacer.h"
#include "FileStatus.h"
#include "FolderNames.h"
#include "RegularFiles.h"
#include "SignalCleanup.h"
#include "UniqueFd.h"

#include <array>
#include <cerrno>
#include <ctime>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

namespace ordavia {

namespace {

constexpr std::string_view Letters = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
constexpr std::size_t RandomLetters = 6;
static_assert(FileReplacer::TemporaryPrefix.size() + RandomLetters <= SignalCleanup::MaxName);

} // namespace

std::string TemporaryName()
{
    std::array<unsigned char, RandomLetters> random{};
    if (::getrandom(random.data(), random.size(), GRND_NONBLOCK) != static_cast<ssize_t>(random.size())) {
        // Early in boot; the name only has to be unlikely to be taken.
        const auto seed = static_cast<unsigned>(::getpid()) ^ static_cast<unsigned>(::time(nullptr));
        for (std::size_t i = 0; i < random.size(); ++i)
            random[i] = static_cast<unsigned char>(seed >> (i * 5));
    }
    std::string name(FileReplacer::TemporaryPrefix);
    for (unsigned char byte : random)
        name += Letters[byte % Letters.size()];
    return name;
}

bool IsTemporaryName(std::string_view name)
{
    if (!name.starts_with(FileReplacer::TemporaryPrefix) ||
        name.size() != FileReplacer::TemporaryPrefix.size() + RandomLetters)
        return false;
    name.remove_prefix(FileReplacer::TemporaryPrefix.size());
    return name.find_first_not_of(Letters) == std::string_view::npos;
}

int MarkInUse(int fd)
{
    return ::flock(fd, LOCK_EX | LOCK_NB) == 0 ? 0 : errno;
}

void RemoveLeftovers(int folder)
{
    for (const std::string& name : NamesIn(folder).names) {
        if (!IsTemporaryName(name))
            continue;
        struct stat seen {};
        if (::fstatat(folder, name.c_str(), &seen, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(seen.st_mode) ||
            seen.st_nlink != 1 || seen.st_uid != ::geteuid())
            continue;
        // Its writer's lock is taken while it is removed, so that a writer
        // that has just made it under this name gives the name up.
        const RegularFileOpen opened = OpenRegularFile(folder, name, false);
        if (!opened || IdentityOf(opened.status) != IdentityOf(seen) || MarkInUse(opened.fd.Get()) != 0)
            continue;
        struct stat now {};
        if (::fstatat(folder, name.c_str(), &now, AT_SYMLINK_NOFOLLOW) == 0 && IdentityOf(now) == IdentityOf(seen))
            ::unlinkat(folder, name.c_str(), 0);
    }
}

} // namespace ordavia
