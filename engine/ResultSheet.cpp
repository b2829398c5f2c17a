/*
 * Builds the text of a result sheet, encodes it in code page 932 and recognises such a sheet again
 * from its bytes. MakePreviewLines composes the labelled lines, MakeSheetLines derives the sheet
 * from them, and EncodeSheet turns that into bytes. The handle name is expected to have passed
 * AskHandleName, which accepts only names that can be encoded, while the data name is made
 * encodable character by character. IsResultSheet searches for the same label constants that the
 * lines are built from, so writer and recogniser have to change together.
 */
#include "ResultSheet.h"

#include "CodePage932.h"
#include "Filled.h"
#include "Utf8.h"

#include <cmath>

namespace ordavia {

namespace {

constexpr std::string_view HandleNamePrompt = "ハンドル名を入力して下さい";
constexpr std::string_view HandleNameCaption = "ハンドル名の入力";
constexpr std::string_view EmptyNameMessage = "ハンドル名が入力されていません。ハンドル名を入力して下さい。";

// These labels are also what IsResultSheet looks for: after a change to one, sheets saved with the
// old wording are no longer recognised.
constexpr std::string_view DataNameLabel = "データ名：　";
constexpr std::string_view HandleNameLabel = "ハンドル名：　";
constexpr std::string_view ScoreLabel = "あなたの点数は：　";
constexpr std::string_view ScoreUnit = "点";
constexpr std::string_view LevelLabel = "あなたのレベルは：　";
constexpr std::string_view LevelUnit = "レベル";
constexpr std::string_view CodeLabel = "パスワード：　";

// Stands for codes that have no single-byte character of their own.
constexpr std::string_view NoCharacter = "？";

// %1 the character.
constexpr std::string_view UnusableCharacterMessage =
    "ハンドル名に使えない文字「%1」が含まれています。別の文字で入力して下さい。";

// The byte that a rounded code leaves, as a byte would hold it.
long long ByteOf(double code)
{
    // fmod keeps the sign of its first argument, so a negative remainder is moved up by 256: a
    // score of 10 less ResultCodeShift is -22, which becomes 234.
    double byte = std::fmod(RoundHalfEven(code), 256.0);
    if (byte < 0)
        byte += 256.0;
    return static_cast<long long>(byte);
}

// Part one: the code of the name's first character in code page 932.
std::string FirstCharacterCode(std::string_view handleName)
{
    // Without a code for the first character this part is empty, and the result code consists of
    // the two score characters alone.
    const auto encoded = cp932::Encode(utf8::First(handleName));
    if (!encoded.bytes || encoded.bytes->empty())
        return {};
    const std::string& bytes = *encoded.bytes;
    const int lead = static_cast<unsigned char>(bytes[0]);
    if (bytes.size() == 1)
        return std::to_string(lead);
    // For example, "あ" is 0x82 0xA0: 130 * 256 + 160 - 65536 gives "-32096", whereas the single
    // byte of "A" gives "65".
    const int trail = static_cast<unsigned char>(bytes[1]);
    // Lead bytes are 0x81 and up, so a double-byte code is always negative
    // as a signed 16-bit number.
    return std::to_string(lead * 256 + trail - 65536);
}

// C0 and C1 controls, DEL, and the line and paragraph separators.
bool IsControlOrSeparator(std::string_view character)
{
    return utf8::IsControl(character) || character == "\xE2\x80\xA8" || character == "\xE2\x80\xA9"; // U+2028, U+2029
}

} // namespace

SheetDataName DataNameInSheet(const Cell& dataName)
{
    const std::string name = DisplayText(dataName);
    SheetDataName written;
    for (std::string_view rest = name; !rest.empty();) {
        const std::string_view character = utf8::First(rest);
        rest.remove_prefix(character.size());
        // Tested before the encoding, since code page 932 has codes for controls such as CR and
        // LF; let through, they would split the data name's line.
        if (IsControlOrSeparator(character)) {
            written.text += ControlStandIn;
        } else if (cp932::Encode(character)) {
            written.text += character;
        } else {
            written.text += LackingStandIn;
            written.lacking = true;
        }
    }
    return written;
}

std::optional<std::string> AskHandleName(DialogsInterface& dialogs)
{
    for (;;) {
        std::optional<std::string> name = dialogs.InputBox(HandleNamePrompt, HandleNameCaption);
        if (!name)
            return std::nullopt;
        if (name->empty()) {
            dialogs.MsgBox(EmptyNameMessage, MessageButtons::OK, MessageIcon::Warning, HandleNameCaption);
            continue;
        }
        // The whole name is checked, although the result code uses only its first character,
        // because the name also goes into the sheet that EncodeSheet encodes.
        const auto encoded = cp932::Encode(*name);
        if (!encoded.bytes) {
            dialogs.MsgBox(Filled(UnusableCharacterMessage, {encoded.badCharacter}), MessageButtons::OK,
                           MessageIcon::Warning, HandleNameCaption);
            continue;
        }
        return name;
    }
}

std::string ResultCodeCharacter(long long code)
{
    // The remainder of a negative number is negative or zero in C++, hence the added 256 and the
    // second modulo: -22 becomes 234, and 300 becomes 44.
    const long long byte = ((code % 256) + 256) % 256;
    if (byte < 128)
        return std::string(1, static_cast<char>(byte));
    // The katakana follow the byte order without gaps, so the offset carries over: 0xB1 is 16 past
    // 0xA1 and gives U+FF71.
    if (byte >= 0xA1 && byte <= 0xDF) {
        // Half-width katakana U+FF61 to U+FF9F.
        std::string character;
        utf8::Append(character, static_cast<char32_t>(0xFF61 + (byte - 0xA1)));
        return character;
    }
    return std::string(NoCharacter);
}

std::string ResultCode(std::string_view handleName, double score)
{
    // The name "A" with a score of 100 gives "65Dd": 65 for the name, 100 - 32 = 68 for "D" and
    // 100 for "d".
    return FirstCharacterCode(handleName) + ResultCodeCharacter(ByteOf(score - ResultCodeShift)) +
           ResultCodeCharacter(ByteOf(score));
}

SheetLines MakeSheetLines(const GameState& state, std::string_view handleName)
{
    const PreviewLines shown = MakePreviewLines(state, handleName);
    // The Gap line is never assigned and stays the empty string it starts as.
    SheetLines lines;
    lines[SheetLine::DataName] = shown[PreviewLine::DataName];
    lines[SheetLine::HandleName] = shown[PreviewLine::HandleName];
    lines[SheetLine::Score] = shown[PreviewLine::Score] + std::string(ScoreUnit);
    lines[SheetLine::Level] = shown[PreviewLine::Level];
    lines[SheetLine::ResultCode] = shown[PreviewLine::ResultCode];
    return lines;
}

PreviewLines MakePreviewLines(const GameState& state, std::string_view handleName)
{
    PreviewLines lines;
    lines[PreviewLine::DataName] = std::string(DataNameLabel) + DataNameInSheet(state.dataName).text;
    lines[PreviewLine::HandleName] = std::string(HandleNameLabel) + std::string(handleName);
    lines[PreviewLine::Score] = std::string(ScoreLabel) + DisplayText(state.score);
    lines[PreviewLine::Level] = std::string(LevelLabel) + state.levelTitle + std::string(LevelUnit);
    // The code is computed from the score's numeric value, while the score line above shows the
    // cell's display text.
    lines[PreviewLine::ResultCode] = std::string(CodeLabel) + ResultCode(handleName, NumberOrZero(state.score));
    return lines;
}

cp932::EncodeResult EncodeSheet(const SheetLines& lines)
{
    cp932::EncodeResult result;
    std::string bytes;
    for (const std::string& line : lines) {
        auto encoded = cp932::Encode(line);
        // One line that cannot be encoded fails the whole sheet: bytes stays unset, so a caller
        // never gets part of a sheet.
        if (!encoded.bytes) {
            result.badCharacter = encoded.badCharacter;
            return result;
        }
        bytes += *encoded.bytes;
        // The last line gets its CR LF too, which IsResultSheet requires at the end.
        bytes += "\r\n";
    }
    result.bytes = std::move(bytes);
    return result;
}

bool IsResultSheet(std::string_view bytes)
{
    if (bytes.size() > LongestResultSheet)
        return false;
    // Every byte has to belong to a character of the code page before the text is decoded and
    // searched.
    for (std::string_view rest = bytes; !rest.empty();) {
        const std::size_t length = cp932::CharacterLength(rest);
        if (length == 0)
            return false;
        rest.remove_prefix(length);
    }
    const std::string text = cp932::Decode(bytes);
    constexpr std::string_view LineEnd = "\r\n";
    if (!text.starts_with(DataNameLabel) || !text.ends_with(LineEnd))
        return false;
    // Each label at the start of a line after the one before.
    const std::string joints[] = {
        std::string(LineEnd) + std::string(HandleNameLabel),
        std::string(LineEnd) + std::string(LineEnd) + std::string(ScoreLabel),
        std::string(ScoreUnit) + std::string(LineEnd) + std::string(LevelLabel),
        std::string(LevelUnit) + std::string(LineEnd) + std::string(CodeLabel),
    };
    // Each search starts where the previous joint ended, which enforces the order of the labels.
    // Lines are not counted, because a score of 42 puts character 42 - 32 = 10, a line feed, into
    // the result code.
    std::size_t at = DataNameLabel.size();
    for (const std::string& joint : joints) {
        at = text.find(joint, at);
        if (at == std::string::npos)
            return false;
        at += joint.size();
    }
    return true;
}

} // namespace ordavia
