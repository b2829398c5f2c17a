#include "SystemRegistry.h"

#include "RegistryCalls.h"

namespace ordavia::about {

std::int32_t SystemRegistry::OpenKey(RegistryKey root, const std::string& subKey, std::uint32_t access,
                                     RegistryKey& key)
{
    return OpenRegistryKey(root, subKey, access, key);
}

std::int32_t SystemRegistry::QueryValue(RegistryKey key, const std::string& valueName, std::uint32_t& type, char* data,
                                        std::uint32_t& size)
{
    return QueryRegistryValue(key, valueName, type, data, size);
}

std::int32_t SystemRegistry::CloseKey(RegistryKey key)
{
    return CloseRegistryKey(key);
}

} // namespace ordavia::about
