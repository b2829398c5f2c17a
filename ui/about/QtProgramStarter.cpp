#include "QtProgramStarter.h"

#include <QFileInfo>
#include <QProcess>
#include <QString>

namespace ordavia::about {

bool QtProgramStarter::FileExists(const std::string& path)
{
    if (path.empty())
        return false;
    return QFileInfo(QString::fromStdString(path)).isFile();
}

bool QtProgramStarter::Start(const std::string& path)
{
    // What a value that is not a string leaves: nothing to start.
    if (path.empty())
        return false;
    // The whole path is the program; it runs on its own after we return.
    return QProcess::startDetached(QString::fromStdString(path), {});
}

} // namespace ordavia::about
