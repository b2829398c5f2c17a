/*
 * Turns errno values into phrases for the user, and gives callers errno and EIO as plain integers.
 * Numbers with the same meaning for the user share a phrase, and a number without a case goes to
 * UnknownErrorPhrase.
 */
#include "SystemErrors.h"

#include "SystemErrorTexts.h"

#include <cerrno>

namespace ordavia {

std::string ErrorPhrase(int number)
{
    namespace phrase = SystemErrorTexts;
    switch (number) {
    case ENOENT: return std::string(phrase::NotFound);
    case ENOTDIR: return std::string(phrase::NotAFolderOnTheWay);
    case EACCES:
    case EPERM: return std::string(phrase::NoPermission);
    case EISDIR: return std::string(phrase::IsFolder);
    case ENOSPC: return std::string(phrase::DiskFull);
    case EDQUOT: return std::string(phrase::QuotaExceeded);
    case EROFS: return std::string(phrase::ReadOnlyFileSystem);
    case ELOOP: return std::string(phrase::TooManyLinks);
    case ENAMETOOLONG: return std::string(phrase::NameTooLong);
    case EFBIG: return std::string(phrase::FileTooLarge);
    case EIO: return std::string(phrase::InputOutput);
    case EBADF: return std::string(phrase::Closed);
    case EBUSY:
    case ETXTBSY: return std::string(phrase::Busy);
    case EEXIST: return std::string(phrase::AlreadyThere);
    case EXDEV: return std::string(phrase::OtherFileSystem);
    case EMFILE:
    case ENFILE: return std::string(phrase::TooManyOpenFiles);
    case ENOMEM: return std::string(phrase::OutOfMemory);
    case ENXIO:
    case ENODEV: return std::string(phrase::NoDevice);
    case EAGAIN: return std::string(phrase::TryAgain);
    case EINVAL: return std::string(phrase::NotPossible);
    // On Linux ENOTSUP has the same value as EOPNOTSUPP, so it lands here too; a case of its own
    // would be a duplicate and not compile.
    case EOPNOTSUPP:
    case ENOSYS: return std::string(phrase::NotOnThisFileSystem);
    case ESTALE: return std::string(phrase::NetworkFileGone);
    default: return UnknownErrorPhrase(number);
    }
}

// Call it straight after the call that failed: another library or system call in between may
// overwrite errno.
int LastErrorNumber()
{
    return errno;
}

int InputOutputError()
{
    return EIO;
}

} // namespace ordavia
