#include "ShownPath.h"

#include "Utf8.h"

namespace ordavia {

// A slash is the only separator, and a backslash may be part of a name.
std::string ShownPath(std::string_view path)
{
    return utf8::Printable(path);
}

} // namespace ordavia
