/*
 * Holds the engine's table for code page 932 against another conversion of it, handed in as a
 * SystemCodePage. One pass goes from bytes to characters through cp932::Decode, the other from
 * characters to bytes through cp932::Encode. In both, the table's answer is first corrected by the
 * header's two lists, so that a listed difference counts as expected. What still disagrees goes
 * into one Differences object, whose count decides the test.
 */
#include "CodePage932Testing.h"

#include "CodePage932.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>

namespace ordavia::testing {

std::string Hex(std::string_view bytes)
{
    std::string text;
    for (unsigned char b : bytes) {
        // Room for a blank, two hex digits and the closing zero, the longest piece written here.
        char digits[4];
        std::snprintf(digits, sizeof digits, "%s%02X", text.empty() ? "" : " ", b);
        text += digits;
    }
    return text;
}

namespace {

std::string Named(char32_t c)
{
    char name[16];
    std::snprintf(name, sizeof name, "U+%04X", static_cast<unsigned>(c));
    return name;
}

std::string Shown(const std::optional<char32_t>& c)
{
    return c ? Named(*c) : "no character";
}

std::string Shown(const std::optional<std::string>& bytes)
{
    return bytes ? Hex(*bytes) : "no code";
}

// The one character the table reads the bytes as; Decode writes characters
// of the Basic Multilingual Plane only, and U+FFFD for bytes without one.
std::optional<char32_t> TableCharacter(std::string_view bytes)
{
    const std::string text = cp932::Decode(bytes);
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    char32_t c = 0;
    if (text.size() == 1)
        c = byte(0);
    else if (text.size() == 2)
        c = (byte(0) & 0x1F) << 6 | (byte(1) & 0x3F);
    else if (text.size() == 3)
        c = (byte(0) & 0x0F) << 12 | (byte(1) & 0x3F) << 6 | (byte(2) & 0x3F);
    // Encoding c again shows whether the text was one character. Bytes B1 41 give a katakana and
    // an A, four bytes of UTF-8: c stays 0, whose UTF-8 is a single byte, so the pair counts as
    // having no character.
    if (text.empty() || c == 0xFFFD || Utf8Of(c) != text)
        return std::nullopt;
    return c;
}

} // namespace

std::string Utf8Of(char32_t c)
{
    // Surrogates are not refused here, so callers must leave them out. U+3042 takes the third
    // branch and gives E3 81 82.
    std::string s;
    if (c < 0x80) {
        s += static_cast<char>(c);
    } else if (c < 0x800) {
        s += static_cast<char>(0xC0 | (c >> 6));
        s += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        s += static_cast<char>(0xE0 | (c >> 12));
        s += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        s += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        s += static_cast<char>(0xF0 | (c >> 18));
        s += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        s += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        s += static_cast<char>(0x80 | (c & 0x3F));
    }
    return s;
}

void ExpectTableDiffersFromWindowsOnlyAsListed(SystemCodePage& system)
{
    Differences differences;

    const auto windowsOnlyByte = [](std::string_view bytes) {
        // The size is part of the test, so a pair that begins with 80 is not taken for the lone
        // byte 80.
        return std::ranges::find_if(WindowsOnlyBytes, [&](const WindowsOnlyByte& only) {
            return bytes.size() == 1 && static_cast<unsigned char>(bytes[0]) == only.byte;
        });
    };
    const auto compareBytes = [&](const std::string& bytes) {
        std::optional<char32_t> expected = TableCharacter(bytes);
        if (const auto only = windowsOnlyByte(bytes); only != std::end(WindowsOnlyBytes))
            expected = only->character;
        const std::optional<char32_t> found = system.Character(bytes);
        if (found != expected)
            differences.Add(Hex(bytes) + ": the system reads " + Shown(found) + ", expected " + Shown(expected));
    };
    for (unsigned first = 0; first < 0x100; ++first) {
        compareBytes(std::string(1, static_cast<char>(first)));
        if (first >= 0x80)
            for (unsigned second = 0; second < 0x100; ++second)
                compareBytes({static_cast<char>(first), static_cast<char>(second)});
    }

    for (char32_t c = 0; c <= 0x10FFFF; ++c) {
        // Surrogates are not characters and have no valid UTF-8 to give to Encode.
        if (c >= 0xD800 && c < 0xE000)
            continue;
        std::optional<std::string> expected = cp932::Encode(Utf8Of(c)).bytes;
        // The table does write these, so its answer is dropped: the system is expected to give
        // none.
        if (std::ranges::find(TableOnlyCharacters, c) != std::end(TableOnlyCharacters))
            expected.reset();
        const auto only = std::ranges::find(WindowsOnlyBytes, c, &WindowsOnlyByte::character);
        if (only != std::end(WindowsOnlyBytes))
            expected = std::string(1, static_cast<char>(only->byte));
        const std::optional<std::string> found = system.Code(c);
        if (found != expected)
            differences.Add(Named(c) + ": the system writes " + Shown(found) + ", expected " + Shown(expected));
    }
    // Add shows ten differences at most; this gives their full number.
    EXPECT_EQ(differences.count(), 0);
}

} // namespace ordavia::testing
