#pragma once

#include <string>
#include <string_view>

namespace ordavia {

// A path as the system writes it for a person to read, in a message, a
// title or a status line: on Windows every separator a backslash
// ("C:\クイズ\結果.txt", "\\.\aux"), however the path was put together;
// elsewhere the path as it is. Its control characters and bytes that are
// not UTF-8 are written as \xNN (utf8::Printable), so that a name never
// adds lines of its own to a message. Only for showing: the path itself is
// what the program opens.
std::string ShownPath(std::string_view path);

} // namespace ordavia
