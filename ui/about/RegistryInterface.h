#pragma once

#include "RegistryCalls.h"

#include <cstdint>
#include <string>

namespace ordavia::about {

// The system's own number for this root. Its headers make it a sign-extended
// 32-bit value, so a 64-bit handle has the top bits set too.
inline constexpr RegistryKey HKeyLocalMachine =
    static_cast<RegistryKey>(static_cast<std::intptr_t>(std::int32_t{-2147483646})); // 0x80000002

// Results and value types, numbered as the system numbers them.
inline constexpr std::int32_t RegSuccess = 0;
inline constexpr std::int32_t RegFileNotFound = 2;
inline constexpr std::int32_t RegInvalidHandle = 6;
inline constexpr std::int32_t RegMoreData = 234;
inline constexpr std::uint32_t RegSz = 1;

// The three registry calls the About dialog makes, shaped after the system's
// ANSI ones: names and data are in the system code page, and every call
// answers RegSuccess or the system's error code.
class RegistryInterface {
public:
    virtual ~RegistryInterface() = default;

    // Opens subKey under root with the given access mask; key is set only on
    // success.
    virtual std::int32_t OpenKey(RegistryKey root, const std::string& subKey, std::uint32_t access,
                                 RegistryKey& key) = 0;

    // Copies the value's data into data, of which size states how many bytes
    // may be written, and sets type. On return size holds the bytes written,
    // or with RegMoreData the bytes needed.
    virtual std::int32_t QueryValue(RegistryKey key, const std::string& valueName, std::uint32_t& type, char* data,
                                    std::uint32_t& size) = 0;

    virtual std::int32_t CloseKey(RegistryKey key) = 0;
};

} // namespace ordavia::about
