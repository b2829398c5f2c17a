#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace ordavia::utf8 {

// Number of code points; a kanji is one. Invalid bytes count one each.
std::size_t Length(std::string_view text);

// The first `count` code points (all of the text when it is shorter).
std::string_view Left(std::string_view text, std::size_t count);

// The first code point, or "" for an empty text.
std::string_view First(std::string_view text);

// True when the text is well-formed UTF-8.
bool IsValid(std::string_view text);

} // namespace ordavia::utf8
