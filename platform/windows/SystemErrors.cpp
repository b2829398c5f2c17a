/*
 * Turns Windows error numbers into the program's phrases and supplies such numbers to callers.
 * ErrorPhrase groups codes that mean the same to a reader under one phrase and leaves the rest to
 * UnknownErrorPhrase. The numbers are plain GetLastError values held in an int, so those stored by
 * ToSystemPath or OpenFolder can be passed in unchanged.
 */
#include "SystemErrors.h"

#include "ErrorNumbers.h"
#include "SystemErrorTexts.h"

namespace ordavia {

// The program's own words for the codes that files meet, never the
// system's FormatMessage, which speaks the language of the installation.
std::string ErrorPhrase(int number)
{
    namespace phrase = SystemErrorTexts;
    // Back to DWORD, the type GetLastError gave; the round trip through int keeps the value.
    switch (static_cast<DWORD>(number)) {
    case ERROR_FILE_NOT_FOUND: return std::string(phrase::NotFound);
    case ERROR_PATH_NOT_FOUND:
    // OpenFolder also sets this one itself, for a device name given as a folder.
    case ERROR_DIRECTORY: return std::string(phrase::PathNotFound);
    case ERROR_ACCESS_DENIED:
    case ERROR_NETWORK_ACCESS_DENIED:
    case ERROR_PRIVILEGE_NOT_HELD: return std::string(phrase::NoPermission);
    case ERROR_DIRECTORY_NOT_SUPPORTED: return std::string(phrase::IsFolder);
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL: return std::string(phrase::DiskFull);
    case ERROR_DISK_QUOTA_EXCEEDED: return std::string(phrase::QuotaExceeded);
    case ERROR_WRITE_PROTECT: return std::string(phrase::WriteProtected);
    case ERROR_NOT_READY: return std::string(phrase::NotReady);
    case ERROR_INVALID_DRIVE: return std::string(phrase::NoSuchDrive);
    case ERROR_CANT_RESOLVE_FILENAME:
    case ERROR_STOPPED_ON_SYMLINK: return std::string(phrase::TooManyLinks);
    case ERROR_FILENAME_EXCED_RANGE:
    case ERROR_BUFFER_OVERFLOW: return std::string(phrase::NameTooLong);
    // ToSystemPath reports ERROR_INVALID_NAME itself for an empty path or one with a NUL inside.
    case ERROR_INVALID_NAME:
    case ERROR_BAD_PATHNAME: return std::string(phrase::InvalidName);
    // Set by the program's own conversions, ToSystemPath and RenameWithoutReplacing, when a name
    // is not UTF-8.
    case ERROR_NO_UNICODE_TRANSLATION: return std::string(phrase::NotUtf8);
    case ERROR_FILE_TOO_LARGE: return std::string(phrase::FileTooLarge);
    case ERROR_IO_DEVICE:
    case ERROR_CRC:
    case ERROR_READ_FAULT:
    case ERROR_WRITE_FAULT:
    case ERROR_GEN_FAILURE:
    case ERROR_SECTOR_NOT_FOUND: return std::string(phrase::InputOutput);
    case ERROR_INVALID_HANDLE: return std::string(phrase::Closed);
    case ERROR_BUSY:
    case ERROR_PATH_BUSY: return std::string(phrase::Busy);
    case ERROR_SHARING_VIOLATION:
    case ERROR_USER_MAPPED_FILE:
    case ERROR_UNABLE_TO_REMOVE_REPLACED: return std::string(phrase::InUseElsewhere);
    // Another holder has locked a range of bytes in a file that did open, unlike a sharing
    // violation, where the open itself is refused.
    case ERROR_LOCK_VIOLATION: return std::string(phrase::LockedElsewhere);
    // The same two codes that RenameWithoutReplacing reports as NameTaken; keep both places in
    // step.
    case ERROR_FILE_EXISTS:
    case ERROR_ALREADY_EXISTS: return std::string(phrase::AlreadyThere);
    case ERROR_NOT_SAME_DEVICE: return std::string(phrase::OtherDrive);
    case ERROR_TOO_MANY_OPEN_FILES: return std::string(phrase::TooManyOpenFiles);
    case ERROR_NOT_ENOUGH_MEMORY:
    case ERROR_OUTOFMEMORY:
    case ERROR_NO_SYSTEM_RESOURCES: return std::string(phrase::OutOfMemory);
    case ERROR_DEV_NOT_EXIST:
    case ERROR_BAD_UNIT: return std::string(phrase::NoDevice);
    case ERROR_INVALID_FUNCTION:
    case ERROR_INVALID_PARAMETER: return std::string(phrase::NotPossible);
    case ERROR_NOT_SUPPORTED: return std::string(phrase::NotOnThisFileSystem);
    case ERROR_NETNAME_DELETED: return std::string(phrase::NetworkFileGone);
    case ERROR_BAD_NETPATH:
    case ERROR_BAD_NET_NAME: return std::string(phrase::NetworkPlaceNotFound);
    case ERROR_UNEXP_NET_ERR:
    case ERROR_NETWORK_BUSY: return std::string(phrase::NetworkFailed);
    case ERROR_BROKEN_PIPE:
    case ERROR_NO_DATA: return std::string(phrase::PipeClosed);
    // Gets the number as it came in, still signed. 0 ends here too, as ERROR_SUCCESS has no case.
    default: return UnknownErrorPhrase(number);
    }
}

// Call this straight after the call that failed: the next system call on the same thread may
// replace the value.
int LastErrorNumber()
{
    return static_cast<int>(::GetLastError());
}

// For a failure that left no system code of its own; ErrorPhrase words it as InputOutput.
int InputOutputError()
{
    return ERROR_IO_DEVICE;
}

} // namespace ordavia
