/*
 * Copies the text once from left to right, putting parts in on the way, so inserted parts are not
 * scanned for placeholders.
 */
#include "Filled.h"

namespace ordavia {

std::string Filled(std::string_view text, std::initializer_list<std::string_view> parts)
{
    std::string filled;
    filled.reserve(text.size());
    for (std::size_t at = 0; at < text.size(); ++at) {
        if (text[at] != '%' || at + 1 == text.size()) {
            filled += text[at];
            continue;
        }
        const char next = text[at + 1];
        if (next == '%') {
            filled += '%';
            ++at;
            continue;
        }
        // With two parts, "%3" gives index 2, fails the size test and is copied unchanged.
        const auto index = static_cast<std::size_t>(next - '1');
        if (next >= '1' && next <= '9' && index < parts.size()) {
            filled += *(parts.begin() + index);
            ++at;
            continue;
        }
        filled += text[at];
    }
    return filled;
}

} // namespace ordavia
