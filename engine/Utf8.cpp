/*
 * Walks, checks, escapes and writes UTF-8, with SequenceLength as the one place that decides what
 * is well formed. Counting and cutting go through Step, which turns its 0 into a step of one byte,
 * so that a walk over broken bytes still ends. IsValid and DecodeAt take the 0 itself as a
 * refusal. Nothing is kept between calls, and the views handed back point into the caller's text,
 * so they last no longer than it does.
 */
#include "Utf8.h"

namespace ordavia::utf8 {

namespace {

// Length of the well-formed sequence starting at `at`, or 0 when the byte
// there starts none (stray continuation, overlong form, surrogate, beyond
// U+10FFFF, cut short).
std::size_t SequenceLength(std::string_view text, std::size_t at)
{
    // Bytes are compared as unsigned, since a plain char may be signed and 0xC2 would come out
    // negative. `at` must lie inside the text, as the lead byte is read unchecked.
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[at + i]); };
    const unsigned char lead = byte(0);
    if (lead < 0x80)
        return 1;

    std::size_t length = 0;
    unsigned char low = 0x80; // allowed range of the second byte
    unsigned char high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        if (lead == 0xE0)
            low = 0xA0; // overlong
        if (lead == 0xED)
            high = 0x9F; // surrogates
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0)
            low = 0x90; // overlong
        if (lead == 0xF4)
            high = 0x8F; // beyond U+10FFFF
    } else {
        return 0;
    }
    // Has to come before any later byte is read: E3 81 at the end of a text needs three bytes, has
    // two, and gives 0.
    if (at + length > text.size())
        return 0;
    if (byte(1) < low || byte(1) > high)
        return 0;
    for (std::size_t i = 2; i < length; ++i)
        if (byte(i) < 0x80 || byte(i) > 0xBF)
            return 0;
    return length;
}

// Invalid bytes step one at a time, so they count as one character each.
std::size_t Step(std::string_view text, std::size_t at)
{
    const std::size_t length = SequenceLength(text, at);
    return length == 0 ? 1 : length;
}

} // namespace

std::size_t Length(std::string_view text)
{
    std::size_t count = 0;
    for (std::size_t at = 0; at < text.size(); at += Step(text, at))
        ++count;
    return count;
}

std::string_view Left(std::string_view text, std::size_t count)
{
    std::size_t at = 0;
    for (; at < text.size() && count > 0; --count)
        at += Step(text, at);
    return text.substr(0, at);
}

std::string_view First(std::string_view text)
{
    return Left(text, 1);
}

bool IsControl(std::string_view character)
{
    if (character.empty())
        return false;
    const auto lead = static_cast<unsigned char>(character[0]);
    // A lone byte from 0x80 up, which is no character, gives false here; Printable asks IsValid
    // first.
    if (character.size() == 1)
        return lead < 0x20 || lead == 0x7F;
    // U+0080 to U+009F are C2 80 to C2 9F.
    return character.size() == 2 && lead == 0xC2 && static_cast<unsigned char>(character[1]) <= 0x9F;
}

std::string EscapedBytes(std::string_view bytes)
{
    constexpr std::string_view Digits = "0123456789ABCDEF";
    std::string shown;
    for (const char byte : bytes) {
        // Without the cast a negative char would index outside Digits. 0x1B gives 1 and 11,
        // written \x1B.
        const auto value = static_cast<unsigned char>(byte);
        shown += "\\x";
        shown += Digits[value >> 4];
        shown += Digits[value & 0x0F];
    }
    return shown;
}

std::string Printable(std::string_view text)
{
    std::string shown;
    // First takes at least one byte of a text that is not empty, so the loop ends.
    while (!text.empty()) {
        const std::string_view character = First(text);
        text.remove_prefix(character.size());
        if (!IsValid(character) || IsControl(character))
            shown += EscapedBytes(character);
        else
            shown += character;
    }
    return shown;
}

std::optional<Decoded> DecodeAt(std::string_view text, std::size_t at)
{
    const std::size_t length = at < text.size() ? SequenceLength(text, at) : 0;
    if (length == 0)
        return std::nullopt;
    const auto lead = static_cast<unsigned char>(text[at]);
    // The mask keeps the lead byte's share of the code point: 0x1F, 0x0F or 0x07 for lengths 2, 3
    // and 4. E3 81 82 starts as 3, becomes 0xC1, then 0x3042.
    char32_t character = length == 1 ? lead : lead & (0x7F >> length);
    for (std::size_t i = 1; i < length; ++i)
        character = character << 6 | (static_cast<unsigned char>(text[at + i]) & 0x3F);
    return Decoded{character, length};
}

void Append(std::string& text, char32_t character)
{
    const auto put = [&text](char32_t bits) { text += static_cast<char>(bits); };
    // Each bound is the first code point that needs one byte more. U+00E9 takes the second branch:
    // 0xC0 | 3 and 0x80 | 0x29, so C3 A9.
    if (character < 0x80) {
        put(character);
    } else if (character < 0x800) {
        put(0xC0 | character >> 6);
        put(0x80 | (character & 0x3F));
    } else if (character < 0x10000) {
        put(0xE0 | character >> 12);
        put(0x80 | (character >> 6 & 0x3F));
        put(0x80 | (character & 0x3F));
    } else {
        put(0xF0 | character >> 18);
        put(0x80 | (character >> 12 & 0x3F));
        put(0x80 | (character >> 6 & 0x3F));
        put(0x80 | (character & 0x3F));
    }
}

bool IsValid(std::string_view text)
{
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t length = SequenceLength(text, at);
        if (length == 0)
            return false;
        at += length;
    }
    return true;
}

} // namespace ordavia::utf8
