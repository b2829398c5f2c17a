// The registry calls of the About dialog on Windows: the system's own ANSI
// ones, whose names and data are in the system code page.

#include "SystemRegistry.h"

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

namespace ordavia::about {

namespace {

HKEY Handle(RegKey key)
{
    return reinterpret_cast<HKEY>(key);
}

} // namespace

std::int32_t SystemRegistry::OpenKey(RegKey root, const std::string& subKey, std::uint32_t access, RegKey& key)
{
    HKEY opened = nullptr;
    const LONG result = ::RegOpenKeyExA(Handle(root), subKey.c_str(), 0, static_cast<REGSAM>(access), &opened);
    if (result == ERROR_SUCCESS)
        key = reinterpret_cast<RegKey>(opened);
    return static_cast<std::int32_t>(result);
}

std::int32_t SystemRegistry::QueryValue(RegKey key, const std::string& valueName, std::uint32_t& type, char* data,
                                        std::uint32_t& size)
{
    DWORD valueType = 0;
    DWORD bytes = size;
    const LONG result =
        ::RegQueryValueExA(Handle(key), valueName.c_str(), nullptr, &valueType, reinterpret_cast<BYTE*>(data), &bytes);
    type = valueType;
    size = bytes;
    return static_cast<std::int32_t>(result);
}

std::int32_t SystemRegistry::CloseKey(RegKey key)
{
    return static_cast<std::int32_t>(::RegCloseKey(Handle(key)));
}

} // namespace ordavia::about
