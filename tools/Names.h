#pragma once

#include "DatCommands.h"

#include <optional>
#include <string>
#include <string_view>

namespace ordavia::dat {

// names: the entries of `folder` whose names are code page 932 bytes (an
// archive made on Windows leaves such names, which the game's open dialog
// cannot show), each with its UTF-8 form; with `apply`, renamed to it. A
// name already taken is never overwritten.
int Names(const std::string& folder, bool apply, Console& console);

// The UTF-8 form of a name that is not UTF-8 but is code page 932 through
// and through; nothing for any other name.
std::optional<std::string> NameFromCodePage932(std::string_view name);

} // namespace ordavia::dat
