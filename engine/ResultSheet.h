#pragma once

#include "CodePage932.h"
#include "DialogsInterface.h"
#include "GameState.h"

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace ordavia {

// Keeps the two score characters of the result code apart: 32 puts the upper
// half of the score range (64-100) on printable characters.
inline constexpr int ResultCodeShift = 32;

// Asks for the handle name until it is usable: nothing when the player
// cancels; an empty name or one with a character that has no code in code
// page 932 is explained and asked again.
std::optional<std::string> AskHandleName(DialogsInterface& dialogs);

// The result code of a usable handle name.
std::string ResultCode(std::string_view handleName, double score);

// The character for a single-byte code in the result code (UTF-8). The code
// is taken modulo 256, as a byte would hold it; 0-127 give the ASCII
// character, control characters included, 161-223 the half-width katakana of
// that byte, and the rest (lead bytes and unassigned codes, which have no
// character of their own) give "？", so a saved sheet never holds a broken
// byte sequence.
std::string ResultCodeCharacter(long long code);

// What the sheet writes for a control character of the data name (C0, DEL,
// C1, U+2028 and U+2029), which would start a line of its own or act on a
// screen: a character that shows, and that code page 932 has.
inline constexpr std::string_view ControlStandIn = "〓";
// What it writes for a character that code page 932 lacks, as Windows
// writes such a character of a name in its code page.
inline constexpr std::string_view LackingStandIn = "?";

// The data name as the sheet writes it: the display text of the name, its
// control characters and the characters that code page 932 lacks (bytes
// that are not UTF-8 among them) written as their stand-ins.
struct SheetDataName {
    std::string text;
    bool lacking = false; // a character was written as LackingStandIn
};
SheetDataName DataNameInSheet(const Cell& dataName);

// The lines of the result sheet, top to bottom; the third is left empty.
struct SheetLine {
    static constexpr std::size_t DataName = 0, HandleName = 1, Gap = 2, Score = 3, Level = 4, ResultCode = 5;
};
using SheetLines = std::array<std::string, 6>;

// The preview shows the sheet without its empty line, and its score without
// "点".
struct PreviewLine {
    static constexpr std::size_t DataName = 0, HandleName = 1, Score = 2, Level = 3, ResultCode = 4;
};
using PreviewLines = std::array<std::string, 5>;

// The six lines of the result sheet (saved and printed); the data name as
// DataNameInSheet writes it, so that the sheet always has its six lines.
SheetLines MakeSheetLines(const GameState& state, std::string_view handleName);

// The five lines of the preview: sheet lines 1, 2, 4 (without "点"), 5, 6.
PreviewLines MakePreviewLines(const GameState& state, std::string_view handleName);

// The sheet in code page 932, each line ending in CR LF; or the first
// character of a line that has no code page 932 form.
cp932::EncodeResult EncodeSheet(const SheetLines& lines);

// More than any sheet holds: a handle name of 32,767 double-byte
// characters, the most an input box takes, fills 64 KiB.
inline constexpr std::size_t LongestResultSheet = 128 * 1024;

// Whether a file's bytes are a result sheet, one that a save may replace
// without asking: at most LongestResultSheet bytes of code page 932 that
// end in CR LF, the first line beginning "データ名：　", and later lines,
// in this order, beginning "ハンドル名：　", empty, "あなたの点数は：　"
// (ending "点"), "あなたのレベルは：　" (ending "レベル") and "パスワード：　".
// Whatever follows a label is not looked at: a result code may hold a line
// break of its own.
bool IsResultSheet(std::string_view bytes);

} // namespace ordavia
