#pragma once

// A tool of the machine's (xdotool, for one) run to its end.

#include <QProcess>
#include <QString>
#include <QStringList>

namespace ordavia::uitest {

// What the tool printed, or, where it failed, what it said of why.
struct Ran {
    bool ok = false;
    QString output;
};

inline Ran RunTool(const QString& program, const QStringList& arguments, int timeout = 60000)
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(timeout) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        return {false, QString::fromLocal8Bit(process.readAllStandardError())};
    return {true, QString::fromLocal8Bit(process.readAllStandardOutput()).trimmed()};
}

} // namespace ordavia::uitest
