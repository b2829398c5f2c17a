#include "PosixInputFiles.h"

#include "SystemErrors.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace ordavia {

struct PosixInputFiles::Registry {
    std::vector<std::pair<dev_t, ino_t>> held; // one entry per open file
};

namespace {

class PosixInputFile : public InputFile {
public:
    // The registry is shared so that a file outliving its PosixInputFiles
    // still unregisters safely. An adopted descriptor stays open.
    PosixInputFile(int fd, const struct stat& status, std::shared_ptr<PosixInputFiles::Registry> registry,
                   bool owned = true)
        : fd_(fd),
          owned_(owned),
          identity_(status.st_dev, status.st_ino),
          openLength_(static_cast<std::uint64_t>(status.st_size)),
          registry_(std::move(registry))
    {
        registry_->held.push_back(identity_);
    }

    ~PosixInputFile() override
    {
        auto& held = registry_->held;
        held.erase(std::find(held.begin(), held.end(), identity_));
        if (owned_)
            ::close(fd_);
    }

    PosixInputFile(const PosixInputFile&) = delete;
    PosixInputFile& operator=(const PosixInputFile&) = delete;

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
    bool owned_;
    std::pair<dev_t, ino_t> identity_;
    std::uint64_t openLength_;
    std::shared_ptr<PosixInputFiles::Registry> registry_;
};

OpenError ErrorFromErrno(int number)
{
    switch (number) {
    case ENOENT:
    case ENOTDIR: return {OpenFailure::NotFound, ErrorPhrase(number)};
    case EACCES:
    case EPERM: return {OpenFailure::AccessDenied, ErrorPhrase(number)};
    case ENXIO: // a socket, or a device with nothing behind it
        return {OpenFailure::NotRegularFile, ErrorPhrase(number)};
    default: return {OpenFailure::Other, ErrorPhrase(number)};
    }
}

bool SameFile(const struct stat& a, const struct stat& b)
{
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// A read lock on the whole file for as long as the descriptor is open, so
// that another process (a second game, ordavia-dat) can tell that the file
// is in play. Advisory only: a file system without locks still loads.
void LockForReading(int fd)
{
    struct flock lock {};
    lock.l_type = F_RDLCK;
    lock.l_whence = SEEK_SET;
    ::fcntl(fd, F_OFD_SETLK, &lock);
}

} // namespace

PosixInputFiles::PosixInputFiles() : registry_(std::make_shared<Registry>()) {}

PosixInputFiles::~PosixInputFiles() = default;

std::unique_ptr<InputFile> PosixInputFiles::Open(const std::string& path, OpenError& error)
{
    // Looked at first: opening a device or a pipe can do something of its
    // own (rewind a tape, wake a writer), so only a regular file is opened.
    struct stat named {};
    if (::stat(path.c_str(), &named) != 0) {
        error = ErrorFromErrno(errno);
        return nullptr;
    }
    if (!S_ISREG(named.st_mode)) {
        error = {OpenFailure::NotRegularFile, {}};
        return nullptr;
    }
    // O_NONBLOCK: should a named pipe take the file's place in between, the
    // open does not wait for a writer.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        error = ErrorFromErrno(errno);
        return nullptr;
    }
    struct stat status {};
    if (::fstat(fd, &status) != 0) {
        error = ErrorFromErrno(errno);
        ::close(fd);
        return nullptr;
    }
    if (!S_ISREG(status.st_mode) || !SameFile(status, named)) {
        error = {OpenFailure::NotRegularFile, {}};
        ::close(fd);
        return nullptr;
    }
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags < 0 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) {
        error = ErrorFromErrno(errno);
        ::close(fd);
        return nullptr;
    }
    LockForReading(fd);
    return std::make_unique<PosixInputFile>(fd, status, registry_);
}

std::unique_ptr<InputFile> PosixInputFiles::Adopt(int fd, OpenError& error)
{
    struct stat status {};
    if (::fstat(fd, &status) != 0) {
        error = ErrorFromErrno(errno);
        return nullptr;
    }
    if (S_ISDIR(status.st_mode)) {
        error = {OpenFailure::NotRegularFile, {}};
        return nullptr;
    }
    return std::make_unique<PosixInputFile>(fd, status, registry_, false);
}

std::string PosixInputFiles::BareName(const std::string& path) const
{
    const auto slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

bool PosixInputFiles::IsHeld(const std::string& path) const
{
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0)
        return false;
    return IsHeldIdentity(status.st_dev, status.st_ino);
}

bool PosixInputFiles::IsHeldIdentity(dev_t device, ino_t inode) const
{
    const auto& held = registry_->held;
    return std::find(held.begin(), held.end(), std::make_pair(device, inode)) != held.end();
}

} // namespace ordavia
