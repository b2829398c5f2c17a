#pragma once

#include "UniqueFd.h"

#include <string>
#include <sys/stat.h>

namespace ordavia {

// A name opened for reading only when it is a regular file, without opening
// anything else on the way: it is opened as a place alone (O_PATH, which
// opens no device and no pipe, and wakes nobody), looked at through that
// descriptor, and a regular file is then reopened for reading through the
// same descriptor, so that what is read is what was looked at, whatever
// the name came to mean in between.
struct RegularFileOpen {
    UniqueFd fd;           // open for reading, when the name is a regular file that may be read
    struct stat status {}; // what the name led to, when it led anywhere
    int errorNumber = 0;   // why it was not opened: the system's error, or 0 for anything but a regular file

    explicit operator bool() const { return static_cast<bool>(fd); }
};

// `name` in the open `folder` (AT_FDCWD for a path as it stands); a
// symbolic link in its last place is followed only where `followLink`.
RegularFileOpen OpenRegularFile(int folder, const std::string& name, bool followLink);

} // namespace ordavia
