#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace ordavia::cp932 {

// Code page 932 (Shift-JIS as Windows has it) by a table the engine carries
// (CodePage932Table.h), so that every system reads and writes the same bytes.
// The table is the C library's iconv "CP932" as glibc has it, which maps a
// few look-alikes that have no code of their own onto the code page's
// character (U+301C WAVE DASH to 0x8160, U+2212 MINUS SIGN to 0x817C, U+00A5
// YEN SIGN to 0x5C; also U+2016 to 0x8161, U+2014 to 0x815C, U+203E to 0x7E,
// U+00A2, U+00A3 and U+00AC to 0x8191, 0x8192 and 0x81CA), which is what
// Japanese input methods on Linux produce; every other character without a
// code is an error, never a silent substitute. Decoding gives the code page's
// own characters (0x8160 U+FF5E FULLWIDTH TILDE, 0x817C U+FF0D FULLWIDTH
// HYPHEN-MINUS, 0x5C the backslash), so a look-alike does not survive a
// round trip.

struct EncodeResult {
    std::optional<std::string> bytes; // set on success
    std::string badCharacter;         // the first character without a code (UTF-8)

    explicit operator bool() const { return bytes.has_value(); }
};

// UTF-8 to code page 932.
EncodeResult Encode(std::string_view utf8);

// Code page 932 to UTF-8; a byte that starts no character becomes U+FFFD and
// the next byte is read afresh (0x81 0x20 is a stray byte and a space).
std::string Decode(std::string_view bytes);

// How many bytes the character at the start of `bytes` (not empty) takes:
// one or two; none when its first byte starts no character, as Decode
// would read it.
std::size_t CharacterLength(std::string_view bytes);

} // namespace ordavia::cp932
