#pragma once

#include <sys/types.h>

struct stat;

namespace ordavia {

// Which file a name leads to, whatever the name: the same identity is the
// same file, by a symbolic link, a hard link or another path.
struct FileIdentity {
    dev_t device = 0;
    ino_t inode = 0;

    friend bool operator==(const FileIdentity&, const FileIdentity&) = default;
};

FileIdentity IdentityOf(const struct stat& status);

// What kind of thing a name leads to, as the program tells it to a person.
enum class FileKind { Regular, Folder, SymbolicLink, NamedPipe, Socket, Device, Other };

FileKind KindOf(mode_t mode);

} // namespace ordavia
