#include "SystemRegistry.h"

#include "RegistryCalls.h"

namespace ordavia::about {

std::int32_t SystemRegistry::OpenKey(RegKey root, const std::string& subKey, std::uint32_t access, RegKey& key)
{
    return OpenRegistryKey(root, subKey, access, key);
}

std::int32_t SystemRegistry::QueryValue(RegKey key, const std::string& valueName, std::uint32_t& type, char* data,
                                        std::uint32_t& size)
{
    return QueryRegistryValue(key, valueName, type, data, size);
}

std::int32_t SystemRegistry::CloseKey(RegKey key)
{
    return CloseRegistryKey(key);
}

} // namespace ordavia::about
