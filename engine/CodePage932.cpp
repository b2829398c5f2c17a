#include "CodePage932.h"

#include "CodePage932Table.h"
#include "Utf8.h"

#include <algorithm>
#include <array>
#include <cstdint>

namespace ordavia::cp932 {

namespace {

static_assert(std::ranges::is_sorted(table::Encodings, {}, &table::Encoding::character),
              "Encode looks characters up by binary search");

bool IsAscii(std::string_view text)
{
    return std::ranges::all_of(text, [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

unsigned char Byte(std::string_view text, std::size_t at)
{
    return static_cast<unsigned char>(text[at]);
}

// Where each block of 256 characters starts in the table's Encodings, so
// that a look-up searches one block only.
static_assert(table::Encodings.size() < 0x10000);
constexpr auto BlockStarts = [] {
    std::array<std::uint16_t, 257> starts{};
    std::size_t at = 0;
    for (std::size_t block = 0; block <= 256; ++block) {
        while (at < table::Encodings.size() && table::Encodings[at].character >> 8 < block)
            ++at;
        starts[block] = static_cast<std::uint16_t>(at);
    }
    return starts;
}();

// The code of a character above U+007F: one byte (0x00XX) or a lead and a
// trail byte (0xLLTT); nothing when it has none.
std::optional<std::uint16_t> CodeOf(char32_t c)
{
    if (c > 0xFFFF)
        return std::nullopt;
    const auto first = table::Encodings.begin() + BlockStarts[c >> 8];
    const auto last = table::Encodings.begin() + BlockStarts[(c >> 8) + 1];
    const auto found =
        std::lower_bound(first, last, c, [](const table::Encoding& e, char32_t x) { return e.character < x; });
    if (found == last || found->character != c)
        return std::nullopt;
    return found->code;
}

// The character of a lead byte and its trail byte, or NoCharacter.
std::uint16_t PairCharacter(unsigned char lead, unsigned char trail)
{
    const std::uint8_t row = table::LeadRows[lead - 0x80];
    if (row == table::NoRow || trail < table::FirstTrail || trail > table::LastTrail)
        return table::NoCharacter;
    return table::DoubleBytes[row * table::TrailCount + (trail - table::FirstTrail)];
}

// The character that starts at `at`, and how many bytes it takes; a length
// of 0 when the byte there starts none.
struct Character {
    char32_t character = 0;
    std::size_t length = 0;
};
Character CharacterAt(std::string_view bytes, std::size_t at)
{
    const unsigned char byte = Byte(bytes, at);
    if (byte < 0x80)
        return {byte, 1};
    if (const std::uint16_t alone = table::HighBytes[byte - 0x80]; alone != table::NoCharacter)
        return {alone, 1};
    if (at + 1 < bytes.size())
        if (const std::uint16_t pair = PairCharacter(byte, Byte(bytes, at + 1)); pair != table::NoCharacter)
            return {pair, 2};
    return {};
}

} // namespace

EncodeResult Encode(std::string_view utf8)
{
    EncodeResult result;
    if (IsAscii(utf8)) {
        result.bytes = std::string(utf8);
        return result;
    }
    if (!utf8::IsValid(utf8)) {
        // There is no character to name; U+FFFD stands for the broken bytes.
        result.badCharacter = std::string(utf8::Replacement);
        return result;
    }
    // No character takes more bytes in the code page than in UTF-8.
    std::string bytes(utf8.size(), '\0');
    char* out = bytes.data();
    for (std::size_t at = 0, length = 0; at < utf8.size(); at += length) {
        const utf8::Decoded decoded = *utf8::DecodeAt(utf8, at);
        const char32_t c = decoded.character;
        length = decoded.length;
        if (c < 0x80) {
            *out++ = static_cast<char>(c);
            continue;
        }
        const auto code = CodeOf(c);
        if (!code) {
            result.badCharacter = std::string(utf8.substr(at, length));
            return result;
        }
        if (*code > 0xFF)
            *out++ = static_cast<char>(*code >> 8);
        *out++ = static_cast<char>(*code & 0xFF);
    }
    bytes.resize(static_cast<std::size_t>(out - bytes.data()));
    result.bytes = std::move(bytes);
    return result;
}

std::string Decode(std::string_view bytes)
{
    if (IsAscii(bytes))
        return std::string(bytes); // the code page's ASCII half is ASCII
    // A byte gives at most three bytes of UTF-8 (U+FFFD, a half-width kana).
    std::string text;
    text.reserve(bytes.size() * 3);
    for (std::size_t at = 0; at < bytes.size();) {
        const Character read = CharacterAt(bytes, at);
        if (read.length == 0) {
            text += utf8::Replacement;
            ++at;
            continue;
        }
        utf8::Append(text, read.character);
        at += read.length;
    }
    return text;
}

std::size_t CharacterLength(std::string_view bytes)
{
    return CharacterAt(bytes, 0).length;
}

} // namespace ordavia::cp932
