#include "HeldFiles.h"

#include "FileLocks.h"
#include "FileStatus.h"
#include "RegularFiles.h"
#include "ShownPath.h"
#include "SystemErrors.h"
#include "UniqueFd.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace ordavia {

struct HeldFiles::Registry {
    std::vector<FileIdentity> held; // one entry per open file
};

namespace {

class HeldFile : public InputFile {
public:
    // The registry is shared so that a file outliving its HeldFiles
    // still unregisters safely. `owned` closes with the file; an adopted
    // descriptor (`owned` empty) stays open.
    HeldFile(int fd, UniqueFd owned, const struct stat& status, std::shared_ptr<HeldFiles::Registry> registry)
        : fd_(fd),
          owned_(std::move(owned)),
          identity_(IdentityOf(status)),
          openLength_(static_cast<std::uint64_t>(status.st_size)),
          registry_(std::move(registry))
    {
        registry_->held.push_back(identity_);
    }

    ~HeldFile() override
    {
        auto& held = registry_->held;
        held.erase(std::find(held.begin(), held.end(), identity_));
    }

    HeldFile(const HeldFile&) = delete;
    HeldFile& operator=(const HeldFile&) = delete;

    std::ptrdiff_t Read(char* buffer, std::size_t size) override
    {
        for (;;) {
            const ssize_t got = ::read(fd_, buffer, size);
            if (got >= 0)
                return got;
            if (errno != EINTR)
                return -1;
        }
    }

    std::uint64_t Length() const override
    {
        struct stat status {};
        if (::fstat(fd_, &status) != 0)
            return openLength_; // cannot fail on an open descriptor in practice
        return static_cast<std::uint64_t>(status.st_size);
    }

private:
    int fd_;
    UniqueFd owned_;
    FileIdentity identity_;
    std::uint64_t openLength_;
    std::shared_ptr<HeldFiles::Registry> registry_;
};

OpenResult Refused(OpenFailure failure, std::string detail = {})
{
    return {nullptr, {failure, std::move(detail)}};
}

OpenResult RefusedByErrno(int number)
{
    switch (number) {
    case ENOENT:
    case ENOTDIR: return Refused(OpenFailure::NotFound, ErrorPhrase(number));
    case EACCES:
    case EPERM: return Refused(OpenFailure::AccessDenied, ErrorPhrase(number));
    case ENXIO: // a socket, or a device with nothing behind it
        return Refused(OpenFailure::NotRegularFile, ErrorPhrase(number));
    default: return Refused(OpenFailure::Other, ErrorPhrase(number));
    }
}

} // namespace

HeldFiles::HeldFiles() : registry_(std::make_shared<Registry>()) {}

HeldFiles::~HeldFiles() = default;

OpenResult HeldFiles::Open(const std::string& path)
{
    // Looked at first: opening a device or a pipe can do something of its
    // own (rewind a tape, wake a writer), so only a regular file is opened,
    // and only the one that was looked at.
    RegularFileOpen opened = OpenRegularFile(AT_FDCWD, path, true);
    if (!opened) {
        if (opened.errorNumber != 0)
            return RefusedByErrno(opened.errorNumber);
        return Refused(OpenFailure::NotRegularFile);
    }
    // Held with a read lock for as long as it is open, so that another
    // process (a second game, ordavia-dat) can tell that the file is in play.
    HoldReadLock(opened.fd.Get());
    const int descriptor = opened.fd.Get();
    return {std::make_unique<HeldFile>(descriptor, std::move(opened.fd), opened.status, registry_), {}};
}

OpenResult HeldFiles::Adopt(std::FILE* stream)
{
    const int fd = stream != nullptr ? ::fileno(stream) : -1;
    struct stat status {};
    if (::fstat(fd, &status) != 0)
        return RefusedByErrno(errno);
    if (S_ISDIR(status.st_mode))
        return Refused(OpenFailure::NotRegularFile);
    return {std::make_unique<HeldFile>(fd, UniqueFd(), status, registry_), {}};
}

std::string HeldFiles::BareName(const std::string& path) const
{
    const auto slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string HeldFiles::ShownPath(const std::string& path) const
{
    return ordavia::ShownPath(path);
}

bool HeldFiles::IsHeld(const std::string& path) const
{
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0)
        return false;
    return IsHeld(IdentityOf(status));
}

bool HeldFiles::IsHeld(FileIdentity identity) const
{
    const auto& held = registry_->held;
    return std::find(held.begin(), held.end(), identity) != held.end();
}

} // namespace ordavia
