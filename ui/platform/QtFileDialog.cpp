#include "QtFileDialog.h"

#include "QtText.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QIdentityProxyModel>
#include <QLocale>
#include <QStandardPaths>

namespace ordavia::ui {

namespace {

QString ExistingFolderOrHome(const QString& folder)
{
    if (!folder.isEmpty() && QFileInfo(folder).isDir())
        return folder;
    return QDir::homePath();
}

// "txt" for a filter whose first pattern is "*.txt", so a name typed without
// an extension gets the one the filter shows.
QString DefaultSuffix(const QString& nameFilter)
{
    const qsizetype open = nameFilter.lastIndexOf(QLatin1Char('('));
    const QString patterns = nameFilter.mid(open + 1).chopped(1);
    const QString first = patterns.section(QLatin1Char(' '), 0, 0);
    if (first.startsWith(QLatin1String("*.")) && first.indexOf(QLatin1Char('*'), 2) < 0
        && first.indexOf(QLatin1Char('?')) < 0)
        return first.mid(2);
    return {};
}

// The dialog's own model writes sizes and dates the system's way, which
// need not be Japanese; these follow the program's locale.
class FileColumns : public QIdentityProxyModel {
public:
    using QIdentityProxyModel::QIdentityProxyModel;

    QVariant data(const QModelIndex& index, int role) const override
    {
        constexpr int SizeColumn = 1;
        constexpr int DateColumn = 3;
        auto* files = qobject_cast<QFileSystemModel*>(sourceModel());
        if (role != Qt::DisplayRole || files == nullptr || (index.column() != SizeColumn && index.column() != DateColumn))
            return QIdentityProxyModel::data(index, role);
        const QModelIndex source = mapToSource(index);
        if (index.column() == DateColumn)
            return QLocale().toString(files->lastModified(source), QLocale::ShortFormat);
        if (files->isDir(source))
            return QIdentityProxyModel::data(index, role);
        return QLocale().formattedDataSize(files->size(source));
    }
};

} // namespace

QStringList NameFilters(std::string_view filter)
{
    const QStringList parts = FromUtf8(filter).split(QLatin1Char('|'));
    QStringList filters;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        const QString label = parts[i].trimmed();
        QStringList patterns = parts[i + 1].split(QLatin1Char(';'), Qt::SkipEmptyParts);
        for (QString& pattern : patterns)
            pattern = pattern.trimmed();
        patterns.removeAll(QString());
        if (patterns.isEmpty())
            continue;
        const QString shown = QLatin1Char('(') + patterns.join(QLatin1Char(' ')) + QLatin1Char(')');
        const QString semicolons = QLatin1Char('(') + patterns.join(QLatin1Char(';')) + QLatin1Char(')');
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
    QFileDialog dialog(owner_);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setProxyModel(new FileColumns(&dialog));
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
        QString start = lastSaveFolder_;
        if (start.isEmpty())
            start = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
        dialog.setDirectory(ExistingFolderOrHome(start));
    } else {
        dialog.setAcceptMode(QFileDialog::AcceptOpen);
        dialog.setFileMode(QFileDialog::ExistingFile);
        dialog.setDirectory(OpenFolder());
    }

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
