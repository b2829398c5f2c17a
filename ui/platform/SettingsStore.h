#pragma once

#include <QString>

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace ordavia::ui {

// The per-user settings store. Values are texts, kept by application,
// section and key, in an INI file of the user's configuration folder.
//
// The file is looked at before it is read: one that is not a regular file
// (a named pipe would stop the program waiting for a writer), or that is
// larger than any settings file of this program, is left alone, and so is
// one that cannot be read back. A write stores every value or none.
class SettingsStore {
public:
    // Far more than the few lines this program writes.
    static constexpr long long MaxFileBytes = 1 << 20;

    using Setting = std::pair<std::string_view, std::string>; // key, value

    // Empty when every value was stored; otherwise why none was, naming the
    // file, in the player's words.
    std::string SaveSettings(std::string_view application, std::string_view section,
                             const std::vector<Setting>& settings);

    // The file that holds the application's settings.
    static QString FileName(std::string_view application);
};

} // namespace ordavia::ui
