#pragma once

#include "FileIdentity.h"
#include "SystemPaths.h"
#include "UniqueHandle.h"

#include <optional>
#include <string>
#include <windows.h>

namespace ordavia {

enum class Links { Follow, DoNotFollow };

// Opens whatever a name is, a folder too, to read its attributes and
// nothing else: asking for no data, it never conflicts with a program that
// holds the file, whatever its share mode.
UniqueHandle OpenToLook(const std::wstring& path, Links links);

// What an open handle is.
struct FileFacts {
    FileIdentity identity;
    DWORD attributes = 0;
    bool onDisk = true; // a file or a folder, not a device, a pipe or a console

    bool IsFolder() const { return (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0; }
};

std::optional<FileFacts> FactsOf(HANDLE handle);

FileKind KindOf(const FileFacts& facts);

// What a name that leads to no file of its own (SystemPath::device) is.
FileKind DeviceKind(const SystemPath& path);

// The path of an open file as the system has it, every link and junction
// followed, in the "\\?\" form; empty when the system cannot tell.
std::wstring FinalPath(HANDLE handle);

} // namespace ordavia
