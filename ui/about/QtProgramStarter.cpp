#include "QtProgramStarter.h"

#include <QFileInfo>
#include <QString>

#ifndef _WIN32
#include <QProcess>
#endif

namespace ordavia::about {

bool QtProgramStarter::FileExists(const std::string& path)
{
    if (path.empty())
        return false;
    return QFileInfo(QString::fromStdString(path)).isFile();
}

// Windows starts it in ui/about/QtProgramStarterWindows.cpp.
#ifndef _WIN32
bool QtProgramStarter::Start(const std::string& path)
{
    // What a value that is not a string leaves: nothing to start.
    if (path.empty())
        return false;
    // The whole path is the program; it runs on its own after we return.
    return QProcess::startDetached(QString::fromStdString(path), {});
}
#endif

} // namespace ordavia::about
