// Where there is no registry (ui/about/SystemRegistryWindows.cpp is the
// Windows one).

#include "SystemRegistry.h"

namespace ordavia::about {

std::int32_t SystemRegistry::OpenKey(RegKey, const std::string&, std::uint32_t, RegKey&)
{
    return RegFileNotFound;
}

// No key is ever open, so every handle is a stranger.
std::int32_t SystemRegistry::QueryValue(RegKey, const std::string&, std::uint32_t&, char*, std::uint32_t&)
{
    return RegInvalidHandle;
}

std::int32_t SystemRegistry::CloseKey(RegKey)
{
    return RegInvalidHandle;
}

} // namespace ordavia::about
