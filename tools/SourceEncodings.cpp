#include "SourceEncodings.h"

#include "CodePage932.h"
#include "Filled.h"
#include "Utf8.h"

#include <cstdint>

namespace ordavia::dat {

namespace {

constexpr std::string_view LittleEndianMark = "\xFF\xFE";
constexpr std::string_view BigEndianMark = "\xFE\xFF";

// %1 the encoding, %2 the place, %3 the byte's number, %4 the bytes, %5 what they are.
constexpr std::string_view Utf16Broken =
    "このソースは%1のバイト順マークで始まりますが、%2（%3バイト目）の%4は%5で、UTF-16として読めません。";
constexpr std::string_view UnpairedSurrogate = "対になっていないサロゲート";
constexpr std::string_view OddLastByte = "最後の半端な1バイト";
// %1 the place, %2 the byte's number, %3 the bytes; in code page 932 the same of its own.
constexpr std::string_view InNoEncoding =
    "%1（%2バイト目）の%3は、UTF-8として読めません。コードページ932（Shift_JIS）としても、%4（%5バイト目）の%6が"
    "読めません。ソースはUTF-8で保存して下さい（UTF-8、BOM付きのUTF-16、コードページ932のソースが読めます）。";
constexpr std::string_view BrokenAfterUtf8Mark =
    "%1（%2バイト目）の%3は、UTF-8として読めません（ソースはUTF-8のバイト順マークで始まっています）。"
    "ソースはUTF-8で保存して下さい。";

// %1 the line, %2 the column.
constexpr std::string_view PlaceOf = "%1行%2列";

// Where the text that precedes a place ends: its line and the column of the
// character after it, both from 1.
SourceNote After(std::string_view decoded)
{
    SourceNote at{1, 1, {}};
    while (!decoded.empty()) {
        const std::string_view character = utf8::First(decoded);
        decoded.remove_prefix(character.size());
        if (character == "\n") {
            ++at.line;
            at.column = 1;
        } else {
            ++at.column;
        }
    }
    return at;
}

std::string Place(const SourceNote& at)
{
    return Filled(PlaceOf, {std::to_string(at.line), std::to_string(at.column)});
}

// UTF-16 after its mark; the place and the units of the first that do not
// read (an unpaired surrogate, an odd byte at the end).
DecodedSource DecodeUtf16(std::string_view bytes, SourceEncoding encoding)
{
    const bool little = encoding == SourceEncoding::Utf16LittleEndian;
    DecodedSource decoded;
    decoded.encoding = encoding;
    decoded.text.reserve(bytes.size() + bytes.size() / 2);
    const auto unit = [&](std::size_t at) {
        const auto first = static_cast<unsigned char>(bytes[at]);
        const auto second = static_cast<unsigned char>(bytes[at + 1]);
        return static_cast<std::uint16_t>(little ? first | (second << 8) : (first << 8) | second);
    };
    const auto broken = [&](std::size_t at, std::size_t length, std::string_view what) {
        SourceNote note = After(decoded.text);
        note.message = Filled(Utf16Broken, {EncodingName(encoding), Place(note), std::to_string(at + 3),
                                            utf8::EscapedBytes(bytes.substr(at, length)), what});
        decoded.fault = std::move(note);
    };
    std::size_t at = 0;
    for (; at + 1 < bytes.size(); at += 2) {
        const std::uint16_t first = unit(at);
        if (first < 0xD800 || first > 0xDFFF) {
            utf8::Append(decoded.text, first);
            continue;
        }
        if (first <= 0xDBFF && at + 3 < bytes.size()) {
            const std::uint16_t second = unit(at + 2);
            if (second >= 0xDC00 && second <= 0xDFFF) {
                utf8::Append(decoded.text, 0x10000 + ((first - 0xD800) << 10) + (second - 0xDC00));
                at += 2;
                continue;
            }
        }
        if (!decoded.fault)
            broken(at, 2, UnpairedSurrogate);
        decoded.text += utf8::Replacement;
    }
    if (at < bytes.size()) {
        if (!decoded.fault)
            broken(at, 1, OddLastByte);
        decoded.text += utf8::Replacement;
    }
    return decoded;
}

// Where the first byte that does not read in code page 932 stands; nothing
// when every byte reads.
std::optional<std::size_t> FirstCodePageFault(std::string_view bytes)
{
    for (std::size_t at = 0; at < bytes.size();) {
        const std::size_t length = cp932::CharacterLength(bytes.substr(at));
        if (length == 0)
            return at;
        at += length;
    }
    return std::nullopt;
}

// The byte that starts no character of the code page, with the byte after
// it where it leads a pair that is none.
std::string_view CodePageBadBytes(std::string_view bytes, std::size_t at)
{
    const auto lead = static_cast<unsigned char>(bytes[at]);
    const bool leads = (lead >= 0x81 && lead <= 0x9F) || (lead >= 0xE0 && lead <= 0xFC);
    return bytes.substr(at, leads && at + 1 < bytes.size() ? 2 : 1);
}

// The first byte sequence that is not UTF-8, and where it begins.
std::size_t FirstBrokenUtf8(std::string_view bytes, std::string_view& broken)
{
    for (std::size_t at = 0; at < bytes.size();) {
        const std::string_view character = utf8::First(bytes.substr(at));
        if (!utf8::IsValid(character)) {
            broken = character;
            return at;
        }
        at += character.size();
    }
    return bytes.size();
}

// The bytes as UTF-8 reads them, each broken byte U+FFFD.
std::string WithReplacements(std::string_view bytes)
{
    std::string text;
    text.reserve(bytes.size());
    while (!bytes.empty()) {
        const std::string_view character = utf8::First(bytes);
        text += utf8::IsValid(character) ? character : utf8::Replacement;
        bytes.remove_prefix(character.size());
    }
    return text;
}

bool EndsWithIgnoringCase(std::string_view path, std::string_view suffix)
{
    if (path.size() < suffix.size())
        return false;
    const std::string_view end = path.substr(path.size() - suffix.size());
    for (std::size_t i = 0; i < suffix.size(); ++i) {
        const char c = end[i] >= 'A' && end[i] <= 'Z' ? static_cast<char>(end[i] - 'A' + 'a') : end[i];
        if (c != suffix[i])
            return false;
    }
    return true;
}

} // namespace

std::string_view EncodingName(SourceEncoding encoding)
{
    switch (encoding) {
    case SourceEncoding::Utf8: return "UTF-8";
    case SourceEncoding::Utf8WithMark: return "UTF-8（BOM付き）";
    case SourceEncoding::Utf16LittleEndian: return "UTF-16LE（BOM付き）";
    case SourceEncoding::Utf16BigEndian: return "UTF-16BE（BOM付き）";
    case SourceEncoding::CodePage932: return "コードページ932（Shift_JIS）";
    }
    return "UTF-8";
}

DecodedSource DecodeSource(std::string_view bytes)
{
    if (bytes.starts_with(LittleEndianMark))
        return DecodeUtf16(bytes.substr(LittleEndianMark.size()), SourceEncoding::Utf16LittleEndian);
    if (bytes.starts_with(BigEndianMark))
        return DecodeUtf16(bytes.substr(BigEndianMark.size()), SourceEncoding::Utf16BigEndian);

    DecodedSource decoded;
    std::string_view text = bytes;
    if (text.starts_with(utf8::ByteOrderMark)) {
        text.remove_prefix(utf8::ByteOrderMark.size());
        decoded.encoding = SourceEncoding::Utf8WithMark;
    }
    std::string_view broken;
    const std::size_t at = FirstBrokenUtf8(text, broken);
    if (at == text.size()) {
        decoded.text = std::string(text);
        return decoded;
    }
    SourceNote note = After(text.substr(0, at));
    const std::string byte = std::to_string(at + 1 + (bytes.size() - text.size()));
    if (decoded.encoding == SourceEncoding::Utf8WithMark) {
        // A byte order mark of UTF-8 says what the author meant: its broken
        // bytes are not another code page's.
        note.message = Filled(BrokenAfterUtf8Mark, {Place(note), byte, utf8::EscapedBytes(broken)});
    } else if (const std::optional<std::size_t> fault = FirstCodePageFault(text)) {
        note.message =
            Filled(InNoEncoding,
                   {Place(note), byte, utf8::EscapedBytes(broken), Place(After(cp932::Decode(text.substr(0, *fault)))),
                    std::to_string(*fault + 1), utf8::EscapedBytes(CodePageBadBytes(text, *fault))});
    } else {
        decoded.text = cp932::Decode(text);
        decoded.encoding = SourceEncoding::CodePage932;
        return decoded;
    }
    decoded.text = WithReplacements(text);
    decoded.fault = std::move(note);
    return decoded;
}

SourceSeparator SeparatorOf(std::string_view path)
{
    return EndsWithIgnoringCase(path, ".csv") ? SourceSeparator::Comma : SourceSeparator::Tab;
}

std::string_view SeparatorName(SourceSeparator separator)
{
    return separator == SourceSeparator::Comma ? "コンマ" : "タブ";
}

bool IsSourceName(std::string_view path)
{
    return EndsWithIgnoringCase(path, ".txt") || EndsWithIgnoringCase(path, ".csv");
}

} // namespace ordavia::dat
