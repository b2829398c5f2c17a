// The system's ANSI registry calls, whose names and data are in the system
// code page, as the About dialog reads them.

#include "RegistryCalls.h"

#include <windows.h>

namespace ordavia {

namespace {

HKEY Handle(RegistryKey key)
{
    return reinterpret_cast<HKEY>(key);
}

} // namespace

std::int32_t OpenRegistryKey(RegistryKey root, const std::string& subKey, std::uint32_t access, RegistryKey& key)
{
    HKEY opened = nullptr;
    const LONG result = ::RegOpenKeyExA(Handle(root), subKey.c_str(), 0, static_cast<REGSAM>(access), &opened);
    if (result == ERROR_SUCCESS)
        key = reinterpret_cast<RegistryKey>(opened);
    return static_cast<std::int32_t>(result);
}

std::int32_t QueryRegistryValue(RegistryKey key, const std::string& valueName, std::uint32_t& type, char* data,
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

std::int32_t CloseRegistryKey(RegistryKey key)
{
    return static_cast<std::int32_t>(::RegCloseKey(Handle(key)));
}

} // namespace ordavia
