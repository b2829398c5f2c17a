// The settings store on Windows: the user's part of the registry, as a
// Windows program keeps its settings. No file is read or written, so none
// of the file guards of the other systems' store apply.

#include "SettingsStore.h"

#include "ApplicationTitle.h"
#include "Filled.h"
#include "QtText.h"

#include <QCoreApplication>
#include <QSettings>
#include <QStandardPaths>

namespace ordavia::ui {

namespace {

// The registry refuses a write only for want of rights, or of room for the
// key. %1 the key.
constexpr std::string_view Unwritable =
    "設定をレジストリの「%1」に書き込めませんでした（書き込む権限がないか、キーを作れません）。";

} // namespace

std::optional<QString> SettingsStore::FileName(std::string_view application)
{
    // The key QSettings(organisation, application) takes in the native
    // format. In the toolkit's test mode a key of this process's own, as
    // the toolkit keeps its own files apart in that mode: the tests running
    // side by side share one registry.
    QString key = QStringLiteral("HKEY_CURRENT_USER\\Software\\") + FromUtf8(ApplicationTitle);
    if (QStandardPaths::isTestModeEnabled())
        key += QStringLiteral("-test\\") + QString::number(QCoreApplication::applicationPid());
    return key + QStringLiteral("\\") + FromUtf8(application);
}

void SettingsStore::KeepNoToolkitSettingsWithoutHome() {}

std::map<std::string, std::string> SettingsStore::LoadSettings(std::string_view application, std::string_view section)
{
    std::map<std::string, std::string> values;
    QSettings store(*FileName(application), QSettings::NativeFormat);
    store.beginGroup(FromUtf8(section));
    for (const QString& key : store.childKeys())
        values[key.toStdString()] = store.value(key).toString().toStdString();
    return values;
}

std::string SettingsStore::SaveSettings(std::string_view application, std::string_view section,
                                        const std::vector<Setting>& settings)
{
    const QString key = *FileName(application);
    QSettings store(key, QSettings::NativeFormat);
    store.beginGroup(FromUtf8(section));
    // Each value is written as it is set; the first that fails stops the
    // rest.
    for (const auto& [name, value] : settings) {
        store.setValue(FromUtf8(name), FromUtf8(value));
        if (store.status() != QSettings::NoError)
            return Filled(Unwritable, {key.toStdString()});
    }
    store.endGroup();
    store.sync();
    if (store.status() != QSettings::NoError)
        return Filled(Unwritable, {key.toStdString()});
    return {};
}

} // namespace ordavia::ui
