#pragma once

#include "FileIdentity.h"

#include <cstdint>
#include <optional>
#include <string>

namespace ordavia {

// A file as it stood at one moment: which file it was, its length and when
// its contents and its status last changed. A file written or replaced
// since has another stamp.
struct FileStamp {
    FileIdentity identity;
    std::uint64_t length = 0;
    std::int64_t modified = 0; // nanoseconds since the epoch
    std::int64_t changed = 0;

    friend bool operator==(const FileStamp&, const FileStamp&) = default;
};

// The stamp of the file that `path` leads to, links followed; nothing when
// it leads to none.
std::optional<FileStamp> StampOf(const std::string& path);

} // namespace ordavia
