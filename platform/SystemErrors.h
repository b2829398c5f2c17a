#pragma once

#include "FileIdentity.h"

#include <string>

namespace ordavia {

// A system error is the system's own number for it: errno on POSIX,
// GetLastError() on Windows. It is worded here alone.

// What a system error number means, in Japanese, for the game's boxes and
// the tool's messages alike: "権限がありません". Never the system's own
// English wording.
std::string ErrorPhrase(int number);

// What a kind of file is called: "フォルダ", "名前付きパイプ"...
std::string FileKindPhrase(FileKind kind);

// The error number of the last system call that failed on this thread:
// what InputFile::Read leaves when it returns -1.
int LastErrorNumber();

// The error number of a transfer that the device itself failed (EIO;
// ERROR_IO_DEVICE): told for a failure of which the system said nothing
// more.
int InputOutputError();

} // namespace ordavia
