#pragma once

#include <string>
#include <string_view>

namespace ordavia::dat {

// A name or a text from outside in quotes, printable (utf8::Printable):
// 「…」.
std::string Quoted(std::string_view text);

// A path as the system writes it for a person (ShownPath), in quotes.
std::string QuotedPath(std::string_view path);

} // namespace ordavia::dat
