#pragma once

#include "InputFilesInterface.h"

#include <memory>
#include <string>
#include <sys/types.h>

namespace ordavia {

// Question files over POSIX. Only regular files open; a named pipe, a
// device or a folder is refused without waiting for a writer. It also tells
// whether a path names a file it holds, however that path reaches it
// (symbolic or hard link), so that the save can refuse to write over it.
class PosixInputFiles : public InputFilesInterface {
public:
    PosixInputFiles();
    ~PosixInputFiles() override;
    PosixInputFiles(const PosixInputFiles&) = delete;
    PosixInputFiles& operator=(const PosixInputFiles&) = delete;

    std::unique_ptr<InputFile> Open(const std::string& path, OpenError& error) override;
    std::string BareName(const std::string& path) const override;

    // True when `path` (symbolic links followed) is a file held by one of
    // the InputFiles handed out and not yet destroyed.
    bool IsHeld(const std::string& path) const;
    bool IsHeldIdentity(dev_t device, ino_t inode) const;

    struct Registry; // the identities of the held files, shared with them

private:
    std::shared_ptr<Registry> registry_;
};

} // namespace ordavia
