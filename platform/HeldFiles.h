#pragma once

#include "FileIdentity.h"
#include "InputFilesInterface.h"

#include <cstdio>
#include <memory>
#include <string>

namespace ordavia {

// The files the program reads and holds: question files, a quiz's source,
// the settings file. Only regular files open: the path is looked at before
// it is opened, so a named pipe, a device, a socket or a folder is refused
// without being opened at all. Each file is held for as long as its
// InputFile lives, in the system's own way, so that other programs can tell
// it is in play: on POSIX with a read lock (an open file description
// lock), on Windows by a share mode that lets others read it but neither
// write, delete nor rename it. It also tells whether a path names a file it
// holds, however that path reaches it (symbolic or hard link), so that
// nothing the program writes replaces it.
class HeldFiles : public InputFilesInterface {
public:
    HeldFiles();
    ~HeldFiles() override;
    HeldFiles(const HeldFiles&) = delete;
    HeldFiles& operator=(const HeldFiles&) = delete;

    OpenResult Open(const std::string& path) override;
    std::string BareName(const std::string& path) const override;
    // ordavia::ShownPath (ShownPath.h).
    std::string ShownPath(const std::string& path) const override;

    // An open stream, such as standard input, held like an opened file
    // (read through it, never written over) but left open when the file
    // goes; read from the system beneath the stream, which must have read
    // nothing yet. Anything but a folder: a pipe or a terminal reads too.
    OpenResult Adopt(std::FILE* stream);

    // True when `path`, resolved as the system resolves it, is a file held
    // by one of the InputFiles handed out and not yet destroyed.
    bool IsHeld(const std::string& path) const;
    bool IsHeld(FileIdentity identity) const;

    struct Registry; // the identities of the held files, shared with them

private:
    std::shared_ptr<Registry> registry_;
};

} // namespace ordavia
