#pragma once

#include <memory>
#include <string>
#include <vector>

namespace ordavia {

// The names in a folder, in byte order, so that every run lists them
// alike; the error number of a listing that failed.
struct ListResult {
    std::vector<std::string> names;
    int errorNumber = 0;

    explicit operator bool() const { return errorNumber == 0; }
};

enum class RenameFailure {
    None,
    NameTaken, // something already has the new name
    Other,
};

struct RenameResult {
    RenameFailure failure = RenameFailure::None;
    int errorNumber = 0;

    explicit operator bool() const { return failure == RenameFailure::None; }
};

// A folder held open while its names are listed and changed, so that every
// change is made in the folder that was listed, wherever it is moved
// meanwhile. The names are the system's own: bytes on POSIX, UTF-8 from
// Windows' UTF-16.
class OpenFolder {
public:
    explicit OpenFolder(const std::string& path);
    ~OpenFolder();
    OpenFolder(const OpenFolder&) = delete;
    OpenFolder& operator=(const OpenFolder&) = delete;

    // Every name in it but "." and ".."; the open's own error when the
    // folder could not be opened.
    ListResult Names() const;

    // Whether anything has the name, a link that leads nowhere included.
    bool Has(const std::string& name) const;

    // `from` takes the name `to` only while nothing has it.
    RenameResult RenameWithoutReplacing(const std::string& from, const std::string& to);

    struct Handle; // the platform's own

private:
    std::unique_ptr<Handle> handle_;
};

// Whether every file name on this system is Unicode text, as Windows keeps
// them (UTF-16), so that no name can be another code page's bytes.
bool NamesAreUnicode();

} // namespace ordavia
