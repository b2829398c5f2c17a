#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace ordavia::utf8 {

// U+FFFD, which stands for bytes that read as no character.
inline constexpr std::string_view Replacement = "\xEF\xBF\xBD";
// U+FEFF, the byte order mark that may open a text.
inline constexpr std::string_view ByteOrderMark = "\xEF\xBB\xBF";

// Number of code points; a kanji is one. Invalid bytes count one each.
std::size_t Length(std::string_view text);

// The first `count` code points (all of the text when it is shorter).
std::string_view Left(std::string_view text, std::size_t count);

// The first code point, or "" for an empty text.
std::string_view First(std::string_view text);

// True when the text is well-formed UTF-8.
bool IsValid(std::string_view text);

// Whether one character, as First gives it, is a control character: C0,
// DEL or C1.
bool IsControl(std::string_view character);

// Each byte of `bytes` as \xNN.
std::string EscapedBytes(std::string_view bytes);

// A text from a file or a file name as it may safely be shown, on a
// terminal as in a message: control characters (C0, DEL and C1) and bytes
// that are not UTF-8 become \xNN, so that a hostile name can neither add
// lines of its own nor retitle a terminal or move its cursor. Everything
// else stays as it is.
std::string Printable(std::string_view text);

// One character of UTF-8 text: its code point and how many bytes hold it.
struct Decoded {
    char32_t character = 0;
    std::size_t length = 0;
};

// The character whose well-formed sequence starts at `at`; nothing where the
// bytes there start none.
std::optional<Decoded> DecodeAt(std::string_view text, std::size_t at);

// Writes a code point up to U+10FFFF, not a surrogate, as UTF-8.
void Append(std::string& text, char32_t character);

} // namespace ordavia::utf8
