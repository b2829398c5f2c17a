/*
 * Checks code page 932 conversion in both directions against fixed bytes, and the UTF-8 helpers
 * beside it. Encoding is all or nothing: it gives the bytes, or no bytes and the first character
 * that has no code. Decoding has no failure result; it puts U+FFFD in place of what it cannot read
 * and carries on. Several characters may share one code, so encoding and then decoding need not
 * return the same text.
 */
#include "CodePage932.h"
#include "Utf8.h"

#include <gtest/gtest.h>

#include <string>

namespace ordavia {
namespace {

// One pair read in either direction: the encode test goes from utf8 to bytes, the decode tests
// from bytes to utf8.
struct Conversion {
    const char* name;
    std::string utf8;
    std::string bytes;
};

TEST(CodePage932Encode, GivesTheCodePageBytes)
{
    // 0x5C is the backslash in ASCII but also the second byte of ソ (0x83 0x5C), so it must not be
    // treated as a character by itself there.
    const Conversion cases[] = {
        {"ASCII", "abc,012", "abc,012"},
        {"kanji and kana", "問題あア", "\x96\xe2\x91\xe8\x82\xa0\x83\x41"},
        {"half-width katakana are single bytes", "ｱｲｳﾞ", "\xb1\xb2\xb3\xde"},
        {"trail byte 0x5C", "ソ表", "\x83\x5c\x95\x5c"},
        {"full-width space", "　", "\x81\x40"},
        {"circled digit of row 13", "①", "\x87\x40"},
        {"extension kanji", "髙", "\xfb\xfc"},
        {"FULLWIDTH TILDE", "～", "\x81\x60"},
        // Look-alikes glibc maps onto the code page's character.
        {"WAVE DASH", "〜", "\x81\x60"},
        {"MINUS SIGN", "−", "\x81\x7c"},
        {"YEN SIGN", "¥", "\x5c"},
        {"DOUBLE VERTICAL LINE", "‖", "\x81\x61"},
        {"EM DASH", "—", "\x81\x5c"},
        {"CENT SIGN", "¢", "\x81\x91"},
        {"POUND SIGN", "£", "\x81\x92"},
        {"OVERLINE", "‾", "\x7e"},
        {"NOT SIGN", "¬", "\x81\xca"},
    };
    for (const Conversion& c : cases) {
        SCOPED_TRACE(c.name);
        const auto result = cp932::Encode(c.utf8);
        // Stops the test before the empty optional is read below, and shows the character that was
        // refused.
        ASSERT_TRUE(result.bytes.has_value()) << result.badCharacter;
        EXPECT_EQ(*result.bytes, c.bytes);
        EXPECT_EQ(result.badCharacter, "");
    }
}

TEST(CodePage932Encode, NamesTheFirstCharacterWithoutACode)
{
    // The private use case is U+E758, one past U+E757, the last that the code page covers. The
    // literal of the language tag is split before "b" because a \x escape would take that letter
    // as another hex digit.
    const struct {
        const char* name;
        std::string utf8;
        std::string bad;
    } cases[] = {
        {"emoji between letters", "a😀b", "😀"},
        {"accented letter after kanji", "問題é", "é"},
        {"first of two", "ß¦", "ß"},
        {"broken bar", "¦", "¦"},
        {"hangul", "한", "한"},
        {"replacement character itself", "\xef\xbf\xbd", "\xef\xbf\xbd"},
        {"private use beyond the code page's", "\xee\x9d\x98", "\xee\x9d\x98"},
        // glibc writes the tag characters as nothing at all; lost unseen.
        {"language tag",
         "a\xf3\xa0\x80\x81"
         "b",
         "\xf3\xa0\x80\x81"},
        // Not UTF-8 at all: there is no character to name.
        {"stray byte", "abc\xff", "\xef\xbf\xbd"},
        {"encoded surrogate", "\xed\xa0\x80", "\xef\xbf\xbd"},
        {"cut-off sequence", "問\xe9\xa1", "\xef\xbf\xbd"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto result = cp932::Encode(c.utf8);
        EXPECT_FALSE(result.bytes.has_value());
        // U+FFFD is ambiguous here: it stands for input that is not UTF-8 and also for a real
        // U+FFFD in the text.
        EXPECT_EQ(result.badCharacter, c.bad);
    }
}

TEST(CodePage932Decode, GivesTheCodePageCharacters)
{
    // 0x8160 comes back as FULLWIDTH TILDE although WAVE DASH encodes to it too; a code decodes to
    // just one character.
    const Conversion cases[] = {
        {"ASCII", "a,b\r\n", "a,b\r\n"},
        {"kanji", "問題", "\x96\xe2\x91\xe8"},
        {"half-width katakana", "ｱｲｳﾞ", "\xb1\xb2\xb3\xde"},
        {"trail byte 0x5C", "ソ表", "\x83\x5c\x95\x5c"},
        // The look-alikes come back as the code page's own characters.
        {"0x8160 is FULLWIDTH TILDE", "～", "\x81\x60"},
        {"0x817C is FULLWIDTH HYPHEN-MINUS", "－", "\x81\x7c"},
        {"0x5C is the backslash", "\\", "\x5c"},
        {"0x815C is HORIZONTAL BAR", "―", "\x81\x5c"},
    };
    for (const Conversion& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(cp932::Decode(c.bytes), c.utf8);
    }
}

TEST(CodePage932Decode, ReplacesBrokenBytesAndGoesOn)
{
    // A bad lead byte costs one byte, not two. In 0x85 0x81 0x40 the 0x85 is replaced alone, and
    // 0x81 0x40 is still read as the full-width space. In 0x85 0x40 the second byte has the range
    // of a trail, but the pair has no character, so it stays as "@".
    const Conversion cases[] = {
        {"lone lead byte", "\xef\xbf\xbd", "\x81"},
        {"lone lead byte at the end", "a\xef\xbf\xbd", "a\x81"},
        {"lead byte before a space keeps the space", "\xef\xbf\xbd a", "\x81\x20\x61"},
        {"lead byte before a control", "\xef\xbf\xbd\x7f", "\x81\x7f"},
        {"lead byte before a whole character", "\xef\xbf\xbd\xe3\x80\x80", "\x85\x81\x40"},
        {"pair without a character keeps its trail", "\xef\xbf\xbd@", "\x85\x40"},
        {"unassigned single bytes", "\xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd", "\x80\xa0\xfd\xff"},
        {"between good characters", "あ\xef\xbf\xbdい", "\x82\xa0\xff\x82\xa2"},
    };
    for (const Conversion& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(cp932::Decode(c.bytes), c.utf8);
    }
}

TEST(CodePage932, RoundTripsTextsWithoutLookAlikes)
{
    // Mixes one-byte and two-byte codes. A WAVE DASH added here would break the test, as it
    // returns as FULLWIDTH TILDE.
    const std::string text = "公平な判断、ｶﾀｶﾅ、①Ⅱ、ABC１２３「」（）？";
    const auto encoded = cp932::Encode(text);
    ASSERT_TRUE(encoded.bytes.has_value());
    EXPECT_EQ(cp932::Decode(*encoded.bytes), text);
}

TEST(Utf8, CountsAndCutsCodePoints)
{
    // Bytes that form no valid sequence count one by one, so the three bytes of an encoded
    // surrogate have length 3 and First gives just "\xed". The last two cases sit on either side
    // of the limit: "\xf4\x90\x80\x80" would be U+110000, "\xf4\x8f\xbf\xbf" is U+10FFFF.
    const struct {
        const char* name;
        std::string text;
        std::size_t length;
        std::string first;
        std::string leftTwo;
        bool valid;
    } cases[] = {
        {"empty", "", 0, "", "", true},
        {"ASCII", "abc", 3, "a", "ab", true},
        {"kanji", "問題集", 3, "問", "問題", true},
        {"four bytes", "😀x", 2, "😀", "😀x", true},
        {"stray byte counts one",
         "\xff"
         "ab",
         3, "\xff",
         "\xff"
         "a",
         false},
        {"cut-off sequence counts per byte", "\xe5\x95", 2, "\xe5", "\xe5\x95", false},
        {"overlong form", "\xc0\xaf", 2, "\xc0", "\xc0\xaf", false},
        {"encoded surrogate", "\xed\xa0\x80", 3, "\xed", "\xed\xa0", false},
        {"beyond U+10FFFF", "\xf4\x90\x80\x80", 4, "\xf4", "\xf4\x90", false},
        {"largest code point", "\xf4\x8f\xbf\xbf", 1, "\xf4\x8f\xbf\xbf", "\xf4\x8f\xbf\xbf", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(utf8::Length(c.text), c.length);
        EXPECT_EQ(utf8::First(c.text), c.first);
        // Left counts code points, not bytes: two of "😀x" are its whole five bytes, and a text
        // shorter than two comes back entire.
        EXPECT_EQ(utf8::Left(c.text, 2), c.leftTwo);
        EXPECT_EQ(utf8::IsValid(c.text), c.valid);
    }
}

} // namespace
} // namespace ordavia
