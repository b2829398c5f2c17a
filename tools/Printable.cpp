#include "Printable.h"

#include "Filled.h"
#include "ShownPath.h"
#include "Utf8.h"

#include <cstdio>

namespace ordavia::dat {

namespace {

// %1 the text.
constexpr std::string_view QuotedText = "「%1」";

} // namespace

std::string EscapedByte(unsigned char byte)
{
    char buffer[5];
    std::snprintf(buffer, sizeof buffer, "\\x%02X", byte);
    return buffer;
}

std::string EscapedBytes(std::string_view bytes)
{
    std::string shown;
    for (const char byte : bytes)
        shown += EscapedByte(static_cast<unsigned char>(byte));
    return shown;
}

std::string Printable(std::string_view text)
{
    std::string shown;
    while (!text.empty()) {
        const std::string_view character = utf8::First(text);
        text.remove_prefix(character.size());
        if (!utf8::IsValid(character) || utf8::IsControl(character))
            shown += EscapedBytes(character);
        else
            shown += character;
    }
    return shown;
}

std::string Quoted(std::string_view text)
{
    return Filled(QuotedText, {Printable(text)});
}

std::string PrintablePath(std::string_view path)
{
    return Printable(ShownPath(path));
}

std::string QuotedPath(std::string_view path)
{
    return Quoted(ShownPath(path));
}

} // namespace ordavia::dat
