#include "UserFolders.h"

#include "SystemPaths.h"
#include "Utf16.h"

#include <windows.h>

#include <shlobj.h>

#include <vector>

namespace ordavia {

namespace {

// The user's local application data: %LOCALAPPDATA%, else where the system
// keeps it.
std::wstring LocalAppData()
{
    wchar_t buffer[MAX_PATH * 4];
    const DWORD length = ::GetEnvironmentVariableW(L"LOCALAPPDATA", buffer, static_cast<DWORD>(std::size(buffer)));
    if (length > 0 && length < std::size(buffer))
        return std::wstring(buffer, length);
    PWSTR known = nullptr;
    std::wstring folder;
    if (::SHGetKnownFolderPath(FOLDERID_LocalAppData, 0, nullptr, &known) == S_OK)
        folder = known;
    ::CoTaskMemFree(known);
    return folder;
}

} // namespace

std::string UserStateFolder()
{
    const std::wstring local = LocalAppData();
    return local.empty() ? std::string() : ToUtf8(local) + "\\ordavia";
}

PrivateFolderResult MakePrivateFolder(const std::string& path)
{
    const SystemPath system = ToSystemPath(path);
    if (!system || system.device)
        return {PrivateFolderFailure::CannotMake, system ? ERROR_INVALID_NAME : system.errorNumber, path};
    // The folders below the "\\?\" prefix and the drive or the share, each
    // made where it is missing.
    std::vector<std::wstring> folders;
    for (std::wstring folder = system.path;;) {
        folders.insert(folders.begin(), folder);
        const std::wstring parent = SplitName(folder).first;
        if (parent == folder || parent.size() <= 7)
            break;
        folder = parent;
    }
    for (std::size_t i = 0; i < folders.size(); ++i) {
        const std::wstring& folder = folders[i];
        if (!::CreateDirectoryW(folder.c_str(), nullptr) && ::GetLastError() != ERROR_ALREADY_EXISTS &&
            ::GetLastError() != ERROR_ACCESS_DENIED)
            return {PrivateFolderFailure::CannotMake, static_cast<int>(::GetLastError()), ToUtf8(folder)};
        const DWORD attributes = ::GetFileAttributesW(folder.c_str());
        if (attributes == INVALID_FILE_ATTRIBUTES)
            return {PrivateFolderFailure::CannotMake, static_cast<int>(::GetLastError()), ToUtf8(folder)};
        if ((attributes & FILE_ATTRIBUTE_DIRECTORY) == 0 ||
            (i + 1 == folders.size() && (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0))
            return {PrivateFolderFailure::NotAFolder, ERROR_DIRECTORY, ToUtf8(folder)};
    }
    return {};
}

bool MakePrivateFile(const std::string& path)
{
    const SystemPath system = ToSystemPath(path);
    if (!system || system.device)
        return false;
    const HANDLE file =
        ::CreateFileW(system.path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return ::GetLastError() == ERROR_FILE_EXISTS;
    ::CloseHandle(file);
    return true;
}

} // namespace ordavia
