#pragma once

#include "RegistryInterface.h"

namespace ordavia::about {

// The system's registry (platform/RegistryCalls.h). Where there is none, no
// key opens and the system-information tool is never found.
class SystemRegistry : public RegistryInterface {
public:
    std::int32_t OpenKey(RegistryKey root, const std::string& subKey, std::uint32_t access, RegistryKey& key) override;
    std::int32_t QueryValue(RegistryKey key, const std::string& valueName, std::uint32_t& type, char* data,
                            std::uint32_t& size) override;
    std::int32_t CloseKey(RegistryKey key) override;
};

} // namespace ordavia::about
