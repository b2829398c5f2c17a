#include "SettingsStore.h"

#include "ApplicationTitle.h"
#include "QtText.h"
#include "SystemErrors.h"

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QStandardPaths>

#include <cerrno>
#include <optional>
#include <sys/stat.h>

namespace ordavia::ui {

namespace {

std::string Quoted(const QString& path)
{
    return "設定ファイル「" + path.toStdString() + "」";
}

// Why the store must not touch `path`, if it must not: anything but a
// regular file of sane size. A name that cannot be looked at is left to
// the toolkit, which fails on it without waiting.
std::optional<std::string> Unsafe(const QString& path)
{
    struct stat status {};
    if (::stat(QFile::encodeName(path).constData(), &status) != 0)
        return std::nullopt;
    if (!S_ISREG(status.st_mode))
        return Quoted(path) + "が通常のファイルではありません（" + FileKindPhrase(KindOf(status.st_mode)) +
               "）。このファイルには読み書きしません。";
    if (status.st_size > SettingsStore::MaxFileBytes)
        return Quoted(path) + "が大きすぎます（" + std::to_string(status.st_size) + "バイト。" +
               std::to_string(SettingsStore::MaxFileBytes) +
               "バイトまでしか読みません）。このファイルには読み書きしません。";
    return std::nullopt;
}

std::string StatusPhrase(QSettings::Status status)
{
    return status == QSettings::FormatError ? "形式が正しくありません" : "権限がないか、場所がありません";
}

} // namespace

QString SettingsStore::FileName(std::string_view application)
{
    // Where QSettings keeps an organisation's application on this system;
    // named here, so that no QSettings reads anything before the checks.
    return QDir(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation))
        .filePath(FromUtf8(ApplicationTitle) + "/" + FromUtf8(application) + ".conf");
}

std::string SettingsStore::SaveSettings(std::string_view application, std::string_view section,
                                        const std::vector<Setting>& settings)
{
    const QString file = FileName(application);
    // The toolkit also reads and writes a lock file beside it.
    for (const QString& path : {file, file + ".lock"})
        if (const auto unsafe = Unsafe(path))
            return *unsafe;

    // This file alone: the organisation-wide and system files are not read.
    QSettings store(file, QSettings::IniFormat);
    // Every section read now, so that an unreadable file shows before
    // anything is written over it.
    store.allKeys();
    if (store.status() != QSettings::NoError)
        return Quoted(file) + "を読めませんでした（" + StatusPhrase(store.status()) +
               "）。このファイルはそのままにしてあります。";

    store.beginGroup(FromUtf8(section));
    for (const auto& [key, value] : settings)
        store.setValue(FromUtf8(key), FromUtf8(value));
    store.endGroup();
    store.sync();
    if (store.status() != QSettings::NoError)
        return Quoted(file) + "に書き込めませんでした（" + StatusPhrase(store.status()) + "）。";
    return {};
}

} // namespace ordavia::ui
