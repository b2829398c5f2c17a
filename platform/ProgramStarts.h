#pragma once

#include <string>

namespace ordavia {

// Starts the program at path (UTF-8) as it stands: no shell, no arguments,
// not waited for, holding none of this program's files. On Windows it is
// told to show a normal window and may take the foreground; one that runs
// only as an administrator goes through the system's own prompt. False when
// it could not be started.
bool StartProgram(const std::string& path);

} // namespace ordavia
