#include "SystemPaths.h"

#include "Utf16.h"

#include <windows.h>

namespace ordavia {

namespace {

bool StartsWith(std::wstring_view text, std::wstring_view start)
{
    return text.substr(0, start.size()) == start;
}

bool IsSeparator(char c)
{
    return c == '/' || c == '\\';
}

} // namespace

SystemPath ToSystemPath(const std::string& utf8)
{
    SystemPath result;
    const std::optional<std::wstring> wide = ToUtf16(utf8);
    if (!wide || wide->empty() || wide->find(L'\0') != std::wstring::npos) {
        result.errorNumber = !wide ? ERROR_NO_UNICODE_TRANSLATION : ERROR_INVALID_NAME;
        return result;
    }
    std::wstring full(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length = ::GetFullPathNameW(wide->c_str(), static_cast<DWORD>(full.size()), full.data(), nullptr);
        if (length == 0) {
            result.errorNumber = static_cast<int>(::GetLastError());
            return result;
        }
        if (length < full.size()) {
            full.resize(length);
            break;
        }
        full.resize(length);
    }
    if (StartsWith(full, L"\\\\.\\") || StartsWith(full, L"\\\\?\\GLOBALROOT")) {
        result.device = true;
        result.pipe = StartsWith(full, L"\\\\.\\pipe\\") || StartsWith(full, L"\\\\.\\PIPE\\");
        result.path = full;
        return result;
    }
    if (StartsWith(full, L"\\\\?\\")) {
        result.path = full;
    } else if (StartsWith(full, L"\\\\")) {
        result.path = L"\\\\?\\UNC\\" + full.substr(2);
    } else {
        result.path = L"\\\\?\\" + full;
    }
    // Past the drive's colon ("\\?\C:"), no name may hold one: a colon
    // there names a stream of a file.
    const std::size_t names = StartsWith(result.path, L"\\\\?\\UNC\\") ? 8 : 6;
    if (result.path.find(L':', names) != std::wstring::npos) {
        result.device = true;
        result.stream = true;
    }
    return result;
}

bool EndsAsFolder(std::string_view path)
{
    std::size_t start = path.size();
    while (start > 0 && !IsSeparator(path[start - 1]))
        --start;
    const std::string_view last = path.substr(start);
    // "C:" alone is the current folder of that drive.
    const bool drive = start == 0 && last.size() == 2 && last[1] == ':';
    return last.empty() || last == "." || last == ".." || drive;
}

// "\\?\C:\dir\a" gives "\\?\C:\dir" and "a"; "\\?\C:\a" gives "\\?\C:\" and "a".
std::pair<std::wstring, std::wstring> SplitName(const std::wstring& path)
{
    const std::size_t slash = path.find_last_of(L'\\');
    if (slash == std::wstring::npos)
        return {std::wstring(), path};
    // A drive's root keeps its backslash: "C:" alone is another folder.
    const std::size_t folderEnd = slash > 0 && path[slash - 1] == L':' ? slash + 1 : slash;
    return {path.substr(0, folderEnd), path.substr(slash + 1)};
}

std::wstring InFolder(const std::wstring& folder, const std::wstring& name)
{
    if (!folder.empty() && folder.back() == L'\\')
        return folder + name;
    return folder + L"\\" + name;
}

} // namespace ordavia
