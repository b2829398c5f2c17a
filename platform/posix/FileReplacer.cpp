#include "FileReplacer.h"

#include "FileLocks.h"
#include "NameResolution.h"
#include "PosixInputFiles.h"
#include "SignalCleanup.h"
#include "UniqueFd.h"

#include <array>
#include <cerrno>
#include <ctime>
#include <fcntl.h>
#include <optional>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace ordavia {

namespace {

ReplaceResult Failed(ReplaceFailure failure, int errorNumber, FileKind fileKind = FileKind::Other)
{
    return {failure, errorNumber, fileKind};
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
    case EISDIR: return Failed(ReplaceFailure::IsFolder, error, FileKind::Folder);
    default: return Failed(ReplaceFailure::Other, error);
    }
}

ReplaceResult WriteError(int error)
{
    if (error == ENOSPC || error == EDQUOT)
        return Failed(ReplaceFailure::DiskFull, error);
    return Failed(ReplaceFailure::Other, error);
}

ReplaceResult Unresolved(const ResolveResult& resolved)
{
    if (resolved.failure == ResolveFailure::Unresolvable)
        return Failed(ReplaceFailure::Unresolvable, resolved.errorNumber);
    return FolderFailure(resolved.errorNumber);
}

ReplaceResult MayReplace(const ResolvedName& target, const PosixInputFiles& held)
{
    if (!target.exists)
        return {};
    const mode_t mode = target.status.st_mode;
    if (S_ISDIR(mode))
        return Failed(ReplaceFailure::IsFolder, EISDIR, FileKind::Folder);
    if (!S_ISREG(mode))
        return Failed(ReplaceFailure::NotRegularFile, 0, KindOf(mode));
    const FileIdentity identity = IdentityOf(target.status);
    if (held.IsHeld(identity))
        return Failed(ReplaceFailure::Held, 0);
    if (LockedByOthers(target.folder.Get(), target.name, identity))
        return Failed(ReplaceFailure::HeldElsewhere, 0);
    return {};
}

// Whether the name still means what was resolved: the same file, or still
// nothing, and nobody has taken it up since.
bool StillTheSame(const ResolvedName& target)
{
    struct stat now {};
    const bool existsNow = ::fstatat(target.folder.Get(), target.name.c_str(), &now, AT_SYMLINK_NOFOLLOW) == 0;
    return existsNow == target.exists && (!existsNow || IdentityOf(now) == IdentityOf(target.status));
}

// The replaced file's permissions, taken over by its replacement.
int TakeOverPermissions(int fd, const struct stat& replaced)
{
    return ::fchmod(fd, replaced.st_mode & 07777) == 0 ? 0 : errno;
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
static_assert(FileReplacer::TemporaryPrefix.size() + 6 <= SignalCleanup::MaxName);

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
            Forget();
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
            if (cleanup_)
                cleanup_->Remember(folder_, name_);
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
        Forget();
        return 0;
    }

private:
    void Forget()
    {
        if (cleanup_)
            cleanup_->Forget();
    }

    int folder_;
    bool cleanOnSignals_;
    std::optional<SignalCleanup> cleanup_;
    UniqueFd fd_;
    std::string name_;
};

} // namespace

FileReplacer::FileReplacer(Signals onSignals) : signals_(onSignals) {}

FileReplacer::~FileReplacer() = default;

ssize_t FileReplacer::WriteTemporary(int fd, const char* data, std::size_t size)
{
    return ::write(fd, data, size);
}

ReplaceResult FileReplacer::Check(const std::string& path, const PosixInputFiles& held) const
{
    const ResolveResult resolved = ResolveName(path);
    if (!resolved)
        return Unresolved(resolved);
    return MayReplace(resolved.target, held);
}

ReplaceResult FileReplacer::Replace(const std::string& path, std::string_view bytes, const PosixInputFiles& held)
{
    const ResolveResult resolved = ResolveName(path);
    if (!resolved)
        return Unresolved(resolved);
    const ResolvedName& target = resolved.target;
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
    if (target.exists)
        if (const int error = TakeOverPermissions(temporary.Fd(), target.status))
            return WriteError(error);
    if (::fsync(temporary.Fd()) != 0)
        return WriteError(errno);
    if (const int error = temporary.Close())
        return WriteError(error);

    // Looked at once more just before the rename: the name must still be
    // what was checked, and nobody may have taken it up since.
    if (!StillTheSame(target))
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
