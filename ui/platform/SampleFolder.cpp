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
    const QString source = QStringLiteral(ORDAVIA_SOURCE_DATA_DIR);
    if (QFileInfo(source).isDir())
        return source;
    return {};
}

} // namespace ordavia::ui
