#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace ordavia {

// The one place where the program's UTF-8 text meets Windows' UTF-16.

// A path or an argument for the system; nothing for bytes that are not
// UTF-8, which can name nothing on Windows.
std::optional<std::wstring> ToUtf16(std::string_view utf8);

// Text for a console: bytes that are not UTF-8 show as U+FFFD.
std::wstring ToUtf16Shown(std::string_view utf8);

// What the system gives, as the program's text; a lone surrogate, which a
// Windows name may hold, becomes U+FFFD.
std::string ToUtf8(std::wstring_view utf16);

} // namespace ordavia
