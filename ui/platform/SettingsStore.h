#pragma once

#include <QString>

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace ordavia::ui {

// The per-user settings store. Values are texts, kept by application,
// section and key where a program of the system keeps its user's settings.
//
// On Windows that is the user's part of the registry, in the toolkit's own
// layout (HKEY_CURRENT_USER\Software\ordavia\<application>\<section>), where
// no other user's program can reach; there is always a place to keep them.
//
// Elsewhere it is an INI file of the user's configuration folder, which the
// store opens itself, without waiting and only as a regular file (a named
// pipe would stop the program waiting for a writer), and reads only up to a
// size no settings file of this program reaches; the toolkit reads and
// writes a private copy of those bytes, never a name another program could
// change, and the result is put in place by the platform's atomic writer. A
// file that is not a regular file, is too large or cannot be read back is
// left alone. A write stores every value or none; where no home folder can
// be found, nothing is stored at all.
class SettingsStore {
public:
    // Far more than the few lines this program writes (the file's limit).
    static constexpr long long MaxFileBytes = 1 << 20;

    using Setting = std::pair<std::string_view, std::string>; // key, value

    // Empty when every value was stored; otherwise why none was, naming the
    // file, in the player's words.
    std::string SaveSettings(std::string_view application, std::string_view section,
                             const std::vector<Setting>& settings);

    // The values of a section as stored, by key; none where nothing can be
    // read (no settings yet, no home folder, a file the store leaves alone).
    std::map<std::string, std::string> LoadSettings(std::string_view application, std::string_view section);

    // Where the application's settings are kept: the file, or on Windows
    // the registry key (as reg.exe names it; QSettings takes either). No
    // file where no home folder can be found.
    static std::optional<QString> FileName(std::string_view application);

#ifndef _WIN32
    // The folder of the user's settings, the toolkit's own included; none
    // where no home folder can be found, as the toolkit would then keep its
    // settings at the root of the file system.
    static std::optional<QString> SettingsFolder();

    // The bytes of a settings file, read as the store reads its own (empty
    // where there is none yet); nothing where the store would leave it
    // alone.
    static std::optional<std::string> ReadFile(const QString& path);
#endif

    // Where there is no home folder, the toolkit's own settings (those of
    // its file dialog) go nowhere either. Before a toolkit part that keeps
    // settings is made. Windows keeps them in the registry, home or none.
    static void KeepNoToolkitSettingsWithoutHome();
};

} // namespace ordavia::ui
