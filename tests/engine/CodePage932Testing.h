#pragma once

// What the tests of code page 932 share: a character's UTF-8, and how
// Windows' own conversion differs from the engine's table.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>

namespace ordavia::testing {

std::string Utf8Of(char32_t c);

// Bytes in hex, "81 40".
std::string Hex(std::string_view bytes);

// Counts the differences a test finds over a whole code page, and shows the
// first few, not thousands.
class Differences {
public:
    void Add(const std::string& what)
    {
        if (++count_ <= 10)
            ADD_FAILURE() << what;
    }
    int count() const { return count_; }

private:
    int count_ = 0;
};

// Windows' code page 932 (MultiByteToWideChar, and WideCharToMultiByte
// without best fit) differs from the engine's table, which is glibc's, in
// these places and no others: so says Microsoft's table as Perl's Encode
// carries it, and so does wine 8.0.

// Windows reads each of these bytes alone as its character and writes the
// character back as the byte; the table has neither.
struct WindowsOnlyByte {
    unsigned char byte;
    char32_t character;
};
inline constexpr WindowsOnlyByte WindowsOnlyBytes[] = {
    {0x80, 0x0080}, {0xA0, 0xF8F0}, {0xFD, 0xF8F1}, {0xFE, 0xF8F2}, {0xFF, 0xF8F3},
};

// Look-alikes that the table writes as the code page's character, as glibc
// does, and Windows refuses: CENT SIGN, POUND SIGN, YEN SIGN, NOT SIGN, EM
// DASH, DOUBLE VERTICAL LINE, OVERLINE, MINUS SIGN, WAVE DASH.
inline constexpr char32_t TableOnlyCharacters[] = {
    0x00A2, 0x00A3, 0x00A5, 0x00AC, 0x2014, 0x2016, 0x203E, 0x2212, 0x301C,
};

// A conversion of code page 932 to hold the table against.
class SystemCodePage {
public:
    virtual ~SystemCodePage() = default;
    // The one character that one byte or a pair of bytes stands for.
    virtual std::optional<char32_t> Character(std::string_view bytes) = 0;
    // A character's code; nothing when it has none.
    virtual std::optional<std::string> Code(char32_t c) = 0;
};

// Compares the table with `system` for every byte, every pair of bytes and
// every character, and fails on any difference other than those above.
void ExpectTableDiffersFromWindowsOnlyAsListed(SystemCodePage& system);

} // namespace ordavia::testing
