/*
 * Converts between UTF-8 and UTF-16 with the Windows calls, which measure first and then fill a
 * buffer of that size. ToUtf16 and ToUtf16Shown share Widened and differ in the flag that makes
 * bad bytes an error.
 */
#include "Utf16.h"

#include <climits>
#include <windows.h>

namespace ordavia {

namespace {

std::optional<std::wstring> Widened(std::string_view utf8, DWORD flags)
{
    // The system call treats a size of 0 as an error, so empty text is answered here.
    if (utf8.empty())
        return std::wstring();
    if (utf8.size() > INT_MAX)
        return std::nullopt;
    const int size = static_cast<int>(utf8.size());
    const int length = ::MultiByteToWideChar(CP_UTF8, flags, utf8.data(), size, nullptr, 0);
    if (length <= 0)
        return std::nullopt;
    std::wstring wide(static_cast<std::size_t>(length), L'\0');
    ::MultiByteToWideChar(CP_UTF8, flags, utf8.data(), size, wide.data(), length);
    return wide;
}

} // namespace

std::optional<std::wstring> ToUtf16(std::string_view utf8)
{
    return Widened(utf8, MB_ERR_INVALID_CHARS);
}

std::wstring ToUtf16Shown(std::string_view utf8)
{
    return Widened(utf8, 0).value_or(std::wstring());
}

std::string ToUtf8(std::wstring_view utf16)
{
    // Too long a text comes back empty, just as an empty one does; callers cannot tell them apart.
    if (utf16.empty() || utf16.size() > INT_MAX)
        return {};
    const int size = static_cast<int>(utf16.size());
    const int length = ::WideCharToMultiByte(CP_UTF8, 0, utf16.data(), size, nullptr, 0, nullptr, nullptr);
    if (length <= 0)
        return {};
    std::string narrow(static_cast<std::size_t>(length), '\0');
    ::WideCharToMultiByte(CP_UTF8, 0, utf16.data(), size, narrow.data(), length, nullptr, nullptr);
    return narrow;
}

} // namespace ordavia
