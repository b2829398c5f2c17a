#pragma once

#include <cstdint>
#include <string>

namespace ordavia {

// The system's registry through its ANSI calls, for the About dialog: names
// and data are in the system code page, and each call answers 0 or the
// system's own error code. A key is the handle as the system hands it out.
// Where there is no registry (POSIX) no key opens (2, not found) and every
// handle is a stranger (6, invalid handle).
using RegistryKey = std::uintptr_t;

// Opens subKey under root with the access mask; key is set only on success.
std::int32_t OpenRegistryKey(RegistryKey root, const std::string& subKey, std::uint32_t access, RegistryKey& key);

// Copies the value's data into data, of which size says how many bytes may
// be written, and sets type; size then holds the bytes written, or the
// bytes needed where the answer is 234 (more data).
std::int32_t QueryRegistryValue(RegistryKey key, const std::string& valueName, std::uint32_t& type, char* data,
                                std::uint32_t& size);

std::int32_t CloseRegistryKey(RegistryKey key);

} // namespace ordavia
