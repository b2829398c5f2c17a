#pragma once

#include <cstdint>
#include <string>

namespace ordavia {

// Which file a name leads to, whatever the name: the same identity is the
// same file, by a symbolic link, a hard link or another path. The volume is
// the device a POSIX file lies on, or the serial number of a Windows
// volume; the file is its inode there, or its file index.
struct FileIdentity {
    std::uint64_t volume = 0;
    std::uint64_t file = 0;

    friend bool operator==(const FileIdentity&, const FileIdentity&) = default;
};

// What kind of thing a name leads to, as the program tells it to a person.
// DataStream: a stream of a file on Windows ("q.dat:stream").
enum class FileKind { Regular, Folder, SymbolicLink, NamedPipe, Socket, Device, DataStream, Other };

// What `path` leads to, links followed, without opening it: Other when
// nothing is there or the system cannot tell.
FileKind FileKindAt(const std::string& path);

} // namespace ordavia
