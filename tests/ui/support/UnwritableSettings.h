#pragma once

// Where the settings store writes, made unwritable for as long as this lives,
// in each system's own way; the store's next write fails. Inside the tests'
// own settings place (UiTestSupport.h).

#include "UiTestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>

#ifdef _WIN32
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>
#endif

namespace ordavia::uitest {

#ifdef _WIN32

// The section's key, made with an access list that grants nobody anything:
// the store cannot open it to write. Its owner may still change the list,
// which is how it is taken away again.
class UnwritableSettings {
public:
    UnwritableSettings()
    {
        HKEY section = nullptr;
        if (::RegCreateKeyExW(HKEY_CURRENT_USER, Key().c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &section,
                              nullptr) != ERROR_SUCCESS)
            return;
        ACL empty{};
        SECURITY_DESCRIPTOR refusing{};
        made_ = ::InitializeAcl(&empty, sizeof empty, ACL_REVISION) &&
                ::InitializeSecurityDescriptor(&refusing, SECURITY_DESCRIPTOR_REVISION) &&
                ::SetSecurityDescriptorDacl(&refusing, TRUE, &empty, FALSE) &&
                ::RegSetKeySecurity(section, DACL_SECURITY_INFORMATION, &refusing) == ERROR_SUCCESS;
        ::RegCloseKey(section);
    }

    ~UnwritableSettings()
    {
        HKEY section = nullptr;
        if (::RegOpenKeyExW(HKEY_CURRENT_USER, Key().c_str(), 0, WRITE_DAC, &section) == ERROR_SUCCESS) {
            SECURITY_DESCRIPTOR open{};
            // No access list at all: everyone may.
            if (::InitializeSecurityDescriptor(&open, SECURITY_DESCRIPTOR_REVISION) &&
                ::SetSecurityDescriptorDacl(&open, TRUE, nullptr, FALSE))
                ::RegSetKeySecurity(section, DACL_SECURITY_INFORMATION, &open);
            ::RegCloseKey(section);
        }
        RemoveSettings();
    }

    UnwritableSettings(const UnwritableSettings&) = delete;
    UnwritableSettings& operator=(const UnwritableSettings&) = delete;

    bool Made() const { return made_; }

    // What a message names for the place that could not be written.
    static QString Place() { return SettingsFile(); }

private:
    static std::wstring Key()
    {
        const QString full = SettingsFile() + QStringLiteral("\\Settings");
        return full.mid(full.indexOf(QLatin1Char('\\')) + 1).toStdWString(); // under HKEY_CURRENT_USER
    }

    bool made_ = false;
};

#else

// A file where the settings folder belongs: nothing can be written under
// it, not even by root.
class UnwritableSettings {
public:
    UnwritableSettings()
    {
        QDir().mkpath(QFileInfo(Folder()).absolutePath());
        QFile blocker(Folder());
        made_ = blocker.open(QIODevice::WriteOnly);
    }

    ~UnwritableSettings() { QFile::remove(Folder()); }

    UnwritableSettings(const UnwritableSettings&) = delete;
    UnwritableSettings& operator=(const UnwritableSettings&) = delete;

    bool Made() const { return made_; }

    // What a message names for the place that could not be written.
    static QString Place() { return Folder(); }

private:
    static QString Folder() { return QFileInfo(SettingsFile()).absolutePath(); }

    bool made_ = false;
};

#endif

} // namespace ordavia::uitest
