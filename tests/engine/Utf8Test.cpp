// The one UTF-8 encoder and decoder, held against the bytes written out by
// hand at each boundary of the encoding's lengths.

#include "Utf8.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace ordavia::utf8 {
namespace {

struct Encoding {
    char32_t character;
    std::string_view bytes;
};

constexpr Encoding Encodings[] = {
    {U'\0', std::string_view("\0", 1)},
    {U'\x7F', "\x7F"},
    {U'\x80', "\xC2\x80"},
    {U'\x7FF', "\xDF\xBF"},
    {U'\x800', "\xE0\xA0\x80"},
    {U'あ', "\xE3\x81\x82"},
    {U'\xFF61', "\xEF\xBD\xA1"}, // the first half-width katakana
    {U'\xFF9F', "\xEF\xBE\x9F"}, // and the last
    {U'\xFFFF', "\xEF\xBF\xBF"},
    {U'\x10000', "\xF0\x90\x80\x80"},
    {U'😀', "\xF0\x9F\x98\x80"},
    {U'\x10FFFF', "\xF4\x8F\xBF\xBF"},
};

TEST(Utf8, EncodesAndDecodesEveryLength)
{
    for (const Encoding& e : Encodings) {
        SCOPED_TRACE(static_cast<unsigned long>(e.character));
        std::string text = "a";
        Append(text, e.character);
        EXPECT_EQ(text.substr(1), e.bytes);
        const auto decoded = DecodeAt(text, 1);
        ASSERT_TRUE(decoded);
        EXPECT_EQ(decoded->character, e.character);
        EXPECT_EQ(decoded->length, e.bytes.size());
    }
}

TEST(Utf8, DecodesNothingWhereNoCharacterStarts)
{
    const std::string_view broken[] = {
        "",                 // past the end
        "\x80",             // a continuation alone
        "\xC0\x80",         // an overlong form of U+0000
        "\xE0\x9F\xBF",     // an overlong form of U+07FF
        "\xED\xA0\x80",     // a surrogate
        "\xF4\x90\x80\x80", // beyond U+10FFFF
        "\xE3\x81",         // cut short
        "\xFF",             // no lead byte at all
    };
    for (const std::string_view text : broken) {
        SCOPED_TRACE(std::string(text));
        EXPECT_FALSE(DecodeAt(text, 0));
        EXPECT_EQ(IsValid(text), text.empty());
    }
}

// What may be shown of a text from outside: every control character and
// every byte that starts no character as \xNN, the rest as it stands.
TEST(Utf8, ShowsControlCharactersAndBrokenBytesAsTheirBytes)
{
    const struct {
        std::string_view text;
        std::string_view shown;
    } cases[] = {
        {"公平な判断.dat", "公平な判断.dat"},
        {"a\r\nb\x1b.dat", "a\\x0D\\x0Ab\\x1B.dat"}, // C0
        {"a\x7F", "a\\x7F"},                         // DEL
        {"a\xC2\x85"
         "b",
         "a\\xC2\\x85b"}, // C1: U+0085
        {"a\xC2\xA0"
         "b",
         "a\xC2\xA0"
         "b"},                               // U+00A0 is no control character
        {"\xFF\xE3\x81", "\\xFF\\xE3\\x81"}, // bytes of no character
        {"\\x41 stays", "\\x41 stays"},      // a backslash as it stands
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.text));
        EXPECT_EQ(Printable(c.text), c.shown);
    }
}

} // namespace
} // namespace ordavia::utf8
