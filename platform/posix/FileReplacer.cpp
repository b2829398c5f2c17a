#include "FileReplacer.h"

#include "PosixInputFiles.h"

#include <array>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <optional>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace ordavia {

namespace {

// As many links as the kernel follows while resolving one name.
constexpr int MaxLinks = 40;

class UniqueFd {
public:
    UniqueFd() = default;
    explicit UniqueFd(int fd) : fd_(fd) {}
    UniqueFd(UniqueFd&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
    UniqueFd& operator=(UniqueFd&& other) noexcept
    {
        if (this != &other) {
            Reset();
            fd_ = std::exchange(other.fd_, -1);
        }
        return *this;
    }
    ~UniqueFd() { Reset(); }

    int Get() const { return fd_; }
    explicit operator bool() const { return fd_ >= 0; }
    // 0, or the error number of the close.
    int Close()
    {
        const int fd = std::exchange(fd_, -1);
        return fd >= 0 && ::close(fd) != 0 ? errno : 0;
    }
    void Reset()
    {
        if (fd_ >= 0)
            ::close(fd_);
        fd_ = -1;
    }

private:
    int fd_ = -1;
};

// Where a path leads: an open folder and a name in it that is not a link.
struct Target {
    UniqueFd folder;
    std::string name;
    bool exists = false;
    struct stat status {};
};

ReplaceResult Failed(ReplaceFailure failure, int error, mode_t kind = 0)
{
    return {failure, error, kind};
}

// A failure to reach or make something in a folder.
ReplaceResult FolderFailure(int error)
{
    switch (error) {
    case ENOENT:
    case ENOTDIR: return Failed(ReplaceFailure::MissingFolder, error);
    case EACCES:
    case EPERM: return Failed(ReplaceFailure::NoPermission, error);
    case EROFS: return Failed(ReplaceFailure::ReadOnlyPlace, error);
    case ELOOP: return Failed(ReplaceFailure::Unresolvable, error);
    case ENOSPC:
    case EDQUOT: return Failed(ReplaceFailure::DiskFull, error);
    case EISDIR: return Failed(ReplaceFailure::IsFolder, error, S_IFDIR);
    default: return Failed(ReplaceFailure::Other, error);
    }
}

ReplaceResult Resolve(const std::string& path, Target& target)
{
    if (path.empty())
        return Failed(ReplaceFailure::MissingFolder, ENOENT);
    std::string rest = path;
    UniqueFd folder;
    for (int links = 0;; ++links) {
        // A name ending in a slash, ".", or ".." can only be a folder.
        const std::size_t slash = rest.find_last_of('/');
        std::string name = slash == std::string::npos ? rest : rest.substr(slash + 1);
        if (name.empty() || name == "." || name == "..")
            return Failed(ReplaceFailure::IsFolder, EISDIR, S_IFDIR);
        const std::string dir = slash == std::string::npos ? "." : slash == 0 ? "/" : rest.substr(0, slash);

        // A relative link is read from the folder that holds it; the
        // kernel resolves the folder's name, ".." after a link included.
        const int base = folder ? folder.Get() : AT_FDCWD;
        UniqueFd next(::openat(base, dir.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
        if (!next)
            return FolderFailure(errno);
        folder = std::move(next);

        struct stat status {};
        if (::fstatat(folder.Get(), name.c_str(), &status, AT_SYMLINK_NOFOLLOW) != 0) {
            if (errno != ENOENT)
                return FolderFailure(errno);
            target = {std::move(folder), std::move(name), false, {}};
            return {};
        }
        if (!S_ISLNK(status.st_mode)) {
            target = {std::move(folder), std::move(name), true, status};
            return {};
        }
        if (links == MaxLinks)
            return Failed(ReplaceFailure::Unresolvable, ELOOP);
        std::array<char, 4096> link{};
        const ssize_t length = ::readlinkat(folder.Get(), name.c_str(), link.data(), link.size());
        if (length < 0)
            return FolderFailure(errno);
        if (length == 0 || static_cast<std::size_t>(length) == link.size())
            return Failed(ReplaceFailure::Unresolvable, length == 0 ? ENOENT : ENAMETOOLONG);
        rest.assign(link.data(), static_cast<std::size_t>(length));
    }
}

// Whether another open file description holds a lock on the file: the
// game's read lock on its question file, or any program's lock.
bool LockedByOthers(const Target& target)
{
    UniqueFd fd(
        ::openat(target.folder.Get(), target.name.c_str(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC));
    if (!fd)
        return false; // unreadable here, so no game of this user holds it
    struct stat status {};
    if (::fstat(fd.Get(), &status) != 0 || status.st_dev != target.status.st_dev ||
        status.st_ino != target.status.st_ino)
        return false; // changed under us; the check before the rename sees it
    struct flock lock {};
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;
    return ::fcntl(fd.Get(), F_OFD_GETLK, &lock) == 0 && lock.l_type != F_UNLCK;
}

ReplaceResult MayReplace(const Target& target, const PosixInputFiles& held)
{
    if (!target.exists)
        return {};
    const mode_t mode = target.status.st_mode;
    if (S_ISDIR(mode))
        return Failed(ReplaceFailure::IsFolder, EISDIR, mode);
    if (!S_ISREG(mode))
        return Failed(ReplaceFailure::NotRegularFile, 0, mode);
    if (held.IsHeldIdentity(target.status.st_dev, target.status.st_ino))
        return Failed(ReplaceFailure::Held, 0);
    if (LockedByOthers(target))
        return Failed(ReplaceFailure::HeldElsewhere, 0);
    return {};
}

std::string RandomName()
{
    static constexpr char Letters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    std::array<unsigned char, 6> random{};
    if (::getrandom(random.data(), random.size(), GRND_NONBLOCK) != static_cast<ssize_t>(random.size())) {
        // Early in boot; the name only has to be unlikely to be taken.
        const auto seed = static_cast<unsigned>(::getpid()) ^ static_cast<unsigned>(::time(nullptr));
        for (std::size_t i = 0; i < random.size(); ++i)
            random[i] = static_cast<unsigned char>(seed >> (i * 5));
    }
    std::string name(FileReplacer::TemporaryPrefix);
    for (unsigned char byte : random)
        name += Letters[byte % (sizeof Letters - 1)];
    return name;
}

// The temporary file, for a signal handler to remove: fixed storage, as a
// handler may only call async-signal-safe functions.
struct PendingTemporary {
    volatile std::sig_atomic_t armed = 0;
    int folder = -1;
    char name[32] = {};
};
PendingTemporary pending;
static_assert(FileReplacer::TemporaryPrefix.size() + 6 < sizeof pending.name);

// Every signal whose default action ends the program, real-time ones too.
sigset_t EndingSignals()
{
    sigset_t set;
    sigemptyset(&set);
    for (int number :
         {SIGHUP,  SIGINT,  SIGQUIT, SIGILL,    SIGTRAP, SIGABRT, SIGBUS,    SIGFPE,  SIGUSR1, SIGSEGV, SIGUSR2,
          SIGPIPE, SIGALRM, SIGTERM, SIGSTKFLT, SIGXCPU, SIGXFSZ, SIGVTALRM, SIGPROF, SIGIO,   SIGPWR,  SIGSYS})
        sigaddset(&set, number);
    for (int number = SIGRTMIN; number <= SIGRTMAX; ++number)
        sigaddset(&set, number);
    return set;
}

extern "C" void RemovePendingAndEnd(int number)
{
    if (pending.armed)
        ::unlinkat(pending.folder, pending.name, 0);
    pending.armed = 0;
    // Blocked while this runs; delivered again, to its default, on return.
    std::signal(number, SIG_DFL);
    std::raise(number);
}

// While it lives, a signal that would end the program removes the pending
// temporary file first. Only signals left at their default are taken over:
// one the program ignores or handles stays as it is.
class SignalCleanup {
public:
    SignalCleanup()
    {
        const sigset_t ending = EndingSignals();
        for (int number = 1; number < NSIG; ++number) {
            if (sigismember(&ending, number) != 1)
                continue;
            struct sigaction old {};
            if (::sigaction(number, nullptr, &old) != 0 || (old.sa_flags & SA_SIGINFO) || old.sa_handler != SIG_DFL)
                continue;
            struct sigaction action {};
            action.sa_handler = RemovePendingAndEnd;
            action.sa_mask = ending;
            if (::sigaction(number, &action, nullptr) == 0)
                taken_[static_cast<std::size_t>(number)] = true;
        }
    }

    ~SignalCleanup()
    {
        for (int number = 1; number < NSIG; ++number)
            if (taken_[static_cast<std::size_t>(number)])
                std::signal(number, SIG_DFL);
    }

    SignalCleanup(const SignalCleanup&) = delete;
    SignalCleanup& operator=(const SignalCleanup&) = delete;

private:
    std::array<bool, NSIG> taken_{};
};

// Blocks the ending signals for one step, so that the temporary file and
// what the handler knows of it never disagree.
class SignalsHeld {
public:
    explicit SignalsHeld(bool hold) : hold_(hold)
    {
        if (hold_) {
            const sigset_t ending = EndingSignals();
            ::sigprocmask(SIG_BLOCK, &ending, &previous_);
        }
    }
    ~SignalsHeld()
    {
        if (hold_)
            ::sigprocmask(SIG_SETMASK, &previous_, nullptr);
    }
    SignalsHeld(const SignalsHeld&) = delete;
    SignalsHeld& operator=(const SignalsHeld&) = delete;

private:
    bool hold_;
    sigset_t previous_{};
};

// The temporary file beside the target, removed on every way out but the
// rename.
class Temporary {
public:
    Temporary(int folder, bool cleanOnSignals) : folder_(folder), cleanOnSignals_(cleanOnSignals)
    {
        if (cleanOnSignals_)
            cleanup_.emplace();
    }

    ~Temporary()
    {
        fd_.Reset();
        if (!name_.empty()) {
            SignalsHeld held(cleanOnSignals_);
            ::unlinkat(folder_, name_.c_str(), 0);
            pending.armed = 0;
        }
    }

    Temporary(const Temporary&) = delete;
    Temporary& operator=(const Temporary&) = delete;

    // 0, or the error number.
    int Create(mode_t mode)
    {
        for (int attempt = 0; attempt < 100; ++attempt) {
            std::string name = RandomName();
            SignalsHeld held(cleanOnSignals_);
            UniqueFd fd(::openat(folder_, name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode));
            if (!fd) {
                if (errno == EEXIST)
                    continue;
                return errno;
            }
            fd_ = std::move(fd);
            name_ = std::move(name);
            if (cleanOnSignals_) {
                pending.folder = folder_;
                std::memcpy(pending.name, name_.c_str(), name_.size() + 1);
                pending.armed = 1;
            }
            return 0;
        }
        return EEXIST;
    }

    int Fd() const { return fd_.Get(); }
    // 0, or the error number: a delayed write error can show only here.
    int Close() { return fd_.Close(); }

    // 0, or the error number; afterwards the name belongs to the target.
    int RenameOver(const std::string& target)
    {
        SignalsHeld held(cleanOnSignals_);
        if (::renameat(folder_, name_.c_str(), folder_, target.c_str()) != 0)
            return errno;
        name_.clear();
        pending.armed = 0;
        return 0;
    }

private:
    int folder_;
    bool cleanOnSignals_;
    std::optional<SignalCleanup> cleanup_;
    UniqueFd fd_;
    std::string name_;
};

ReplaceResult WriteError(int error)
{
    if (error == ENOSPC || error == EDQUOT)
        return Failed(ReplaceFailure::DiskFull, error);
    return Failed(ReplaceFailure::Other, error);
}

} // namespace

FileReplacer::FileReplacer(Signals onSignals) : signals_(onSignals) {}

FileReplacer::~FileReplacer() = default;

ssize_t FileReplacer::WriteTemporary(int fd, const char* data, std::size_t size)
{
    return ::write(fd, data, size);
}

ReplaceResult FileReplacer::Check(const std::string& path, const PosixInputFiles& held) const
{
    Target target;
    if (ReplaceResult resolved = Resolve(path, target); !resolved)
        return resolved;
    return MayReplace(target, held);
}

ReplaceResult FileReplacer::Replace(const std::string& path, std::string_view bytes, const PosixInputFiles& held)
{
    Target target;
    if (ReplaceResult resolved = Resolve(path, target); !resolved)
        return resolved;
    if (ReplaceResult allowed = MayReplace(target, held); !allowed)
        return allowed;
    // An existing file is replaced only where it could be written to.
    if (target.exists && ::faccessat(target.folder.Get(), target.name.c_str(), W_OK, AT_EACCESS) != 0)
        return FolderFailure(errno);

    // A replacement is owner-only until every byte is there, then takes the
    // old file's mode. A new file gets what the umask or the folder's
    // default ACL give it, as any new file would: the mode is never read
    // from the process-wide umask, which another thread may be creating a
    // file under.
    Temporary temporary(target.folder.Get(), signals_ == Signals::CleanUp);
    if (const int error = temporary.Create(target.exists ? 0600 : 0666))
        return FolderFailure(error);

    // A full disk first shows as a short write; only the next one fails.
    while (!bytes.empty()) {
        const ssize_t written = WriteTemporary(temporary.Fd(), bytes.data(), bytes.size());
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return WriteError(written < 0 ? errno : EIO);
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    if ((target.exists && ::fchmod(temporary.Fd(), target.status.st_mode & 07777) != 0) || ::fsync(temporary.Fd()) != 0)
        return WriteError(errno);
    if (const int error = temporary.Close())
        return WriteError(error);

    // Looked at once more just before the rename: the name must still be
    // what was checked, and nobody may have taken it up since.
    struct stat now {};
    const bool existsNow = ::fstatat(target.folder.Get(), target.name.c_str(), &now, AT_SYMLINK_NOFOLLOW) == 0;
    if (existsNow != target.exists ||
        (existsNow && (now.st_dev != target.status.st_dev || now.st_ino != target.status.st_ino)))
        return Failed(ReplaceFailure::Changed, 0);
    if (ReplaceResult allowed = MayReplace(target, held); !allowed)
        return allowed;

    if (const int error = temporary.RenameOver(target.name))
        return FolderFailure(error);

    // The rename itself reaches the disk with the folder.
    UniqueFd folder(::openat(target.folder.Get(), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (folder)
        ::fsync(folder.Get());
    return {};
}

} // namespace ordavia
