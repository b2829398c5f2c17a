#pragma once

// A test's own files, read and written whole.

#include <QByteArray>
#include <QFile>
#include <QString>

namespace ordavia::uitest {

// The file's bytes, or none where it cannot be read.
inline QByteArray ReadBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Makes the file hold `bytes` alone. A test cannot go on without the file it
// wrote for itself, so a write that fails stops the program.
inline void WriteBytes(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        qFatal("cannot write %s", qPrintable(path));
}

} // namespace ordavia::uitest
