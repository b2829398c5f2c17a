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

std::string Printable(std::string_view text)
{
    std::string shown;
    while (!text.empty()) {
        const std::string_view character = utf8::First(text);
        text.remove_prefix(character.size());
        const auto first = static_cast<unsigned char>(character.front());
        // U+0080 to U+009F are C2 80 to C2 9F.
        const bool c1 = character.size() == 2 && first == 0xC2 && static_cast<unsigned char>(character[1]) < 0xA0;
        if (!utf8::IsValid(character) || c1 || first < 0x20 || first == 0x7F) {
            for (const char byte : character)
                shown += EscapedByte(static_cast<unsigned char>(byte));
        } else {
            shown += character;
        }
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
