#pragma once

#include "FileIdentity.h"

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

namespace ordavia {

class HeldFiles;
struct ResolvedName; // the platform's own: where a path leads
class TemporaryFile; // the platform's own: the file written before it is put in place

// Why a file could not be put in place.
enum class ReplaceFailure {
    None,
    Held,           // a file this program holds open: the question file in play, the tool's source
    HeldElsewhere,  // a file another program holds locked, such as a second game's question file
    Unresolvable,   // a symbolic link (on Windows, a junction too) that cannot be followed: too many links, a loop,
                    // or on Windows a link that leads nowhere
    ProtectedLink,  // another user's link in a sticky folder that others may write to (as /tmp): the kernel would not
                    // follow it (POSIX only)
    ProtectedFile,  // another user's file in such a folder: the kernel would not open it to write either (POSIX only)
    Changed,        // the name came to mean another file after it was checked
    NotRegularFile, // a device, a named pipe or a socket
    IsFolder,       // the name is taken by a folder
    MissingFolder,  // the folder does not exist
    NoPermission,   // no right to write the file or into its folder
    ReadOnlyPlace,  // the folder lies on a read-only file system
    NameRefused,    // the file system takes no file of this name (FAT and exFAT refuse "?", "*", ":" and the like)
    DiskFull,
    Other,
};

struct ReplaceResult {
    ReplaceFailure failure = ReplaceFailure::None;
    int errorNumber = 0;                 // the system's error number, when one is known
    FileKind fileKind = FileKind::Other; // what the name is, for NotRegularFile and IsFolder

    explicit operator bool() const { return failure == ReplaceFailure::None; }
};

// A name as FileReplacer::Check found it, held until it is written: the
// folder it lies in and what the name meant there. Empty when nothing was
// checked.
class ReplaceTarget {
public:
    ReplaceTarget();
    ~ReplaceTarget();
    ReplaceTarget(ReplaceTarget&& other) noexcept;
    ReplaceTarget& operator=(ReplaceTarget&& other) noexcept;

    struct Place; // the platform's own: an open folder, a name in it

private:
    friend class FileReplacer;
    explicit ReplaceTarget(std::unique_ptr<Place> place);

    std::unique_ptr<Place> place_;
};

// Whether a name may be replaced, and what it was found to be for Replace.
struct CheckResult : ReplaceResult {
    ReplaceTarget target; // when it may be
};

// Puts a whole file in place in one step: afterwards the path names either
// the complete new file or, after a failure, exactly what it named before,
// and nothing else is left in its folder. On POSIX a write first removes
// what writers killed half-way left in the folder under a temporary's name
// (regular files of one link, this user's, that no running writer holds).
//
// The name is resolved once, as the system's own open would resolve it,
// and what it resolves to is then checked, written beside and put in place
// by that one open folder and that one name. Links are written through
// where the system would follow them: the link stays, its regular target
// is replaced, and keeps its permissions (on POSIX its mode and, where this
// process may give them, its owner and group; on Windows its attributes
// and security). The replacement confirms what it replaced, and takes
// itself back if what came out is not the file that was checked.
//
// Never replaced: a file held by `held` (by any name or link), a file that
// another program holds (a running game holds its question file: on POSIX
// by an advisory lock, on Windows by its share mode), a folder, anything
// that is not a regular file, and what the system would not let this
// process open through that name. How each system does it is told in
// ARCHITECTURE.md, "Files held and files written".
class FileReplacer {
public:
    // CleanUp: a signal that would end the program while the temporary
    // file exists removes it first (on Windows: Ctrl+C, Ctrl+Break and the
    // console's closing).
    enum class Signals { Untouched, CleanUp };

    explicit FileReplacer(Signals onSignals = Signals::Untouched);
    virtual ~FileReplacer();
    FileReplacer(const FileReplacer&) = delete;
    FileReplacer& operator=(const FileReplacer&) = delete;

    // Whether `path` may be replaced at all: where it leads and whose file
    // it is, asked before anything is written; and what it leads to, for
    // Replace.
    CheckResult Check(const std::string& path, const HeldFiles& held) const;

    // Writes to what Check found, asking again. Refused as Changed when the
    // path has come to lead elsewhere since, or the name to mean another
    // file, or a file where there was none.
    ReplaceResult Replace(ReplaceTarget target, std::string_view bytes, const HeldFiles& held);

    // Check and Replace in one.
    ReplaceResult Replace(const std::string& path, std::string_view bytes, const HeldFiles& held);

    // The temporary file's name, beside the target, where it has one (on
    // POSIX where the file system cannot hold a file without a name until it
    // is complete; on Windows always, and the file goes with the program
    // until it is put in place); short, so that a target of the longest
    // legal name still has a temporary one.
    static constexpr std::string_view TemporaryPrefix = ".ordavia-";

    // What one write to the temporary file did: how many of the bytes it
    // took, or the system's error number when it took none.
    struct WriteStep {
        std::size_t written = 0;
        int errorNumber = 0;
    };

protected:
    // One write of some of `bytes` to the temporary file, as the system's
    // own write; a test hands in one that fails.
    virtual WriteStep WriteTemporary(TemporaryFile& file, std::string_view bytes);

private:
    ReplaceResult Write(const ResolvedName& target, std::string_view bytes, const HeldFiles& held);

    Signals signals_;
};

} // namespace ordavia
