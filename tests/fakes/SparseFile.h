#pragma once

#include "TempFolder.h"

#include <cstdint>
#include <string>

#ifdef _WIN32
#include <windows.h>
#include <winioctl.h>
#else
#include <unistd.h>
#endif

namespace ordavia::testing {

// The file at `path` made `size` bytes long, the new bytes a hole that the
// file system does not store; false when it cannot be.
inline bool GrowSparse(const std::string& path, std::uint64_t size)
{
#ifdef _WIN32
    const HANDLE file = ::CreateFileW(PathOf(path).c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                                      FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    DWORD returned = 0;
    LARGE_INTEGER end{};
    end.QuadPart = static_cast<LONGLONG>(size);
    const bool grown = ::DeviceIoControl(file, FSCTL_SET_SPARSE, nullptr, 0, nullptr, 0, &returned, nullptr) &&
                       ::SetFilePointerEx(file, end, nullptr, FILE_BEGIN) && ::SetEndOfFile(file);
    ::CloseHandle(file);
    return grown;
#else
    return ::truncate(path.c_str(), static_cast<off_t>(size)) == 0;
#endif
}

} // namespace ordavia::testing
