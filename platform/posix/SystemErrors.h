#pragma once

#include "FileIdentity.h"

#include <string>

namespace ordavia {

// What a system error number means, in Japanese, for the game's boxes and
// the tool's messages alike: "権限がありません". Never the C library's
// English wording.
std::string ErrorPhrase(int number);

// What a kind of file is called: "フォルダ", "名前付きパイプ"...
std::string FileKindPhrase(FileKind kind);

} // namespace ordavia
