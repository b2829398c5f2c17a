#include "HeldFiles.h"

#include "FileStatus.h"
#include "ShownPath.h"
#include "SystemErrors.h"
#include "SystemPaths.h"
#include "UniqueHandle.h"

#include <algorithm>
#include <climits>
#include <io.h>
#include <optional>
#include <utility>
#include <vector>

namespace ordavia {

struct HeldFiles::Registry {
    std::vector<FileIdentity> held; // one entry per open file on a disk
};

namespace {

class HeldFile : public InputFile {
public:
    // The registry is shared so that a file outliving its HeldFiles still
    // unregisters safely. `owned` closes with the file; an adopted handle
    // (`owned` empty) stays open. A pipe or a console has no identity.
    HeldFile(HANDLE handle, UniqueHandle owned, std::optional<FileIdentity> identity,
             std::shared_ptr<HeldFiles::Registry> registry)
        : handle_(handle), owned_(std::move(owned)), identity_(identity), registry_(std::move(registry))
    {
        if (identity_)
            registry_->held.push_back(*identity_);
    }

    ~HeldFile() override
    {
        if (!identity_)
            return;
        auto& held = registry_->held;
        held.erase(std::find(held.begin(), held.end(), *identity_));
    }

    HeldFile(const HeldFile&) = delete;
    HeldFile& operator=(const HeldFile&) = delete;

    std::ptrdiff_t Read(char* buffer, std::size_t size) override
    {
        DWORD got = 0;
        const DWORD asked = static_cast<DWORD>(std::min<std::size_t>(size, INT_MAX));
        if (::ReadFile(handle_, buffer, asked, &got, nullptr))
            return static_cast<std::ptrdiff_t>(got);
        // A pipe whose writer has gone has simply ended.
        if (::GetLastError() == ERROR_BROKEN_PIPE || ::GetLastError() == ERROR_HANDLE_EOF)
            return 0;
        return -1;
    }

    std::uint64_t Length() const override
    {
        LARGE_INTEGER size{};
        if (!identity_ || !::GetFileSizeEx(handle_, &size))
            return 0; // a pipe or a console, as on POSIX
        return static_cast<std::uint64_t>(size.QuadPart);
    }

private:
    HANDLE handle_;
    UniqueHandle owned_;
    std::optional<FileIdentity> identity_;
    std::shared_ptr<HeldFiles::Registry> registry_;
};

OpenResult Refused(OpenFailure failure, std::string detail = {})
{
    return {nullptr, {failure, std::move(detail)}};
}

OpenResult RefusedByError(DWORD number)
{
    const std::string detail = ErrorPhrase(static_cast<int>(number));
    switch (number) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_DIRECTORY:
    case ERROR_INVALID_NAME:
    case ERROR_BAD_PATHNAME:
    case ERROR_INVALID_DRIVE:
    case ERROR_BAD_NETPATH:
    case ERROR_BAD_NET_NAME:
    case ERROR_NO_UNICODE_TRANSLATION: return Refused(OpenFailure::NotFound, detail);
    case ERROR_ACCESS_DENIED:
    case ERROR_NETWORK_ACCESS_DENIED: return Refused(OpenFailure::AccessDenied, detail);
    default: return Refused(OpenFailure::Other, detail);
    }
}

// The identity of what `path` leads to, links followed.
std::optional<FileIdentity> IdentityAt(const std::string& path)
{
    const SystemPath system = ToSystemPath(path);
    if (!system || system.device)
        return std::nullopt;
    const UniqueHandle look = OpenToLook(system.path, Links::Follow);
    if (!look)
        return std::nullopt;
    const std::optional<FileFacts> facts = FactsOf(look.Get());
    if (!facts || !facts->onDisk || facts->IsFolder())
        return std::nullopt;
    return facts->identity;
}

} // namespace

HeldFiles::HeldFiles() : registry_(std::make_shared<Registry>()) {}

HeldFiles::~HeldFiles() = default;

OpenResult HeldFiles::Open(const std::string& path)
{
    const SystemPath system = ToSystemPath(path);
    if (!system)
        return RefusedByError(static_cast<DWORD>(system.errorNumber));
    // Looked at first, by its name alone: opening a device or a pipe can do
    // something of its own (a pipe's server takes it for a client), so only
    // a file on a disk is opened.
    if (system.device)
        return Refused(OpenFailure::NotRegularFile);
    WIN32_FILE_ATTRIBUTE_DATA named{};
    if (!::GetFileAttributesExW(system.path.c_str(), GetFileExInfoStandard, &named))
        return RefusedByError(::GetLastError());
    if ((named.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0)
        return Refused(OpenFailure::NotRegularFile);
    // Held as Windows holds a file: others may read it while it is open,
    // but neither write to it nor delete or rename it.
    UniqueHandle file(::CreateFileW(system.path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                    FILE_ATTRIBUTE_NORMAL | FILE_FLAG_SEQUENTIAL_SCAN, nullptr));
    if (!file)
        return RefusedByError(::GetLastError());
    const std::optional<FileFacts> facts = FactsOf(file.Get());
    if (!facts)
        return RefusedByError(::GetLastError());
    if (!facts->onDisk || facts->IsFolder())
        return Refused(OpenFailure::NotRegularFile);
    const HANDLE handle = file.Get();
    return {std::make_unique<HeldFile>(handle, std::move(file), facts->identity, registry_), {}};
}

OpenResult HeldFiles::Adopt(std::FILE* stream)
{
    const int number = stream != nullptr ? ::_fileno(stream) : -1;
    const auto handle = number >= 0 ? reinterpret_cast<HANDLE>(::_get_osfhandle(number)) : INVALID_HANDLE_VALUE;
    if (handle == INVALID_HANDLE_VALUE || handle == nullptr)
        return RefusedByError(ERROR_INVALID_HANDLE);
    const std::optional<FileFacts> facts = FactsOf(handle);
    if (!facts)
        return RefusedByError(::GetLastError());
    if (facts->IsFolder())
        return Refused(OpenFailure::NotRegularFile);
    const std::optional<FileIdentity> identity =
        facts->onDisk ? std::optional<FileIdentity>(facts->identity) : std::nullopt;
    return {std::make_unique<HeldFile>(handle, UniqueHandle(), identity, registry_), {}};
}

std::string HeldFiles::BareName(const std::string& path) const
{
    const auto separator = path.find_last_of("/\\");
    if (separator != std::string::npos)
        return path.substr(separator + 1);
    // "C:quiz.dat": a file in that drive's current folder.
    if (path.size() >= 2 && path[1] == ':')
        return path.substr(2);
    return path;
}

std::string HeldFiles::ShownPath(const std::string& path) const
{
    return ordavia::ShownPath(path);
}

bool HeldFiles::IsHeld(const std::string& path) const
{
    const std::optional<FileIdentity> identity = IdentityAt(path);
    return identity && IsHeld(*identity);
}

bool HeldFiles::IsHeld(FileIdentity identity) const
{
    const auto& held = registry_->held;
    return std::find(held.begin(), held.end(), identity) != held.end();
}

} // namespace ordavia
