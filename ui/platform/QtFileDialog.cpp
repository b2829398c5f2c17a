#include "QtFileDialog.h"

#include "FileReplacer.h"
#include "HeldFiles.h"
#include "QtText.h"
#include "SettingsStore.h"
#include "SystemErrors.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QGuiApplication>
#include <QHeaderView>
#include <QIdentityProxyModel>
#include <QLocale>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTreeView>

#include <optional>
#include <string>

namespace ordavia::ui {

namespace {

QString ExistingFolderOrHome(const QString& folder)
{
    // A remembered folder may have been removed or renamed since, so it is checked on each use.
    if (!folder.isEmpty() && QFileInfo(folder).isDir())
        return folder;
    return QDir::homePath();
}

// "txt" for a filter whose first pattern is "*.txt", so a name typed without
// an extension gets the one the filter shows.
QString DefaultSuffix(const QString& nameFilter)
{
    // NameFilters ends each filter with its patterns in brackets, so the last "(" starts them even
    // when the label has brackets of its own: "Text (old) (*.txt *.md)" leaves "*.txt *.md", and
    // the first of these gives "txt".
    const qsizetype open = nameFilter.lastIndexOf(QLatin1Char('('));
    const QString patterns = nameFilter.mid(open + 1).chopped(1);
    const QString first = patterns.section(QLatin1Char(' '), 0, 0);
    // The search for a second star starts after "*.", so "*.*" yields no suffix, and neither does
    // "*.tx?".
    if (first.startsWith(QLatin1String("*.")) && first.indexOf(QLatin1Char('*'), 2) < 0 &&
        first.indexOf(QLatin1Char('?')) < 0)
        return first.mid(2);
    return {};
}

// The dialog's own model writes sizes, types and dates the system's way and
// partly in English; these columns follow the program's Japanese.
class FileColumns : public QIdentityProxyModel {
public:
    using QIdentityProxyModel::QIdentityProxyModel;

    // The columns of the toolkit's file model.
    static constexpr int NameColumn = 0;
    static constexpr int SizeColumn = 1;
    static constexpr int TypeColumn = 2;
    static constexpr int DateColumn = 3;

    QVariant data(const QModelIndex& index, int role) const override
    {
        auto* files = qobject_cast<QFileSystemModel*>(sourceModel());
        if (files == nullptr || index.column() == NameColumn || role != Qt::DisplayRole)
            return QIdentityProxyModel::data(index, role);
        // The file model understands only its own indexes, so the proxy's index is mapped before
        // any size, type or date is asked for.
        const QModelIndex source = mapToSource(index);
        const QLocale locale;
        switch (index.column()) {
        case SizeColumn:
            if (files->isDir(source))
                return QString();
            // One decimal and steps of 1024: 1536 bytes show as 1.5 of the next unit.
            return locale.formattedDataSize(files->size(source), 1, QLocale::DataSizeTraditionalFormat);
        case TypeColumn:
            if (files->isDir(source))
                return FromUtf8(FileKindPhrase(FileKind::Folder));
            // Files keep the type text of the toolkit's model, through the call below the switch.
            break;
        case DateColumn: return locale.toString(files->lastModified(source), QLocale::ShortFormat);
        }
        return QIdentityProxyModel::data(index, role);
    }
};

// Room for every column's contents. The dialog brings back the columns of
// its last showing, so each one's sizing is set anew.
void MakeColumnsRoomy(QFileDialog& dialog)
{
    dialog.setViewMode(QFileDialog::Detail);
    const QSize roomy(720, 440);
    dialog.resize(roomy.expandedTo(dialog.sizeHint()));
    auto* view = dialog.findChild<QTreeView*>(QStringLiteral("treeView"));
    if (view == nullptr)
        return;
    QHeaderView* header = view->header();
    header->setStretchLastSection(false);
    header->setSectionResizeMode(FileColumns::NameColumn, QHeaderView::Stretch);
    for (int column : {FileColumns::SizeColumn, FileColumns::TypeColumn, FileColumns::DateColumn})
        header->setSectionResizeMode(column, QHeaderView::ResizeToContents);
}

#ifndef _WIN32
// The toolkit's file dialog keeps settings of its own in QtProject.conf of
// the user's settings folder (its last folder, its history, its side bar),
// which it opens as any file: a named pipe there would stop the program
// for good. For as long as a dialog lives, the toolkit reads and writes a
// private copy instead, made as the program's own settings are read (only
// from a regular file, without waiting, up to the store's size), and what
// it changed is put in place by the platform's writer when it goes. A file
// that cannot be read so is left alone, and the dialog starts afresh.
class DialogSettings {
public:
    DialogSettings()
    {
        SettingsStore::KeepNoToolkitSettingsWithoutHome();
        folder_ = SettingsStore::SettingsFolder();
        if (!folder_ || !copy_.isValid())
            return;
        std::optional<std::string> bytes = SettingsStore::ReadFile(*folder_ + QStringLiteral("/") + FileName);
        const bool read = bytes.has_value();
        original_ = std::move(bytes).value_or(std::string());
        // Only a copy that holds the whole file may later replace it.
        copied_ = read && WriteCopy(original_);
        for (const QSettings::Format format : {QSettings::NativeFormat, QSettings::IniFormat})
            QSettings::setPath(format, QSettings::UserScope, copy_.path());
    }

    ~DialogSettings()
    {
        if (!folder_ || !copy_.isValid())
            return;
        for (const QSettings::Format format : {QSettings::NativeFormat, QSettings::IniFormat})
            QSettings::setPath(format, QSettings::UserScope, *folder_);
        QFile written(copy_.filePath(FileName));
        if (!copied_ || !written.open(QIODevice::ReadOnly))
            return;
        const QByteArray bytes = written.read(SettingsStore::MaxFileBytes + 1);
        if (bytes.size() > SettingsStore::MaxFileBytes || bytes.toStdString() == original_)
            return;
        // The dialog's memory is not worth a box: a write refused leaves
        // the file as it was.
        HeldFiles none;
        FileReplacer writer;
        writer.Replace(Str(*folder_ + QStringLiteral("/") + FileName),
                       std::string_view(bytes.constData(), bytes.size()), none);
    }

    DialogSettings(const DialogSettings&) = delete;
    DialogSettings& operator=(const DialogSettings&) = delete;

private:
    static constexpr QLatin1StringView FileName{"QtProject.conf"};

    static std::string Str(const QString& path) { return QFile::encodeName(path).toStdString(); }

    bool WriteCopy(const std::string& bytes)
    {
        QFile copy(copy_.filePath(FileName));
        return copy.open(QIODevice::WriteOnly) &&
               copy.write(bytes.data(), static_cast<qint64>(bytes.size())) == static_cast<qint64>(bytes.size()) &&
               copy.flush();
    }

    std::optional<QString> folder_;
    QTemporaryDir copy_;
    std::string original_;
    bool copied_ = false; // the copy holds the whole of the file
};
#else
// Windows keeps the dialog's settings in the registry.
class DialogSettings {};
#endif

} // namespace

bool SystemFileDialog()
{
#ifdef _WIN32
    return QGuiApplication::platformName() == QLatin1String("windows");
#else
    return false;
#endif
}

QStringList NameFilters(std::string_view filter)
{
    const QStringList parts = FromUtf8(filter).split(QLatin1Char('|'));
    QStringList filters;
    // Parts are taken in pairs, so a label at the end without a pattern is dropped, and an empty
    // filter gives an empty list.
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        const QString label = parts[i].trimmed();
        QStringList patterns = parts[i + 1].split(QLatin1Char(';'), Qt::SkipEmptyParts);
        for (QString& pattern : patterns)
            pattern = pattern.trimmed();
        // Splitting skips only parts that are already empty; those made of blanks become empty by
        // trimming and go here.
        patterns.removeAll(QString());
        if (patterns.isEmpty())
            continue;
        const QString shown = QLatin1Char('(') + patterns.join(QLatin1Char(' ')) + QLatin1Char(')');
        const QString semicolons = QLatin1Char('(') + patterns.join(QLatin1Char(';')) + QLatin1Char(')');
        // "Text (*.txt;*.md)" with the patterns "*.txt;*.md" becomes "Text (*.txt *.md)", while a
        // bare "Text" gets the bracketed patterns added.
        if (label.endsWith(shown))
            filters.append(label);
        else if (label.endsWith(semicolons))
            filters.append(label.chopped(semicolons.size()) + shown);
        else
            filters.append(label.isEmpty() ? shown : label + QLatin1Char(' ') + shown);
    }
    return filters;
}

QtFileDialog::QtFileDialog(DialogProvider& provider, QString sampleFolder, QWidget* owner)
    : provider_(provider), sampleFolder_(std::move(sampleFolder)), owner_(owner)
{
}

QString QtFileDialog::OpenFolder() const
{
    return ExistingFolderOrHome(lastOpenFolder_.isEmpty() ? sampleFolder_ : lastOpenFolder_);
}

void QtFileDialog::ShowOpen()
{
    Show(false);
}

void QtFileDialog::ShowSave()
{
    Show(true);
}

void QtFileDialog::Show(bool save)
{
    // The dialog keeps settings of its own, for as long as it lives.
    [[maybe_unused]] const DialogSettings settings{};
    QFileDialog dialog(owner_);
    if (!SystemFileDialog()) {
        dialog.setOption(QFileDialog::DontUseNativeDialog);
        // First: it gives the view a new model and header.
        dialog.setProxyModel(new FileColumns(&dialog));
    }
    // Left empty, the toolkit's own title ("開く" or its save title) shows.
    if (!title.empty())
        dialog.setWindowTitle(FromUtf8(title));
    dialog.setAccessibleName(dialog.windowTitle());
    const QStringList filters = NameFilters(filter);
    if (!filters.isEmpty())
        dialog.setNameFilters(filters);
    if (save) {
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setFileMode(QFileDialog::AnyFile);
        // An existing file of the chosen name is replaced, as the save expects.
        dialog.setOption(QFileDialog::DontConfirmOverwrite);
        if (!filters.isEmpty())
            dialog.setDefaultSuffix(DefaultSuffix(filters.front()));
        const QFileInfo suggested(FromUtf8(suggestion));
        QString start =
            suggestion.empty() || suggested.path() == QLatin1String(".") ? lastSaveFolder_ : suggested.absolutePath();
        if (start.isEmpty())
            start = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
        dialog.setDirectory(ExistingFolderOrHome(start));
        if (!suggestion.empty())
            dialog.selectFile(suggested.fileName());
    } else {
        dialog.setAcceptMode(QFileDialog::AcceptOpen);
        dialog.setFileMode(QFileDialog::ExistingFile);
        dialog.setDirectory(OpenFolder());
    }

    if (!SystemFileDialog())
        MakeColumnsRoomy(dialog);
    fileName.clear();
    const bool accepted = provider_.Run(dialog) == QDialog::Accepted;
    const QStringList chosen = accepted ? dialog.selectedFiles() : QStringList();
    if (chosen.isEmpty() || chosen.front().isEmpty()) {
        if (throwOnCancel)
            throw DialogCancelled();
        return;
    }
    const QString path = QFileInfo(chosen.front()).absoluteFilePath();
    fileName = path.toStdString();
    (save ? lastSaveFolder_ : lastOpenFolder_) = QFileInfo(path).absolutePath();
}

} // namespace ordavia::ui
