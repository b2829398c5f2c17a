#include "SampleFolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace ordavia::ui {

QString SampleFolder()
{
    // Relative to the program, so an installed tree can be moved as a whole.
    const QString installed =
        QDir(QCoreApplication::applicationDirPath()).absoluteFilePath(QStringLiteral(ORDAVIA_SAMPLES_FROM_BIN));
    if (QFileInfo(installed).isDir())
        return QDir::cleanPath(installed);
    // A path from the build machine: on Windows it lacks the drive, which
    // the file dialog does not supply.
    const QFileInfo source(QStringLiteral(ORDAVIA_SOURCE_DATA_DIR));
    if (source.isDir())
        return source.absoluteFilePath();
    return {};
}

} // namespace ordavia::ui
