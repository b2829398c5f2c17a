#pragma once

#include <string>
#include <string_view>

namespace ordavia::dat {

// Writes `bytes` to `path` so that the path only ever names the old file or
// the complete new one: the bytes go to a temporary file in the same folder,
// reach the disk, and the temporary file is then renamed over the path. A
// file already there keeps its permissions. On failure nothing is left
// behind and `error` holds the system's reason. An interrupt (SIGINT,
// SIGTERM, SIGHUP) during the write removes the temporary file too.
bool WriteFileAtomically(const std::string& path, std::string_view bytes, std::string& error);

} // namespace ordavia::dat
