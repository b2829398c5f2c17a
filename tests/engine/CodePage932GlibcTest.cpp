// The engine's table against glibc's iconv "CP932", which it is made from:
// every byte, every pair of bytes and every character convert as they do
// through iconv, errors and replacements included, and so do mixed texts.

#include "CodePage932.h"
#include "CodePage932Testing.h"
#include "Utf8.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <iconv.h>
#include <random>
#include <string>
#include <string_view>
#include <vector>

namespace ordavia {
namespace {

using namespace std::string_view_literals;
using testing::Hex;
using testing::Utf8Of;

constexpr std::string_view Replacement = "\xEF\xBF\xBD";

// Code page 932 over iconv, as the table must convert: ASCII passes as it
// is, an encode stops at its first character without a code, and a byte that
// starts no character is replaced and stepped over alone.
class IconvCodePage932 {
public:
    IconvCodePage932() : encoder_(iconv_open("CP932", "UTF-8")), decoder_(iconv_open("UTF-8", "CP932")) {}
    ~IconvCodePage932()
    {
        iconv_close(encoder_);
        iconv_close(decoder_);
    }
    IconvCodePage932(const IconvCodePage932&) = delete;
    IconvCodePage932& operator=(const IconvCodePage932&) = delete;

    bool ok() const { return encoder_ != Failed() && decoder_ != Failed(); }

    cp932::EncodeResult Encode(std::string_view utf8)
    {
        cp932::EncodeResult result;
        if (IsAscii(utf8)) {
            result.bytes = std::string(utf8);
            return result;
        }
        if (!utf8::IsValid(utf8)) {
            result.badCharacter = std::string(Replacement);
            return result;
        }
        std::string bytes;
        std::string_view rest = utf8;
        if (Convert(encoder_, rest, bytes) != 0) {
            result.badCharacter = std::string(utf8::First(rest));
            return result;
        }
        result.bytes = std::move(bytes);
        return result;
    }

    std::string Decode(std::string_view bytes)
    {
        if (IsAscii(bytes))
            return std::string(bytes);
        std::string text;
        std::string_view rest = bytes;
        for (int error; (error = Convert(decoder_, rest, text)) != 0;) {
            text += Replacement;
            rest.remove_prefix(error == EINVAL ? rest.size() : 1);
        }
        return text;
    }

private:
    static iconv_t Failed() { return reinterpret_cast<iconv_t>(-1); }

    static bool IsAscii(std::string_view text)
    {
        for (char c : text)
            if (static_cast<unsigned char>(c) >= 0x80)
                return false;
        return true;
    }

    static int Convert(iconv_t cd, std::string_view& in, std::string& out)
    {
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
        char chunk[1024];
        while (!in.empty()) {
            char* inPtr = const_cast<char*>(in.data()); // iconv never writes through it
            std::size_t inLeft = in.size();
            char* outPtr = chunk;
            std::size_t outLeft = sizeof chunk;
            const std::size_t result = iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft);
            const int error = result == static_cast<std::size_t>(-1) ? errno : 0;
            out.append(chunk, static_cast<std::size_t>(outPtr - chunk));
            in.remove_prefix(in.size() - inLeft);
            if (error != 0 && error != E2BIG)
                return error;
        }
        return 0;
    }

    iconv_t encoder_;
    iconv_t decoder_;
};

std::string Shown(const cp932::EncodeResult& result)
{
    return result.bytes ? "bytes " + Hex(*result.bytes) : "no code for " + Hex(result.badCharacter);
}

// glibc drops the tag characters without a trace, which would lose them from
// the text written unseen; the table gives them no code.
bool IconvDropsUnseen(char32_t c)
{
    return c >= 0xE0000 && c <= 0xE007F;
}

class CodePage932AgainstIconv : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(iconv_.ok()) << "this C library has no CP932"; }

    void ExpectSameDecode(const std::string& bytes, testing::Differences& differences)
    {
        const std::string expected = iconv_.Decode(bytes);
        const std::string decoded = cp932::Decode(bytes);
        if (decoded != expected)
            differences.Add(Hex(bytes) + " decode to " + Hex(decoded) + ", iconv to " + Hex(expected));
    }

    void ExpectSameEncode(const std::string& utf8, testing::Differences& differences)
    {
        const cp932::EncodeResult expected = iconv_.Encode(utf8);
        const cp932::EncodeResult encoded = cp932::Encode(utf8);
        if (encoded.bytes != expected.bytes || encoded.badCharacter != expected.badCharacter)
            differences.Add(Hex(utf8) + " encode to " + Shown(encoded) + ", iconv to " + Shown(expected));
    }

    IconvCodePage932 iconv_;
};

TEST_F(CodePage932AgainstIconv, DecodesEveryByteAndEveryPair)
{
    testing::Differences differences;
    for (unsigned first = 0; first < 0x100; ++first) {
        ExpectSameDecode(std::string(1, static_cast<char>(first)), differences);
        for (unsigned second = 0; second < 0x100; ++second)
            ExpectSameDecode({static_cast<char>(first), static_cast<char>(second)}, differences);
    }
    EXPECT_EQ(differences.count(), 0);
}

TEST_F(CodePage932AgainstIconv, EncodesEveryCharacter)
{
    testing::Differences differences;
    for (char32_t c = 0; c <= 0x10FFFF; ++c) {
        if (c >= 0xD800 && c < 0xE000)
            continue;
        const std::string utf8 = Utf8Of(c);
        if (!IconvDropsUnseen(c)) {
            ExpectSameEncode(utf8, differences);
            continue;
        }
        ASSERT_EQ(iconv_.Encode(utf8).bytes, "") << "iconv has changed: U+" << std::hex << static_cast<unsigned>(c);
        const cp932::EncodeResult encoded = cp932::Encode("a" + utf8 + "b");
        EXPECT_FALSE(encoded.bytes.has_value());
        EXPECT_EQ(encoded.badCharacter, utf8);
    }
    EXPECT_EQ(differences.count(), 0);
}

// Texts of several characters: a failed pair is stepped over one byte at a
// time, and an encode stops at its first character without a code.
TEST_F(CodePage932AgainstIconv, ConvertsMixedTexts)
{
    std::mt19937 random(932);
    testing::Differences differences;

    // Bytes drawn mostly from where leads, trails and stray bytes meet.
    const std::string_view interesting = "\x00\x20\x3F\x40\x5C\x7E\x7F\x80\x81\x84\x85\x87\x9F\xA0\xA1\xDF\xE0\xEA\xEB"
                                         "\xED\xEE\xEF\xF0\xF9\xFA\xFC\xFD\xFF"sv;
    std::uniform_int_distribution<std::size_t> length(1, 12);
    std::uniform_int_distribution<int> anyByte(0, 0xFF);
    std::uniform_int_distribution<std::size_t> pick(0, interesting.size() - 1);
    for (int i = 0; i < 20000; ++i) {
        std::string bytes;
        for (std::size_t n = length(random); n > 0; --n)
            bytes += random() % 2 ? interesting[pick(random)] : static_cast<char>(anyByte(random));
        ExpectSameDecode(bytes, differences);
    }

    const char32_t characters[] = {U'a',   U',',   U'\\',  U'~',   0x80,    0xA2,    0xA5,   0xA6,
                                   0xE9,   0x2014, 0x2015, 0x203E, 0x2170,  0x2252,  0x301C, 0x3042,
                                   0x554F, 0x9AD9, 0xE000, 0xE757, 0xE758,  0xF8F0,  0xFA11, 0xFF5E,
                                   0xFF61, 0xFF9F, 0xFFE2, 0xFFFD, 0x1F600, 0x20B9F, 0xD55C, 0x10FFFF};
    std::uniform_int_distribution<std::size_t> pickCharacter(0, std::size(characters) - 1);
    for (int i = 0; i < 20000; ++i) {
        std::string utf8;
        for (std::size_t n = length(random); n > 0; --n)
            utf8 += Utf8Of(characters[pickCharacter(random)]);
        ExpectSameEncode(utf8, differences);
    }
    EXPECT_EQ(differences.count(), 0);
}

} // namespace
} // namespace ordavia
