#pragma once

#include <windows.h>

namespace ordavia {

// The file that FileReplacer writes before it puts it in place, as its
// hook FileReplacer::WriteTemporary sees it: on Windows an open handle.
class TemporaryFile {
public:
    explicit TemporaryFile(HANDLE handle) : handle_(handle) {}

    HANDLE Handle() const { return handle_; }

private:
    HANDLE handle_;
};

} // namespace ordavia
