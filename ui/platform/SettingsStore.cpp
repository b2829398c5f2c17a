#include "SettingsStore.h"

#include "ApplicationTitle.h"
#include "QtText.h"

#include <QSettings>
#include <QString>

namespace ordavia::ui {

namespace {

} // namespace

bool SettingsStore::SaveSetting(std::string_view application, std::string_view section, std::string_view key,
                                std::string_view value)
{
    QSettings settings(FromUtf8(ApplicationTitle), FromUtf8(application));
    settings.beginGroup(FromUtf8(section));
    settings.setValue(FromUtf8(key), FromUtf8(value));
    settings.endGroup();
    settings.sync();
    return settings.status() == QSettings::NoError;
}

} // namespace ordavia::ui
