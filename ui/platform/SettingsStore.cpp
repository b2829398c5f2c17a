#include "SettingsStore.h"

#include "ApplicationTitle.h"
#include "FileReplacer.h"
#include "Filled.h"
#include "HeldFiles.h"
#include "QtText.h"
#include "ReplaceTexts.h"
#include "SystemErrors.h"

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <array>

namespace ordavia::ui {

namespace {

constexpr std::string_view NoHome = "ホームフォルダが分からないため（環境変数 HOME "
                                    "がないか、絶対パスではありません）、設定は保存しません。";

// %1 the settings file, %2 what it is.
constexpr std::string_view NotRegular =
    "設定ファイル「%1」が通常のファイルではありません（%2）。このファイルには読み書きしません。";
// %1 the settings file, %2 why.
constexpr std::string_view Unreadable =
    "設定ファイル「%1」を読めませんでした（%2）。このファイルはそのままにしてあります。";
// %1 the settings file, %2 its length, %3 the most read.
constexpr std::string_view TooLarge =
    "設定ファイル「%1」が大きすぎます（%2バイト。%3バイトまでしか読みません）。このファイルには読み書きしません。";
// %1 the settings file.
constexpr std::string_view Grew =
    "設定ファイル「%1」が読んでいる間に大きくなりました。このファイルには読み書きしません。";
// %1 the settings file, %2 the cause, a sentence.
constexpr std::string_view Unwritable = "設定ファイル「%1」に書き込めませんでした。%2";
// %1 a phrase, as a sentence of its own.
constexpr std::string_view Sentence = "%1。";

std::string NotRegularMessage(const QString& path, FileKind kind)
{
    return Filled(NotRegular, {path.toStdString(), FileKindPhrase(kind)});
}

std::string UnreadableMessage(const QString& path, std::string_view cause)
{
    return Filled(Unreadable, {path.toStdString(), cause});
}

std::string UnwritableMessage(const QString& path, std::string_view cause)
{
    return Filled(Unwritable, {path.toStdString(), cause});
}

// A write of the store's own copy that failed, of which the toolkit tells
// nothing more.
std::string CopyNotWritten(const QString& path)
{
    return UnwritableMessage(path, ReplaceCause({ReplaceFailure::Other, InputOutputError()}));
}

// The bytes of the settings file as they are (none when there is no file
// yet), or why the store must leave it alone: anything but a regular file
// of sane size, or one that cannot be read. Opened without waiting, and
// only as a regular file, by the platform's opener.
struct SettingsBytes {
    std::string bytes;
    std::string problem;
};

SettingsBytes ReadSettingsFile(const QString& path)
{
    const std::string name = QFile::encodeName(path).toStdString();
    HeldFiles files;
    const OpenResult opened = files.Open(name);
    if (!opened) {
        switch (opened.error.failure) {
        case OpenFailure::NotFound: return {};
        case OpenFailure::NotRegularFile: return {{}, NotRegularMessage(path, FileKindAt(name))};
        case OpenFailure::AccessDenied:
        case OpenFailure::Other: break;
        }
        return {{}, UnreadableMessage(path, opened.error.detail)};
    }
    const std::uint64_t length = opened.file->Length();
    if (length > SettingsStore::MaxFileBytes)
        return {{},
                Filled(TooLarge,
                       {path.toStdString(), std::to_string(length), std::to_string(SettingsStore::MaxFileBytes)})};
    SettingsBytes read;
    std::array<char, 4096> buffer{};
    for (;;) {
        const std::ptrdiff_t got = opened.file->Read(buffer.data(), buffer.size());
        if (got < 0)
            return {{}, UnreadableMessage(path, ErrorPhrase(LastErrorNumber()))};
        if (got == 0)
            return read;
        read.bytes.append(buffer.data(), static_cast<std::size_t>(got));
        if (read.bytes.size() > static_cast<std::size_t>(SettingsStore::MaxFileBytes))
            return {{}, Filled(Grew, {path.toStdString()})};
    }
}

// The bytes read, written whole to the store's private copy, which the
// toolkit reads and writes in place of the file.
bool WriteCopy(const QString& copy, const std::string& bytes)
{
    QFile out(copy);
    const auto size = static_cast<qint64>(bytes.size());
    return out.open(QIODevice::WriteOnly) && out.write(bytes.data(), size) == size;
}

std::string StatusPhrase(QSettings::Status status)
{
    return status == QSettings::FormatError ? "形式が正しくありません" : "権限がないか、場所がありません";
}

} // namespace

std::optional<QString> SettingsStore::SettingsFolder()
{
    // The toolkit takes XDG_CONFIG_HOME where it is given (but in its test
    // mode), else HOME's ".config": with HOME unset, "/.config".
    const bool folderGiven =
        !QStandardPaths::isTestModeEnabled() && QDir::isAbsolutePath(qEnvironmentVariable("XDG_CONFIG_HOME"));
    if (!folderGiven && !QDir::isAbsolutePath(qEnvironmentVariable("HOME")))
        return std::nullopt;
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    if (!QDir::isAbsolutePath(folder))
        return std::nullopt;
    return folder;
}

std::optional<std::string> SettingsStore::ReadFile(const QString& path)
{
    SettingsBytes read = ReadSettingsFile(path);
    if (!read.problem.empty())
        return std::nullopt;
    return std::move(read.bytes);
}

std::optional<QString> SettingsStore::FileName(std::string_view application)
{
    // Where QSettings keeps an organisation's application on this system.
    const std::optional<QString> folder = SettingsFolder();
    if (!folder)
        return std::nullopt;
    return QDir(*folder).filePath(FromUtf8(ApplicationTitle) + "/" + FromUtf8(application) + ".conf");
}

void SettingsStore::KeepNoToolkitSettingsWithoutHome()
{
    if (SettingsFolder())
        return;
    // /dev/null is no folder, so nothing can be made under it, by root
    // neither: the toolkit reads nothing there and writes nothing.
    for (const QSettings::Format format : {QSettings::NativeFormat, QSettings::IniFormat})
        QSettings::setPath(format, QSettings::UserScope, QStringLiteral("/dev/null"));
}

std::map<std::string, std::string> SettingsStore::LoadSettings(std::string_view application, std::string_view section)
{
    std::map<std::string, std::string> values;
    const std::optional<QString> file = FileName(application);
    if (!file)
        return values;
    const SettingsBytes current = ReadSettingsFile(*file);
    QTemporaryDir work;
    if (!current.problem.empty() || current.bytes.empty() || !work.isValid())
        return values;
    // Read from a copy of the bytes read, as they are written.
    const QString copy = work.filePath(QStringLiteral("settings.conf"));
    if (!WriteCopy(copy, current.bytes))
        return values;
    QSettings store(copy, QSettings::IniFormat);
    store.beginGroup(FromUtf8(section));
    for (const QString& key : store.childKeys())
        values[key.toStdString()] = store.value(key).toString().toStdString();
    return values;
}

std::string SettingsStore::SaveSettings(std::string_view application, std::string_view section,
                                        const std::vector<Setting>& settings)
{
    const std::optional<QString> file = FileName(application);
    if (!file)
        return std::string(NoHome);
    const SettingsBytes current = ReadSettingsFile(*file);
    if (!current.problem.empty())
        return current.problem;

    // The toolkit's INI format, over a copy in a folder of this program's
    // own: the toolkit opens nothing that another program could swap.
    QTemporaryDir work;
    if (!work.isValid())
        return CopyNotWritten(*file);
    const QString copy = work.filePath(QStringLiteral("settings.conf"));
    if (!WriteCopy(copy, current.bytes))
        return CopyNotWritten(*file);
    {
        // This file alone: the organisation-wide and system files are not
        // read.
        QSettings store(copy, QSettings::IniFormat);
        // Every section read now, so that an unreadable file shows before
        // anything is written over it.
        store.allKeys();
        if (store.status() != QSettings::NoError)
            return UnreadableMessage(*file, StatusPhrase(store.status()));
        store.beginGroup(FromUtf8(section));
        for (const auto& [key, value] : settings)
            store.setValue(FromUtf8(key), FromUtf8(value));
        store.endGroup();
        store.sync();
        if (store.status() != QSettings::NoError)
            return UnwritableMessage(*file, Filled(Sentence, {StatusPhrase(store.status())}));
    }
    QFile written(copy);
    if (!written.open(QIODevice::ReadOnly))
        return CopyNotWritten(*file);
    const QByteArray bytes = written.readAll();

    QDir().mkpath(QFileInfo(*file).absolutePath());
    HeldFiles none;
    FileReplacer writer;
    const ReplaceResult replaced =
        writer.Replace(QFile::encodeName(*file).toStdString(), std::string_view(bytes.constData(), bytes.size()), none);
    if (replaced)
        return {};
    if (replaced.failure == ReplaceFailure::NotRegularFile || replaced.failure == ReplaceFailure::IsFolder)
        return NotRegularMessage(*file, replaced.fileKind);
    return UnwritableMessage(*file, ReplaceCause(replaced));
}

} // namespace ordavia::ui
