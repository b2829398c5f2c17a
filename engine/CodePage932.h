#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace ordavia::cp932 {

// Code page 932 (Shift-JIS as Windows has it) through the C library's iconv.
// glibc maps a few look-alikes that have no code of their own onto the code
// page's character (U+301C WAVE DASH to 0x8160, U+2212 MINUS SIGN to 0x817C,
// U+00A5 YEN SIGN to 0x5C), which is what Japanese input methods on this
// system produce; every other character without a code is an error, never a
// silent substitute.

struct EncodeResult {
    std::optional<std::string> bytes; // set on success
    std::string badCharacter;         // the first character without a code (UTF-8)
};

// UTF-8 to code page 932.
EncodeResult Encode(std::string_view utf8);

// Code page 932 to UTF-8; an invalid or truncated sequence becomes U+FFFD.
std::string Decode(std::string_view bytes);

} // namespace ordavia::cp932
