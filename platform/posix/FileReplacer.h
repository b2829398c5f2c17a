#pragma once

#include "FileIdentity.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <sys/types.h>

namespace ordavia {

class PosixInputFiles;

// Why a file could not be put in place.
enum class ReplaceFailure {
    None,
    Held,           // a file this program holds open: the question file in play, the tool's source
    HeldElsewhere,  // a file another program holds locked, such as a second game's question file
    Unresolvable,   // a symbolic link that cannot be followed: too many links, or a loop
    Changed,        // the name came to mean another file while the bytes were written
    NotRegularFile, // a device, a named pipe or a socket
    IsFolder,       // the name is taken by a folder
    MissingFolder,  // the folder does not exist
    NoPermission,   // no right to write the file or into its folder
    ReadOnlyPlace,  // the folder lies on a read-only file system
    DiskFull,
    Other,
};

struct ReplaceResult {
    ReplaceFailure failure = ReplaceFailure::None;
    int errorNumber = 0;                 // the system's error number, when one is known
    FileKind fileKind = FileKind::Other; // what the name is, for NotRegularFile and IsFolder

    explicit operator bool() const { return failure == ReplaceFailure::None; }
};

// Puts a whole file in place in one step: afterwards the path names either
// the complete new file or, after a failure, exactly what it named before,
// and nothing else is left in its folder.
//
// The name is resolved once (ResolveName), and what it resolves to is then
// checked, written beside and renamed over by that one open folder and that
// one name. Links are written through: the link stays, its regular target
// is replaced, and keeps its permissions.
//
// Never replaced: a file held by `held` (by any name or link), a file that
// another process holds an advisory lock on (a running game holds one on
// its question file), a folder, and anything that is not a regular file.
class FileReplacer {
public:
    // CleanUp: a signal that would end the program while the temporary
    // file exists removes it first (SignalCleanup).
    enum class Signals { Untouched, CleanUp };

    explicit FileReplacer(Signals onSignals = Signals::Untouched);
    virtual ~FileReplacer();
    FileReplacer(const FileReplacer&) = delete;
    FileReplacer& operator=(const FileReplacer&) = delete;

    // Whether `path` may be replaced at all: where it leads and whose file
    // it is, asked before anything is written. Replace asks again.
    ReplaceResult Check(const std::string& path, const PosixInputFiles& held) const;

    ReplaceResult Replace(const std::string& path, std::string_view bytes, const PosixInputFiles& held);

    // The temporary file's name, beside the target; short, so that a
    // target of the longest legal name still has a temporary one.
    static constexpr std::string_view TemporaryPrefix = ".ordavia-";

protected:
    // One write to the temporary file, as write(2); a test hands in one
    // that fails.
    virtual ssize_t WriteTemporary(int fd, const char* data, std::size_t size);

private:
    Signals signals_;
};

} // namespace ordavia
