#pragma once

#include "FileReplacer.h"

#include <string>
#include <string_view>

namespace ordavia {
class HeldFiles;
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
    // anything to write, and what it leads to. No objection by default.
    virtual CheckResult Check(const std::string& path, const HeldFiles& held);

    // Writes to what Check found, asking again; refused when the name has
    // come to mean something else since.
    virtual ReplaceResult Replace(ReplaceTarget target, std::string_view bytes, const HeldFiles& held) = 0;
};

// The platform's atomic replace: a temporary file beside the target,
// renamed over it only once every byte is on disk. A test reaches the
// writes to the temporary file through FileReplacer::WriteTemporary.
class SaveFileWriter : public FileWriter, protected FileReplacer {
public:
    CheckResult Check(const std::string& path, const HeldFiles& held) override;
    ReplaceResult Replace(ReplaceTarget target, std::string_view bytes, const HeldFiles& held) override;
};

} // namespace ordavia::ui
