// POSIX has no registry.

#include "RegistryCalls.h"

namespace ordavia {

namespace {

constexpr std::int32_t NotFound = 2;
constexpr std::int32_t InvalidHandle = 6;

} // namespace

std::int32_t OpenRegistryKey(RegistryKey, const std::string&, std::uint32_t, RegistryKey&)
{
    return NotFound;
}

// No key is ever open, so every handle is a stranger.
std::int32_t QueryRegistryValue(RegistryKey, const std::string&, std::uint32_t&, char*, std::uint32_t&)
{
    return InvalidHandle;
}

std::int32_t CloseRegistryKey(RegistryKey)
{
    return InvalidHandle;
}

} // namespace ordavia
