#pragma once

#include <string_view>

namespace ordavia::ui {

// The per-user settings store. Values are texts, kept by application,
// section and key.
class SettingsStore {
public:
    // False when the value could not be written.
    bool SaveSetting(std::string_view application, std::string_view section, std::string_view key,
                     std::string_view value);
};

} // namespace ordavia::ui
