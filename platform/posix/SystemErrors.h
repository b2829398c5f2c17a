#pragma once

#include <string>
#include <sys/types.h>

namespace ordavia {

// What a system error number means, in Japanese, for the game's boxes and
// the tool's messages alike: "権限がありません". Never the C library's
// English wording.
std::string ErrorPhrase(int number);

// What kind of file a mode names: "フォルダー", "名前付きパイプ"...
std::string FileKindPhrase(mode_t mode);

} // namespace ordavia
