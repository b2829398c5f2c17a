#pragma once

#include "OpenFolder.h"

namespace ordavia {

// Every name in the open `folder` but "." and "..", in the order the system
// lists them; the error number where the listing failed, with the names
// read until then.
ListResult NamesIn(int folder);

} // namespace ordavia
