#include "PosixInputFiles.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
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
    // still unregisters safely.
    PosixInputFile(int fd, const struct stat& status, std::shared_ptr<PosixInputFiles::Registry> registry)
        : fd_(fd), identity_(status.st_dev, status.st_ino), openLength_(static_cast<std::uint64_t>(status.st_size)),
          registry_(std::move(registry))
    {
        registry_->held.push_back(identity_);
    }

    ~PosixInputFile() override
    {
        auto& held = registry_->held;
        held.erase(std::find(held.begin(), held.end(), identity_));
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
    std::pair<dev_t, ino_t> identity_;
    std::uint64_t openLength_;
    std::shared_ptr<PosixInputFiles::Registry> registry_;
};

OpenError ErrorFromErrno(int number)
{
    switch (number) {
    case ENOENT:
    case ENOTDIR:
        return {OpenFailure::NotFound, std::strerror(number)};
    case EACCES:
    case EPERM:
        return {OpenFailure::AccessDenied, std::strerror(number)};
    case ENXIO: // a socket, or a device with nothing behind it
        return {OpenFailure::NotRegularFile, std::strerror(number)};
    default:
        return {OpenFailure::Other, std::strerror(number)};
    }
}

} // namespace

PosixInputFiles::PosixInputFiles() : registry_(std::make_shared<Registry>()) {}

PosixInputFiles::~PosixInputFiles() = default;

std::unique_ptr<InputFile> PosixInputFiles::Open(const std::string& path, OpenError& error)
{
    // O_NONBLOCK: opening a named pipe would otherwise wait for a writer.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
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
    if (!S_ISREG(status.st_mode)) {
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
    return std::make_unique<PosixInputFile>(fd, status, registry_);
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
