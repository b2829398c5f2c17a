#pragma once

#include "FileIdentity.h"
#include "InputFilesInterface.h"

#include <memory>
#include <string>

namespace ordavia {

// Question files over POSIX. Only regular files open: the path is looked at
// before it is opened, so a named pipe, a device, a socket or a folder is
// refused without being opened at all. Each file it holds carries a read
// lock (an open file description lock) for as long as it is held, so that
// other processes can tell it is in play. It also tells whether a path names
// a file it holds, however that path reaches it (symbolic or hard link), so
// that the save can refuse to write over it.
class PosixInputFiles : public InputFilesInterface {
public:
    PosixInputFiles();
    ~PosixInputFiles() override;
    PosixInputFiles(const PosixInputFiles&) = delete;
    PosixInputFiles& operator=(const PosixInputFiles&) = delete;

    OpenResult Open(const std::string& path) override;
    std::string BareName(const std::string& path) const override;

    // An open descriptor, such as standard input, held like an opened file
    // (read through it, never written over) but left open when the file
    // goes. Anything but a folder: a pipe or a terminal reads too.
    OpenResult Adopt(int fd);

    // True when `path`, resolved as the kernel resolves it, is a file held
    // by one of the InputFiles handed out and not yet destroyed.
    bool IsHeld(const std::string& path) const;
    bool IsHeld(FileIdentity identity) const;

    struct Registry; // the identities of the held files, shared with them

private:
    std::shared_ptr<Registry> registry_;
};

} // namespace ordavia
