#pragma once

// Windows only: a program's path beside the running test, by its path from
// the test's own folder, as the build lays them out.

#include <windows.h>

#include <string>

namespace ordavia::testing {

inline std::wstring Wide(const std::string& utf8)
{
    std::wstring wide(utf8.size(), L'\0');
    wide.resize(static_cast<std::size_t>(::MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()),
                                                               wide.data(), static_cast<int>(wide.size()))));
    return wide;
}

inline std::wstring PathBesideTest(const char* relative)
{
    std::wstring self(MAX_PATH * 4, L'\0');
    self.resize(::GetModuleFileNameW(nullptr, self.data(), static_cast<DWORD>(self.size())));
    std::wstring path = self.substr(0, self.find_last_of(L"\\/") + 1) + Wide(relative);
    for (wchar_t& c : path)
        if (c == L'/')
            c = L'\\';
    return path;
}

} // namespace ordavia::testing
