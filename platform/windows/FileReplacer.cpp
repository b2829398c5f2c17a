#include "FileReplacer.h"

#include "ConsoleCleanup.h"
#include "ErrorNumbers.h"
#include "FileStatus.h"
#include "HeldFiles.h"
#include "SystemPaths.h"
#include "TemporaryFile.h"
#include "UniqueHandle.h"
#include "Utf16.h"

#include <algorithm>
#include <climits>
#include <optional>
#include <random>
#include <utility>

namespace ordavia {

// Where a path leads: an open folder and, in it, a name that is no link.
// The folder stays open, and may be neither moved nor removed meanwhile
// where nobody else has it open to do so.
struct ResolvedName {
    UniqueHandle folder;
    std::wstring folderPath; // as the system has it, every link followed
    FileIdentity folderIdentity;
    std::wstring name;
    bool exists = false;
    FileFacts facts; // what the name is, when it exists

    std::wstring Path() const { return InFolder(folderPath, name); }
};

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

ReplaceResult Failed(ReplaceFailure failure, DWORD error, FileKind fileKind = FileKind::Other)
{
    return {failure, static_cast<int>(error), fileKind};
}

// A failure to reach or make something in a folder.
ReplaceResult FolderFailure(DWORD error)
{
    switch (error) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_DIRECTORY:
    case ERROR_INVALID_DRIVE:
    case ERROR_BAD_NETPATH:
    case ERROR_BAD_NET_NAME: return Failed(ReplaceFailure::MissingFolder, error);
    case ERROR_ACCESS_DENIED:
    case ERROR_NETWORK_ACCESS_DENIED:
    case ERROR_PRIVILEGE_NOT_HELD: return Failed(ReplaceFailure::NoPermission, error);
    case ERROR_WRITE_PROTECT: return Failed(ReplaceFailure::ReadOnlyPlace, error);
    case ERROR_INVALID_NAME: return Failed(ReplaceFailure::NameRefused, error);
    case ERROR_CANT_RESOLVE_FILENAME:
    case ERROR_STOPPED_ON_SYMLINK: return Failed(ReplaceFailure::Unresolvable, error);
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
    case ERROR_DISK_QUOTA_EXCEEDED: return Failed(ReplaceFailure::DiskFull, error);
    case ERROR_DIRECTORY_NOT_SUPPORTED: return Failed(ReplaceFailure::IsFolder, error, FileKind::Folder);
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
    case ERROR_USER_MAPPED_FILE:
    case ERROR_UNABLE_TO_REMOVE_REPLACED: return Failed(ReplaceFailure::HeldElsewhere, error);
    default: return Failed(ReplaceFailure::Other, error);
    }
}

ReplaceResult WriteError(DWORD error)
{
    if (error == ERROR_DISK_FULL || error == ERROR_HANDLE_DISK_FULL || error == ERROR_DISK_QUOTA_EXCEEDED)
        return Failed(ReplaceFailure::DiskFull, error);
    return Failed(ReplaceFailure::Other, error);
}

struct ResolveResult {
    ResolvedName target;
    ReplaceResult failed;

    explicit operator bool() const { return static_cast<bool>(failed); }
};

// The longest name in a folder, in UTF-16 units, on NTFS, FAT and the
// rest alike.
constexpr std::size_t MaxNameLength = 255;

ResolveResult Unresolved(ReplaceResult failed)
{
    return {ResolvedName(), failed};
}

// Resolves `path` once, as the system's own open resolves it: links and
// junctions on the way are followed by the system, and so is one in the
// last place, whose target is then the name written to (the link stays).
// A link that leads nowhere is refused: the system keeps its target in the
// link's reparse data, which the program does not read. A name that can
// only be a folder (ending in a slash, ".", or "..") is refused as one.
ResolveResult ResolveName(const std::string& path)
{
    if (EndsAsFolder(path))
        return Unresolved(Failed(ReplaceFailure::IsFolder, ERROR_DIRECTORY_NOT_SUPPORTED, FileKind::Folder));
    const SystemPath system = ToSystemPath(path);
    if (!system)
        return Unresolved(Failed(ReplaceFailure::Other, static_cast<DWORD>(system.errorNumber)));
    if (system.device)
        return Unresolved(Failed(ReplaceFailure::NotRegularFile, 0, DeviceKind(system)));

    ResolveResult resolved;
    ResolvedName& target = resolved.target;
    std::wstring where = system.path;
    if (const UniqueHandle look = OpenToLook(system.path, Links::Follow)) {
        const std::optional<FileFacts> facts = FactsOf(look.Get());
        if (!facts)
            return Unresolved(FolderFailure(::GetLastError()));
        target.exists = true;
        target.facts = *facts;
        if (const std::wstring final = FinalPath(look.Get()); !final.empty())
            where = final;
    } else if (const DWORD error = ::GetLastError(); error == ERROR_FILE_NOT_FOUND) {
        if (OpenToLook(system.path, Links::DoNotFollow))
            return Unresolved(Failed(ReplaceFailure::Unresolvable, ERROR_CANT_RESOLVE_FILENAME));
    } else {
        return Unresolved(FolderFailure(error));
    }

    auto [folderPath, name] = SplitName(where);
    if (name.empty())
        return Unresolved(Failed(ReplaceFailure::IsFolder, ERROR_DIRECTORY_NOT_SUPPORTED, FileKind::Folder));
    // No Windows file system takes a longer name; told as such, whatever a
    // look at it said.
    if (name.size() > MaxNameLength)
        return Unresolved(Failed(ReplaceFailure::Other, ERROR_FILENAME_EXCED_RANGE));
    // Held without letting others delete or move it, where nobody else has
    // it open to do so already.
    const DWORD access = FILE_LIST_DIRECTORY | FILE_READ_ATTRIBUTES | SYNCHRONIZE;
    target.folder = UniqueHandle(::CreateFileW(folderPath.c_str(), access, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                               OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    if (!target.folder && ::GetLastError() == ERROR_SHARING_VIOLATION)
        target.folder = UniqueHandle(::CreateFileW(folderPath.c_str(), access,
                                                   FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                                   OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    if (!target.folder)
        return Unresolved(FolderFailure(::GetLastError()));
    const std::optional<FileFacts> folderFacts = FactsOf(target.folder.Get());
    if (!folderFacts || !folderFacts->IsFolder())
        return Unresolved(Failed(ReplaceFailure::MissingFolder, ERROR_DIRECTORY));
    target.folderIdentity = folderFacts->identity;
    const std::wstring finalFolder = FinalPath(target.folder.Get());
    target.folderPath = finalFolder.empty() ? folderPath : finalFolder;
    target.name = std::move(name);
    return resolved;
}

// Whether another program holds the file: open without sharing the right
// to delete it (how the game holds its question file), or locked in part
// (LockFileEx). A name that changed since is left to the looks that
// follow.
ReplaceResult HeldByOthers(const ResolvedName& target)
{
    const UniqueHandle file(::CreateFileW(target.Path().c_str(), DELETE | FILE_READ_DATA | FILE_READ_ATTRIBUTES,
                                          FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                          OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
    if (!file) {
        const DWORD error = ::GetLastError();
        if (error == ERROR_SHARING_VIOLATION)
            return Failed(ReplaceFailure::HeldElsewhere, error);
        if (error == ERROR_ACCESS_DENIED)
            return Failed(ReplaceFailure::NoPermission, error);
        return {};
    }
    const std::optional<FileFacts> facts = FactsOf(file.Get());
    if (!facts || facts->identity != target.facts.identity)
        return {};
    OVERLAPPED whole{};
    if (!::LockFileEx(file.Get(), LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, MAXDWORD, MAXDWORD, &whole)) {
        const DWORD error = ::GetLastError();
        if (error == ERROR_LOCK_VIOLATION)
            return Failed(ReplaceFailure::HeldElsewhere, error);
        return {};
    }
    ::UnlockFileEx(file.Get(), 0, MAXDWORD, MAXDWORD, &whole);
    return {};
}

ReplaceResult MayReplace(const ResolvedName& target, const HeldFiles& held)
{
    if (!target.exists)
        return {};
    if (target.facts.IsFolder())
        return Failed(ReplaceFailure::IsFolder, ERROR_DIRECTORY_NOT_SUPPORTED, FileKind::Folder);
    if (!target.facts.onDisk)
        return Failed(ReplaceFailure::NotRegularFile, 0, KindOf(target.facts));
    if (held.IsHeld(target.facts.identity))
        return Failed(ReplaceFailure::Held, 0);
    return HeldByOthers(target);
}

// Whether two resolutions found the same: the same name in the same folder,
// meaning the same file, or nothing in both.
bool SameFinding(const ResolvedName& checked, const ResolvedName& now)
{
    return checked.folderIdentity == now.folderIdentity && checked.name == now.name && checked.exists == now.exists &&
           (!now.exists || checked.facts.identity == now.facts.identity);
}

// What the name in the folder leads to now, itself and not through a link.
std::optional<FileIdentity> IdentityAt(const std::wstring& path)
{
    const UniqueHandle look = OpenToLook(path, Links::DoNotFollow);
    if (!look)
        return std::nullopt;
    const std::optional<FileFacts> facts = FactsOf(look.Get());
    if (!facts)
        return std::nullopt;
    return facts->identity;
}

// Whether the name still means what was resolved: the same file, or still
// nothing, and nobody has taken it up since.
bool StillTheSame(const ResolvedName& target)
{
    const std::optional<FileIdentity> now = IdentityAt(target.Path());
    return now.has_value() == target.exists && (!now || *now == target.facts.identity);
}

std::wstring RandomName()
{
    static constexpr wchar_t Letters[] = L"abcdefghijklmnopqrstuvwxyz0123456789";
    std::random_device random;
    std::wstring name = *ToUtf16(FileReplacer::TemporaryPrefix);
    for (int i = 0; i < 6; ++i)
        name += Letters[random() % (sizeof Letters / sizeof *Letters - 1)];
    return name;
}

// The file systems where ReplaceFileW cannot keep the replaced file's
// attributes and security say so with these; a plain replacing rename
// serves there.
bool ReplaceUnsupported(DWORD error)
{
    return error == ERROR_INVALID_FUNCTION || error == ERROR_NOT_SUPPORTED || error == ERROR_INVALID_PARAMETER;
}

// The temporary file beside the target, under a short random name, marked
// to go when its handle closes: whatever ends the program while it is
// written (a crash, a kill), the system removes it. The mark is taken back
// only to put it in place, with the console's events held; on every other
// way out it goes.
class Temporary {
public:
    Temporary(std::wstring folder, bool cleanOnEvents) : folder_(std::move(folder)), cleanOnEvents_(cleanOnEvents)
    {
        if (cleanOnEvents_)
            cleanup_.emplace();
    }

    ~Temporary()
    {
        ConsoleEventsHeld held(cleanOnEvents_);
        if (file_) {
            if (!marked_)
                MarkToGo(file_.Get(), true);
            file_.Reset();
        } else if (!path_.empty()) {
            RemoveIfStill(path_, identity_);
        }
        if (cleanup_)
            cleanup_->Forget();
    }

    Temporary(const Temporary&) = delete;
    Temporary& operator=(const Temporary&) = delete;

    // 0, or the error number.
    DWORD Create()
    {
        for (int attempt = 0; attempt < 100; ++attempt) {
            const std::wstring path = InFolder(folder_, RandomName());
            UniqueHandle file(::CreateFileW(path.c_str(), GENERIC_WRITE | DELETE | FILE_READ_ATTRIBUTES, 0, nullptr,
                                            CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr));
            if (!file) {
                const DWORD error = ::GetLastError();
                if (error == ERROR_FILE_EXISTS || error == ERROR_ALREADY_EXISTS)
                    continue;
                return error;
            }
            const std::optional<FileFacts> facts = FactsOf(file.Get());
            if (!facts) {
                const DWORD error = ::GetLastError();
                MarkToGo(file.Get(), true);
                return error;
            }
            marked_ = MarkToGo(file.Get(), true);
            identity_ = facts->identity;
            path_ = path;
            file_ = std::move(file);
            if (cleanup_)
                cleanup_->Remember(file_.Get(), path_, identity_);
            return 0;
        }
        return ERROR_FILE_EXISTS;
    }

    HANDLE Handle() const { return file_.Get(); }

    // 0, or the error number: the bytes are on the disk.
    DWORD Finish() { return ::FlushFileBuffers(file_.Get()) ? 0 : ::GetLastError(); }

    // Closes the file, to go in place now: 0, or the error number. With the
    // console's events held.
    DWORD Close()
    {
        if (marked_ && !MarkToGo(file_.Get(), false))
            return ::GetLastError();
        marked_ = false;
        file_.Reset();
        if (cleanup_)
            cleanup_->Closed();
        return 0;
    }

    // Puts the file in the place of `target`, whose attributes and security
    // it takes over. With the console's events held.
    ReplaceResult PlaceOver(const std::wstring& target)
    {
        if (::ReplaceFileW(target.c_str(), path_.c_str(), nullptr,
                           REPLACEFILE_IGNORE_MERGE_ERRORS | REPLACEFILE_IGNORE_ACL_ERRORS, nullptr, nullptr)) {
            Placed();
            return {};
        }
        const DWORD error = ::GetLastError();
        if (error == ERROR_UNABLE_TO_MOVE_REPLACEMENT || error == ERROR_UNABLE_TO_MOVE_REPLACEMENT_2) {
            // The old file went, this one did not come: the name is free.
            if (!::MoveFileExW(path_.c_str(), target.c_str(), MOVEFILE_WRITE_THROUGH))
                return FolderFailure(::GetLastError());
        } else if (ReplaceUnsupported(error)) {
            if (!::MoveFileExW(path_.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
                return FolderFailure(::GetLastError());
        } else {
            return FolderFailure(error);
        }
        Placed();
        return {};
    }

    // Gives the file the name `target` only while nothing has it. With the
    // console's events held.
    ReplaceResult PlaceAsNew(const std::wstring& target)
    {
        if (!::MoveFileExW(path_.c_str(), target.c_str(), MOVEFILE_WRITE_THROUGH)) {
            const DWORD error = ::GetLastError();
            if (error == ERROR_ALREADY_EXISTS || error == ERROR_FILE_EXISTS)
                return Failed(ReplaceFailure::Changed, 0);
            return FolderFailure(error);
        }
        Placed();
        return {};
    }

private:
    // The name is no longer the temporary file's.
    void Placed()
    {
        path_.clear();
        if (cleanup_)
            cleanup_->Forget();
    }

    std::wstring folder_;
    bool cleanOnEvents_;
    std::optional<ConsoleCleanup> cleanup_;
    UniqueHandle file_;
    bool marked_ = false; // to go when its handle closes
    FileIdentity identity_;
    std::wstring path_; // empty once it is in place
};

} // namespace

FileReplacer::FileReplacer(Signals onSignals) : signals_(onSignals) {}

FileReplacer::~FileReplacer() = default;

FileReplacer::WriteStep FileReplacer::WriteTemporary(TemporaryFile& file, std::string_view bytes)
{
    DWORD written = 0;
    const DWORD size = static_cast<DWORD>(std::min<std::size_t>(bytes.size(), INT_MAX));
    if (!::WriteFile(file.Handle(), bytes.data(), size, &written, nullptr))
        return {0, static_cast<int>(::GetLastError())};
    return {written, 0};
}

CheckResult FileReplacer::Check(const std::string& path, const HeldFiles& held) const
{
    ResolveResult resolved = ResolveName(path);
    if (!resolved)
        return {resolved.failed, ReplaceTarget()};
    if (ReplaceResult allowed = MayReplace(resolved.target, held); !allowed)
        return {allowed, ReplaceTarget()};
    auto place = std::make_unique<ReplaceTarget::Place>(ReplaceTarget::Place{path, std::move(resolved.target)});
    return {ReplaceResult(), ReplaceTarget(std::move(place))};
}

ReplaceResult FileReplacer::Replace(ReplaceTarget target, std::string_view bytes, const HeldFiles& held)
{
    if (!target.place_)
        return Failed(ReplaceFailure::Other, ERROR_INVALID_PARAMETER);
    // The path may have come to lead elsewhere since: a link made while the
    // player typed a name sends nothing to the link's target.
    const ResolveResult again = ResolveName(target.place_->path);
    if (!again)
        return again.failed;
    if (!SameFinding(target.place_->resolved, again.target))
        return Failed(ReplaceFailure::Changed, 0);
    return Write(again.target, bytes, held);
}

ReplaceResult FileReplacer::Replace(const std::string& path, std::string_view bytes, const HeldFiles& held)
{
    const ResolveResult resolved = ResolveName(path);
    if (!resolved)
        return resolved.failed;
    return Write(resolved.target, bytes, held);
}

ReplaceResult FileReplacer::Write(const ResolvedName& target, std::string_view bytes, const HeldFiles& held)
{
    if (ReplaceResult allowed = MayReplace(target, held); !allowed)
        return allowed;
    // A read-only file is replaced by nobody, as the system would not write
    // to it either.
    if (target.exists && (target.facts.attributes & FILE_ATTRIBUTE_READONLY) != 0)
        return Failed(ReplaceFailure::NoPermission, ERROR_ACCESS_DENIED);

    Temporary temporary(target.folderPath, signals_ == Signals::CleanUp);
    if (const DWORD error = temporary.Create())
        return FolderFailure(error);

    // A full disk first shows as a short write; only the next one fails.
    TemporaryFile file(temporary.Handle());
    while (!bytes.empty()) {
        const WriteStep step = WriteTemporary(file, bytes);
        if (step.errorNumber != 0)
            return WriteError(static_cast<DWORD>(step.errorNumber));
        if (step.written == 0 || step.written > bytes.size())
            return WriteError(ERROR_IO_DEVICE);
        bytes.remove_prefix(step.written);
    }
    if (const DWORD error = temporary.Finish())
        return WriteError(error);

    const ConsoleEventsHeld eventsHeld(signals_ == Signals::CleanUp);
    if (const DWORD error = temporary.Close())
        return WriteError(error);
    // Looked at once more just before it goes in place: the name must still
    // be what was checked, and nobody may have taken it up since.
    if (!StillTheSame(target))
        return Failed(ReplaceFailure::Changed, 0);
    if (ReplaceResult allowed = MayReplace(target, held); !allowed)
        return allowed;
    return target.exists ? temporary.PlaceOver(target.Path()) : temporary.PlaceAsNew(target.Path());
}

} // namespace ordavia
