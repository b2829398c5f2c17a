#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace ordavia {

// A file opened for reading and held by the program until this object is
// destroyed; while it is held, the program never writes over it.
class InputFile {
public:
    virtual ~InputFile() = default;

    // Bytes read into buffer; 0 at the end of the file; -1 on a read error.
    virtual std::ptrdiff_t Read(char* buffer, std::size_t size) = 0;

    // The file's length in bytes, as the file system states it.
    virtual std::uint64_t Length() const = 0;
};

enum class OpenFailure {
    NotFound,       // no such file
    AccessDenied,   // no right to read it
    NotRegularFile, // a folder, a named pipe, a device...
    Other,
};

struct OpenError {
    OpenFailure failure = OpenFailure::Other;
    std::string detail; // the system's own wording, may be empty
};

// The held file, or why there is none.
struct OpenResult {
    std::unique_ptr<InputFile> file;
    OpenError error; // when there is no file

    explicit operator bool() const { return file != nullptr; }
};

// Opening question files. Opening never blocks, whatever the path names.
class InputFilesInterface {
public:
    virtual ~InputFilesInterface() = default;

    virtual OpenResult Open(const std::string& path) = 0;

    // The name of the file without its folder.
    virtual std::string BareName(const std::string& path) const = 0;

    // The path as the system writes it for a person to read, for the
    // messages that name the file.
    virtual std::string ShownPath(const std::string& path) const = 0;
};

} // namespace ordavia
