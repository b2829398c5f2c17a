#pragma once

#include "DatCommands.h"

#include <string>

namespace ordavia::dat {

// names: the entries of `folder` whose names are code page 932 bytes (an
// archive made on Windows leaves such names, which the game's open dialog
// cannot show), each with its UTF-8 form; with `apply`, renamed to it. A
// name already taken is never overwritten.
int Names(const std::string& folder, bool apply, Console& console);

} // namespace ordavia::dat
