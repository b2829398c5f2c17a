#pragma once

#include <string>
#include <string_view>

namespace ordavia::dat {

// A text from a file or a file name as it may safely reach a terminal:
// control characters (C0, DEL and C1) and bytes that are not UTF-8 become
// \xNN, so that a hostile file cannot retitle the terminal or move its
// cursor. Everything else stays as it is.
std::string Printable(std::string_view text);

// A name or a text from outside in quotes, printable: 「…」.
std::string Quoted(std::string_view text);

// A path as the system writes it (ShownPath), printable; and in quotes.
std::string PrintablePath(std::string_view path);
std::string QuotedPath(std::string_view path);

// One byte as \xNN; and each byte of `bytes` so.
std::string EscapedByte(unsigned char byte);
std::string EscapedBytes(std::string_view bytes);

} // namespace ordavia::dat
