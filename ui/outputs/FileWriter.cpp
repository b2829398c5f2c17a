#include "FileWriter.h"

#include <QFileInfo>

#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

namespace ordavia::ui {

namespace {

WriteFailure Refused(int error)
{
    return error == EROFS ? WriteFailure::ReadOnlyPlace : WriteFailure::NoPermission;
}

// The toolkit only says that the file could not be opened; the file system
// says why.
WriteFailure WhyNotCreated(const QString& path)
{
    QFileInfo info(path);
    // The bytes go through a symbolic link to its target.
    if (info.isSymLink())
        info = QFileInfo(info.symLinkTarget());
    const QByteArray file = QFile::encodeName(info.absoluteFilePath());
    const QByteArray folder = QFile::encodeName(info.absolutePath());

    struct stat status {};
    if (::stat(file.constData(), &status) == 0 && S_ISDIR(status.st_mode))
        return WriteFailure::IsFolder;
    if (::stat(folder.constData(), &status) != 0)
        return errno == EACCES ? WriteFailure::NoPermission : WriteFailure::MissingFolder;
    if (!S_ISDIR(status.st_mode))
        return WriteFailure::MissingFolder;
    // The temporary file is made in the folder, and the old file is replaced.
    if (::access(folder.constData(), W_OK | X_OK) != 0)
        return Refused(errno);
    if (::access(file.constData(), F_OK) == 0 && ::access(file.constData(), W_OK) != 0)
        return Refused(errno);
    return WriteFailure::Other;
}

WriteResult WriteFailed(const QSaveFile& file)
{
    return {file.error() == QFileDevice::ResourceError ? WriteFailure::DiskFull : WriteFailure::Other,
            file.errorString()};
}

} // namespace

std::unique_ptr<QSaveFile> SaveFileWriter::MakeFile(const QString& path)
{
    return std::make_unique<QSaveFile>(path);
}

WriteResult SaveFileWriter::Replace(const QString& path, const QByteArray& bytes)
{
    std::unique_ptr<QSaveFile> file = MakeFile(path);
    // Unbuffered: a buffered write that fails only when the commit flushes
    // it goes unnoticed by the commit, which then puts an empty file in place.
    if (!file->open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return {WhyNotCreated(path), file->errorString()};

    // A full disk first shows as a short write; only the next one fails.
    qint64 written = 0;
    while (written < bytes.size()) {
        const qint64 now = file->write(bytes.constData() + written, bytes.size() - written);
        if (now <= 0) {
            const WriteResult failed = WriteFailed(*file);
            file->cancelWriting(); // the temporary file goes with the object
            return failed;
        }
        written += now;
    }
    if (!file->commit())
        return WriteFailed(*file);
    return {};
}

} // namespace ordavia::ui
