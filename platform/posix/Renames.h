#pragma once

#include <string>

namespace ordavia {

// Renames within one open folder. Each returns 0, or the error number.

// `from` takes the name `to` only while nothing has it: EEXIST when it is
// taken. Where the file system can neither rename without replacing nor
// make a second link (FAT, exFAT), the name is looked at just before an
// ordinary rename.
int RenameWithoutReplacing(int folder, const std::string& from, const std::string& to);

// The two names swap what they lead to, in one step. EINVAL (or ENOSYS)
// where the file system or the kernel cannot.
int ExchangeNames(int folder, const std::string& first, const std::string& second);

// Whether an error of ExchangeNames or of a rename with flags means only
// that the file system cannot do it.
bool Unsupported(int error);

} // namespace ordavia
