#include "FileReplacer.h"

#include "FileLocks.h"
#include "FileStatus.h"
#include "FolderNames.h"
#include "HeldFiles.h"
#include "Leftovers.h"
#include "NameResolution.h"
#include "Renames.h"
#include "SignalCleanup.h"
#include "StickyFolderRules.h"
#include "TemporaryFile.h"
#include "UniqueFd.h"

#include <cerrno>
#include <fcntl.h>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace ordavia {

struct ReplaceTarget::Place {
    std::string path; // as it was given, resolved again before the write
    ResolvedName resolved;
};

ReplaceTarget::ReplaceTarget() = default;
ReplaceTarget::~ReplaceTarget() = default;
ReplaceTarget::ReplaceTarget(ReplaceTarget&& other) noexcept = default;
ReplaceTarget& ReplaceTarget::operator=(ReplaceTarget&& other) noexcept = default;
ReplaceTarget::ReplaceTarget(std::unique_ptr<Place> place) : place_(std::move(place)) {}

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
    switch (resolved.failure) {
    case ResolveFailure::Unresolvable: return Failed(ReplaceFailure::Unresolvable, resolved.errorNumber);
    case ResolveFailure::ProtectedLink: return Failed(ReplaceFailure::ProtectedLink, resolved.errorNumber);
    case ResolveFailure::None:
    case ResolveFailure::System: break;
    }
    return FolderFailure(resolved.errorNumber);
}

ReplaceResult MayReplace(const ResolvedName& target, const HeldFiles& held)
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
    if (!MayOpenForCreating(CurrentStickyFolderRules(), target.folderStatus, target.status))
        return Failed(ReplaceFailure::ProtectedFile, EACCES);
    if (LockedByOthers(target.folder.Get(), target.name, identity))
        return Failed(ReplaceFailure::HeldElsewhere, 0);
    return {};
}

// Whether two resolutions found the same: the same name in the same folder,
// meaning the same file, or nothing in both.
bool SameFinding(const ResolvedName& checked, const ResolvedName& now)
{
    return IdentityOf(checked.folderStatus) == IdentityOf(now.folderStatus) && checked.name == now.name &&
           checked.exists == now.exists && (!now.exists || IdentityOf(checked.status) == IdentityOf(now.status));
}

// Whether the name still means what was resolved: the same file, or still
// nothing, and nobody has taken it up since.
bool StillTheSame(const ResolvedName& target)
{
    struct stat now {};
    const bool existsNow = ::fstatat(target.folder.Get(), target.name.c_str(), &now, AT_SYMLINK_NOFOLLOW) == 0;
    return existsNow == target.exists && (!existsNow || IdentityOf(now) == IdentityOf(target.status));
}

// What a name in the folder leads to now, without following a link.
std::optional<FileIdentity> IdentityAt(int folder, const std::string& name)
{
    struct stat status {};
    if (::fstatat(folder, name.c_str(), &status, AT_SYMLINK_NOFOLLOW) != 0)
        return std::nullopt;
    return IdentityOf(status);
}

// The replaced file's owner and group, where this process may give them,
// and its permissions, taken over by its replacement, where the file
// system keeps them: FAT through FUSE has neither (ENOSYS), and a file
// system that keeps no modes may refuse one it cannot hold (EPERM, on a
// file this process owns). The replacement is then as private as it was
// made. The owner first, as a change of owner clears the set-user-ID bit.
int TakeOverOwnerAndPermissions(int fd, const struct stat& replaced)
{
    if (::fchown(fd, replaced.st_uid, replaced.st_gid) != 0)
        ::fchown(fd, static_cast<uid_t>(-1), replaced.st_gid); // a group of this user's, at least
    if (::fchmod(fd, replaced.st_mode & 07777) == 0 || Unsupported(errno) || errno == EPERM)
        return 0;
    return errno;
}

// Why a new file could not take its name in a folder where the temporary
// could be made: a name that the file system refuses shows as a missing
// file (exFAT), an invalid argument, or, where the temporary had a name of
// its own there, a refusal (FAT through FUSE); a folder removed meanwhile
// as a missing one.
ReplaceResult NewNameFailure(int folder, int error, bool temporaryWasNamed)
{
    struct stat status {};
    const bool folderGone = ::fstat(folder, &status) == 0 && status.st_nlink == 0;
    if ((error == ENOENT && !folderGone) || error == EINVAL || error == EILSEQ || (error == EPERM && temporaryWasNamed))
        return Failed(ReplaceFailure::NameRefused, error);
    return FolderFailure(error);
}

// How many times what came out of a replacement that went wrong is given
// back before it is left where it is: each time it goes to wherever this
// program's file is then, which only another program renaming the same
// names keeps moving.
constexpr int GivesBack = 64;

// The temporary file beside the target: without a name until it is
// complete where the file system allows it, else under a short random
// name, removed on every way out but the one that puts it in place. While
// it has a name its writer holds it (MarkInUse), so that what a kill
// leaves of it is known by more than its name (RemoveLeftovers).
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
            if (IdentityAt(folder_, name_) == identity_)
                ::unlinkat(folder_, name_.c_str(), 0);
            Forget();
        }
        // Let go of last, once it has no name.
        mark_.Reset();
    }

    Temporary(const Temporary&) = delete;
    Temporary& operator=(const Temporary&) = delete;

    // 0, or the error number.
    int Create(mode_t mode)
    {
        if (CreateUnnamed(mode))
            return 0;
        SignalsHeld held(cleanOnSignals_);
        return UnderAFreeName([&](const std::string& name) {
            UniqueFd fd(::openat(folder_, name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode));
            if (!fd)
                return errno;
            if (const int error = Adopt(std::move(fd))) {
                ::unlinkat(folder_, name.c_str(), 0); // just made, and never written
                return error;
            }
            // Held before anything else is done with it; one that another
            // writer's clean-up holds, or removed by it meanwhile, is left
            // to it, and another name tried.
            if (MarkInUse(mark_.Get()) == EWOULDBLOCK || IdentityAt(folder_, name) != identity_) {
                fd_.Reset();
                mark_.Reset();
                return EEXIST;
            }
            return 0;
        });
    }

    int Fd() const { return fd_.Get(); }

    // Whether it has a name of its own.
    bool Named() const { return !name_.empty(); }

    // 0, or the error number: the bytes are on the disk, and a named file
    // is closed, where a delayed write error can show (its mark stays).
    int Finish()
    {
        if (::fsync(fd_.Get()) != 0)
            return errno;
        return name_.empty() ? 0 : fd_.Close();
    }

    // Gives the file the name `target`, which must still be free: EEXIST
    // when it is taken. 0, or the error number.
    int PlaceAsNew(const std::string& target)
    {
        SignalsHeld held(cleanOnSignals_);
        if (name_.empty())
            return Link(target);
        if (const int error = RenameWithoutReplacing(folder_, name_, target))
            return error;
        Placed();
        return 0;
    }

    // Puts the file in the place of `target`, which must be the file
    // `replaced`; what came out is removed. Anything else that came out
    // goes back, and the replacement is refused as Changed.
    ReplaceResult PlaceOver(const std::string& target, FileIdentity replaced)
    {
        SignalsHeld held(cleanOnSignals_);
        if (name_.empty())
            if (const int error = NameUnnamed())
                return FolderFailure(error);
        const int error = ExchangeNames(folder_, name_, target);
        if (Unsupported(error)) {
            // A file system that cannot swap: an ordinary rename, with the
            // name looked at just before.
            if (::renameat(folder_, name_.c_str(), folder_, target.c_str()) != 0)
                return FolderFailure(errno);
            Placed();
            return {};
        }
        if (error == ENOENT)
            return Failed(ReplaceFailure::Changed, 0); // nothing there any more
        if (error != 0)
            return FolderFailure(error);
        if (IdentityAt(folder_, name_) == replaced) {
            ::unlinkat(folder_, name_.c_str(), 0);
            Placed();
            return {};
        }
        GiveBack(target, replaced);
        return Failed(ReplaceFailure::Changed, 0);
    }

private:
    // What came out under the temporary's name is another's: it goes where
    // this program's file is now (at the target, unless another program
    // has moved it on since), and this program's file, or the file it was
    // to replace, comes out in its place, to be removed; every other time
    // it goes to the target, should another program keep moving this
    // program's file just before each swap. Either of the two is an end:
    // chasing this program's own file alone would hand another's back and
    // forth for as long as the other program keeps renaming. Nothing else
    // is ever left under the temporary's name, and no name is touched but
    // the target and the one this program's file has.
    void GiveBack(const std::string& target, FileIdentity replaced)
    {
        const auto ours = [&] {
            const std::optional<FileIdentity> held = IdentityAt(folder_, name_);
            return held == identity_ || held == replaced;
        };
        for (int attempt = 0; attempt < GivesBack && !ours(); ++attempt) {
            const std::optional<std::string> own = attempt % 2 == 0 ? NameOfOwn(target) : target;
            // Not found in the folder: gone, or only missed by a listing
            // that names were renamed under. What came out goes back to
            // the target should that be free, else is swapped with it.
            if (!own && RenameWithoutReplacing(folder_, name_, target) == 0) {
                Placed();
                return;
            }
            ExchangeNames(folder_, name_, own.value_or(target));
        }
        const std::optional<FileIdentity> held = IdentityAt(folder_, name_);
        if (held == replaced) {
            // The file the caller meant to replace: gone, as a replacement
            // would have left it.
            ::unlinkat(folder_, name_.c_str(), 0);
            Placed();
        } else if (held != identity_) {
            Placed(); // what the name holds is not this program's to remove
        }
    }

    // The name in the folder that this program's file has, but the
    // temporary's own: the target first.
    std::optional<std::string> NameOfOwn(const std::string& target) const
    {
        if (IdentityAt(folder_, target) == identity_)
            return target;
        for (const std::string& name : NamesIn(folder_).names)
            if (name != name_ && IdentityAt(folder_, name) == identity_)
                return name;
        return std::nullopt;
    }

    // Whether an unnamed file could be made here, and named later.
    bool CreateUnnamed(mode_t mode)
    {
        UniqueFd fd(::openat(folder_, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, mode));
        if (!fd)
            return false; // a file system without them: a named one instead
        // It is named through /proc, which must show it.
        struct stat seen {};
        struct stat own {};
        if (::stat(ProcName(fd.Get()).c_str(), &seen) != 0 || ::fstat(fd.Get(), &own) != 0 ||
            IdentityOf(seen) != IdentityOf(own))
            return false;
        if (Adopt(std::move(fd)) != 0)
            return false;
        // Held before it has a name: nobody else can have it yet.
        MarkInUse(mark_.Get());
        return true;
    }

    static std::string ProcName(int fd) { return "/proc/self/fd/" + std::to_string(fd); }

    // Takes the file over, with a second descriptor of it that holds its
    // mark until the end, however early the first closes.
    int Adopt(UniqueFd fd)
    {
        struct stat own {};
        if (::fstat(fd.Get(), &own) != 0)
            return errno;
        UniqueFd mark(::fcntl(fd.Get(), F_DUPFD_CLOEXEC, 0));
        if (!mark)
            return errno;
        identity_ = IdentityOf(own);
        fd_ = std::move(fd);
        mark_ = std::move(mark);
        return 0;
    }

    // 0, or the error number.
    int Link(const std::string& name)
    {
        if (::linkat(AT_FDCWD, ProcName(fd_.Get()).c_str(), folder_, name.c_str(), AT_SYMLINK_FOLLOW) != 0)
            return errno;
        return 0;
    }

    // The unnamed file under a short random name, for the swap.
    int NameUnnamed()
    {
        return UnderAFreeName([&](const std::string& name) { return Link(name); });
    }

    // Short random names tried until `make` (0, or the error number) takes
    // one that is free, which a signal then removes; with the signals held.
    template <typename Make>
    int UnderAFreeName(const Make& make)
    {
        for (int attempt = 0; attempt < 100; ++attempt) {
            std::string name = TemporaryName();
            const int error = make(name);
            if (error == EEXIST)
                continue;
            if (error != 0)
                return error;
            name_ = std::move(name);
            if (cleanup_)
                cleanup_->Remember(folder_, name_);
            return 0;
        }
        return EEXIST;
    }

    // The name is no longer the temporary file's.
    void Placed()
    {
        name_.clear();
        Forget();
    }

    void Forget()
    {
        if (cleanup_)
            cleanup_->Forget();
    }

    int folder_;
    bool cleanOnSignals_;
    std::optional<SignalCleanup> cleanup_;
    UniqueFd fd_;
    UniqueFd mark_; // the same file, held (MarkInUse) for as long as it may have a name
    FileIdentity identity_;
    std::string name_; // empty while the file has none
};

} // namespace

FileReplacer::FileReplacer(Signals onSignals) : signals_(onSignals) {}

FileReplacer::~FileReplacer() = default;

FileReplacer::WriteStep FileReplacer::WriteTemporary(TemporaryFile& file, std::string_view bytes)
{
    const ssize_t written = ::write(file.Descriptor(), bytes.data(), bytes.size());
    if (written < 0)
        return {0, errno};
    return {static_cast<std::size_t>(written), 0};
}

CheckResult FileReplacer::Check(const std::string& path, const HeldFiles& held) const
{
    ResolveResult resolved = ResolveName(path);
    if (!resolved)
        return {Unresolved(resolved), ReplaceTarget()};
    if (ReplaceResult allowed = MayReplace(resolved.target, held); !allowed)
        return {allowed, ReplaceTarget()};
    auto place = std::make_unique<ReplaceTarget::Place>(ReplaceTarget::Place{path, std::move(resolved.target)});
    return {ReplaceResult(), ReplaceTarget(std::move(place))};
}

ReplaceResult FileReplacer::Replace(ReplaceTarget target, std::string_view bytes, const HeldFiles& held)
{
    if (!target.place_)
        return Failed(ReplaceFailure::Other, EINVAL);
    // The path may have come to lead elsewhere since: a link made while the
    // player typed a name sends nothing to the link's target.
    const ResolveResult again = ResolveName(target.place_->path);
    if (!again)
        return Unresolved(again);
    if (!SameFinding(target.place_->resolved, again.target))
        return Failed(ReplaceFailure::Changed, 0);
    return Write(again.target, bytes, held);
}

ReplaceResult FileReplacer::Replace(const std::string& path, std::string_view bytes, const HeldFiles& held)
{
    const ResolveResult resolved = ResolveName(path);
    if (!resolved)
        return Unresolved(resolved);
    return Write(resolved.target, bytes, held);
}

ReplaceResult FileReplacer::Write(const ResolvedName& target, std::string_view bytes, const HeldFiles& held)
{
    if (ReplaceResult allowed = MayReplace(target, held); !allowed)
        return allowed;
    // An existing file is replaced only where it could be written to.
    if (target.exists && ::faccessat(target.folder.Get(), target.name.c_str(), W_OK, AT_EACCESS) != 0)
        return FolderFailure(errno);

    // What a killed write left here goes first.
    RemoveLeftovers(target.folder.Get());

    // A replacement is owner-only until every byte is there, then takes the
    // old file's mode. A new file gets what the umask or the folder's
    // default ACL give it, as any new file would: the mode is never read
    // from the process-wide umask, which another thread may be creating a
    // file under.
    Temporary temporary(target.folder.Get(), signals_ == Signals::CleanUp);
    if (const int error = temporary.Create(target.exists ? 0600 : 0666))
        return FolderFailure(error);

    // A full disk first shows as a short write; only the next one fails.
    TemporaryFile file(temporary.Fd());
    while (!bytes.empty()) {
        const WriteStep step = WriteTemporary(file, bytes);
        if (step.errorNumber == EINTR)
            continue;
        if (step.errorNumber != 0)
            return WriteError(step.errorNumber);
        if (step.written == 0 || step.written > bytes.size())
            return WriteError(EIO);
        bytes.remove_prefix(step.written);
    }
    if (target.exists)
        if (const int error = TakeOverOwnerAndPermissions(temporary.Fd(), target.status))
            return WriteError(error);
    if (const int error = temporary.Finish())
        return WriteError(error);

    // Looked at once more just before it goes in place: the name must still
    // be what was checked, and nobody may have taken it up since.
    if (!StillTheSame(target))
        return Failed(ReplaceFailure::Changed, 0);
    if (ReplaceResult allowed = MayReplace(target, held); !allowed)
        return allowed;

    if (target.exists) {
        if (ReplaceResult placed = temporary.PlaceOver(target.name, IdentityOf(target.status)); !placed)
            return placed;
    } else if (const int error = temporary.PlaceAsNew(target.name)) {
        if (error == EEXIST)
            return Failed(ReplaceFailure::Changed, 0);
        return NewNameFailure(target.folder.Get(), error, temporary.Named());
    }

    // The new name reaches the disk with the folder.
    UniqueFd folder(::openat(target.folder.Get(), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (folder)
        ::fsync(folder.Get());
    return {};
}

} // namespace ordavia
