#pragma once

#include "FileReplacer.h"

#include <string>
#include <string_view>

namespace ordavia {
class PosixInputFiles;
}

namespace ordavia::ui {

// Puts a whole file in place in one step: afterwards the file holds either
// all of the new bytes or, after a failure, exactly what it held before, and
// nothing else is left in its folder. A file that `held` holds is never
// replaced.
class FileWriter {
public:
    virtual ~FileWriter() = default;

    // Whether the path may be replaced at all, asked before there is
    // anything to write; Replace asks again. No objection by default.
    virtual ReplaceResult Check(const std::string& path, const PosixInputFiles& held);

    virtual ReplaceResult Replace(const std::string& path, std::string_view bytes, const PosixInputFiles& held) = 0;
};

// The platform's atomic replace: a temporary file beside the target,
// renamed over it only once every byte is on disk. A test reaches the
// writes to the temporary file through FileReplacer::WriteTemporary.
class SaveFileWriter : public FileWriter, protected FileReplacer {
public:
    ReplaceResult Check(const std::string& path, const PosixInputFiles& held) override;
    ReplaceResult Replace(const std::string& path, std::string_view bytes, const PosixInputFiles& held) override;
};

} // namespace ordavia::ui
