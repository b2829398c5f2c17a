#pragma once

#include "FileIdentity.h"

#include <string>

namespace ordavia {

// The advisory locks by which running programs tell each other that a file
// is in play: the game holds a read lock on its question file, and nothing
// writes over a file that another open file description holds a lock on.

// Takes a read lock on the whole file for as long as the descriptor stays
// open. A file system without locks still reads: the lock only informs.
void HoldReadLock(int fd);

// Whether another open file description holds a lock on the file `name` in
// the open `folder`, which must still be the file `identity`: a record lock
// (fcntl, either kind) or a whole-file lock (flock), shared or exclusive.
// False when it cannot be opened here, as then no program of this user
// holds it either.
bool LockedByOthers(int folder, const std::string& name, FileIdentity identity);

} // namespace ordavia
