#pragma once

#include <QByteArray>
#include <QSaveFile>
#include <QString>

#include <memory>

namespace ordavia::ui {

// Why a file could not be put in place.
enum class WriteFailure {
    None,
    NoPermission,  // no right to write the file or into its folder
    ReadOnlyPlace, // the folder lies on a read-only file system
    MissingFolder, // the folder does not exist
    IsFolder,      // the name is taken by a folder
    DiskFull,
    Other,
};

struct WriteResult {
    WriteFailure failure = WriteFailure::None;
    QString detail; // the system's own wording, for Other

    explicit operator bool() const { return failure == WriteFailure::None; }
};

// Puts a whole file in place in one step: afterwards the file holds either
// all of the new bytes or, after a failure, exactly what it held before, and
// nothing else is left in its folder.
class FileWriter {
public:
    virtual ~FileWriter() = default;

    virtual WriteResult Replace(const QString& path, const QByteArray& bytes) = 0;
};

// Writes a temporary file beside the target and renames it over the target
// only once every byte is on disk.
class SaveFileWriter : public FileWriter {
public:
    WriteResult Replace(const QString& path, const QByteArray& bytes) override;

protected:
    // The file that the bytes go through; a test hands in one that fails.
    virtual std::unique_ptr<QSaveFile> MakeFile(const QString& path);
};

} // namespace ordavia::ui
