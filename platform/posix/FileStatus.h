#pragma once

#include "FileIdentity.h"

#include <sys/types.h>

struct stat;

namespace ordavia {

// A file's identity and kind as stat(2) tells them.
FileIdentity IdentityOf(const struct stat& status);

FileKind KindOf(mode_t mode);

} // namespace ordavia
