#include "ShownPath.h"

#include "Utf8.h"

#include <algorithm>

namespace ordavia {

// A slash is never part of a Windows name, so each one is a separator,
// the doubled ones of "//./aux" and "//server/share" included.
std::string ShownPath(std::string_view path)
{
    std::string shown = utf8::Printable(path);
    std::replace(shown.begin(), shown.end(), '/', '\\');
    return shown;
}

} // namespace ordavia
