#include "FileStatus.h"

#include "SystemPaths.h"

namespace ordavia {

UniqueHandle OpenToLook(const std::wstring& path, Links links)
{
    // Without this flag CreateFileW refuses to open a folder.
    DWORD flags = FILE_FLAG_BACKUP_SEMANTICS;
    if (links == Links::DoNotFollow)
        flags |= FILE_FLAG_OPEN_REPARSE_POINT;
    return UniqueHandle(::CreateFileW(path.c_str(), FILE_READ_ATTRIBUTES,
                                      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                      flags, nullptr));
}

// On failure the system's last error must survive the return: callers read it next.
std::optional<FileFacts> FactsOf(HANDLE handle)
{
    FileFacts facts;
    const DWORD type = ::GetFileType(handle);
    if (type != FILE_TYPE_DISK) {
        if (type == FILE_TYPE_UNKNOWN && ::GetLastError() != NO_ERROR)
            return std::nullopt;
        facts.onDisk = false;
        return facts;
    }
    BY_HANDLE_FILE_INFORMATION information{};
    if (!::GetFileInformationByHandle(handle, &information))
        return std::nullopt;
    // High 1 and low 2 make 0x100000002.
    facts.identity = {information.dwVolumeSerialNumber,
                      (std::uint64_t{information.nFileIndexHigh} << 32) | information.nFileIndexLow};
    facts.attributes = information.dwFileAttributes;
    return facts;
}

FileKind DeviceKind(const SystemPath& path)
{
    return path.stream ? FileKind::DataStream : path.pipe ? FileKind::NamedPipe : FileKind::Device;
}

FileKind KindOf(const FileFacts& facts)
{
    // Tested first, since off a disk the attributes stay 0 and would pass for a regular file.
    if (!facts.onDisk)
        return FileKind::Device;
    return facts.IsFolder() ? FileKind::Folder : FileKind::Regular;
}

std::wstring FinalPath(HANDLE handle)
{
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length = ::GetFinalPathNameByHandleW(handle, path.data(), static_cast<DWORD>(path.size()),
                                                         FILE_NAME_NORMALIZED | VOLUME_NAME_DOS);
        if (length == 0)
            return {};
        if (length < path.size()) {
            path.resize(length);
            return path;
        }
        // Too small a buffer returns the size needed with the terminator: a 300-unit path gives
        // 301, then 300, which ends the loop.
        path.resize(length);
    }
}

FileKind FileKindAt(const std::string& path)
{
    const SystemPath system = ToSystemPath(path);
    if (!system)
        return FileKind::Other;
    // Opening a device or a pipe can do something of its own: told by its
    // name alone.
    if (system.device)
        return DeviceKind(system);
    const DWORD attributes = ::GetFileAttributesW(system.path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES)
        return FileKind::Other;
    return (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0 ? FileKind::Folder : FileKind::Regular;
}

} // namespace ordavia
