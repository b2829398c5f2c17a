/*
 * Prints the result code for a handle name and a score given on the command line. RunCode counts
 * the operands and hands them to Code, which checks the name and the score before it asks
 * ResultCode for the code. Malformed input ends in a usage error, while a well-formed name that
 * the game cannot take gets one line and ExitRefused.
 */
#include "DatCommandLine.h"
#include "DatCommands.h"

#include "CodePage932.h"
#include "FieldReader.h"
#include "Filled.h"
#include "Printable.h"
#include "ResultSheet.h"
#include "Utf8.h"

#include <ostream>

namespace ordavia::dat {

namespace {

constexpr std::string_view Operands = "code にはハンドル名と点数を指定して下さい。";
constexpr std::string_view NameNotUtf8 = "ハンドル名がUTF-8として読めません。";
// %1 the score given, quoted.
constexpr std::string_view ScoreNotANumber = "点数%1は数値ではありません。";
constexpr std::string_view EmptyName = "ハンドル名が空です。ゲームは空のハンドル名では結果を出しません。";
// %1 the character.
constexpr std::string_view NotInCodePage932 =
    "ハンドル名の文字「%1」はコードページ932（Shift_JIS）にないため、ゲームでは使えません。";

constexpr Option CodeOptions[] = {
    {"--raw", false, {}, {}},
};

int RunCode(const Arguments& arguments, Console& console, BoardMeasureInterface*)
{
    // As this command takes dashed operands, a mistyped option is counted here too: "--rwa name 5"
    // makes three operands and is refused.
    if (arguments.operands.size() != 2)
        return UsageError(console, std::string(Operands));
    return Code(arguments.operands[0], arguments.operands[1], arguments.Has("--raw"), console);
}

} // namespace

// A code's name or score may well begin with "-".
const Command CodeCommand{"code", CodeOptions, true, RunCode};

std::string EscapedCode(std::string_view code)
{
    std::string shown;
    for (const char c : code) {
        const auto byte = static_cast<unsigned char>(c);
        // Without the cast, bytes from 0x80 up would be negative where char is signed, and would
        // be taken for control characters.
        if (byte >= 0x20 && byte != 0x7F) {
            shown += c;
            continue;
        }
        // U+2400 + byte, or U+2421 for DEL: E2 90 80 to E2 90 A1.
        shown += "\xE2\x90";
        // A line feed, 0x0A, gives 0x8A and so E2 90 8A, which is U+240A.
        shown += static_cast<char>(byte == 0x7F ? 0xA1 : 0x80 + byte);
    }
    return shown;
}

int Code(const std::string& name, const std::string& score, bool raw, Console& console)
{
    if (!utf8::IsValid(name))
        return UsageError(console, std::string(NameNotUtf8));
    const std::optional<double> value = ParseNumber(score);
    if (!value)
        return UsageError(console, Filled(ScoreNotANumber, {Quoted(score)}));
    // The game asks again for such names, so no code exists for them.
    if (name.empty()) {
        console.err << ProgramName << ": " << EmptyName << "\n";
        return ExitRefused;
    }
    // The encoding only tests that the name fits the code page; ResultCode is given the UTF-8
    // name.
    const auto encoded = cp932::Encode(name);
    if (!encoded.bytes) {
        console.err << ProgramName << ": " << Filled(NotInCodePage932, {encoded.badCharacter}) << "\n";
        return ExitRefused;
    }
    const std::string code = ResultCode(name, *value);
    // The raw form has no newline added, so the output holds the code's own bytes and nothing
    // else.
    if (raw)
        console.out << code;
    else
        console.out << EscapedCode(code) << "\n";
    return ExitAccepted;
}

} // namespace ordavia::dat
