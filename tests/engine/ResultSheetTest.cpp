/*
 * Checks the text and bytes of a result sheet: six lines made from a finished game and a handle
 * name, encoded in code page 932 with CR LF line ends. MakeSheetLines builds the lines, including
 * the password from ResultCode, and EncodeSheet turns them into bytes or names the character it
 * cannot encode. Data names are repaired on the way, while AskHandleName refuses unusable handle
 * names. IsResultSheet goes the other way and tells from the bytes whether a file is such a sheet.
 */
#include "ResultSheet.h"

#include "FakeDialogs.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace ordavia {
namespace {

using testing::FakeDialogs;

// Takes two digits at a time, so 0d0a gives CR and LF; a digit left without a partner is dropped.
std::string FromHex(std::string_view hex)
{
    std::string bytes;
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2)
        bytes += static_cast<char>(std::stoi(std::string(hex.substr(i, 2)), nullptr, 16));
    return bytes;
}

// A game at its end: question number 21 is one past the last of the 20 questions.
GameState Result(Cell dataName, double score, std::string levelTitle)
{
    GameState state;
    state.dataName = std::move(dataName);
    state.score = score;
    state.questionNumber = 21;
    state.screen = Screen::Result;
    state.levelTitle = std::move(levelTitle);
    return state;
}

struct CodeCase {
    const char* name;
    double score;
    std::string expected;
};

TEST(ResultCode, FirstCharacterAndTwoScoreCharacters)
{
    // The code is the first character's code page 932 value in decimal, followed by the characters
    // for the score minus 32 and for the score. A two-byte value is read as a signed 16-bit
    // number: 0x8E52 is 36434, and less 65536 that is -29102. Subtraction comes before rounding,
    // and a lead byte, which is no character by itself, is shown as ？. The case ending in NUL adds
    // it separately because a string made from a literal stops at the first NUL.
    const CodeCase cases[] = {
        {"Tanuki", 85,
         "84"
         "5"
         "U"},             // T is 84; 85-32 = 53 "5"; 85 "U"
        {"T", 85, "845U"}, // only the first character counts
        {"t", 100, "116Dd"},
        {"山道", 85,
         "-29102"
         "5"
         "U"}, // 山 is 0x8E52
        {"アイ", 64,
         "-31935"
         " "
         "@"},               // full-width katakana: negative
        {"ｱｲ", 64, "177 @"}, // half-width katakana: 161-223
        {"ﾟ", 64, "223 @"},
        {"A", 64.5, "65 @"},                  // 64.5 rounds to even 64, 32.5 to 32
        {"A", 65.5, "65\"B"},                 // 65.5 rounds to 66, 33.5 to 34
        {"A", 42, "65\n*"},                   // a control character stays as it is
        {"A", 0, std::string("65？") + '\0'}, // -32 wraps to 224, a lead byte
        {"A", 193,
         "65"
         "｡"
         "ﾁ"},               // 161 is ｡, 193 is ﾁ
        {"A", 130, "65b？"}, // 130 is a lead byte
        // The last half-width katakana, 223, and the lead byte after it.
        {"A", 223, "65ｿﾟ"},            // 191 is ｿ, 223 is ﾟ
        {"A", -1, "65ﾟ？"},            // -33 wraps to 223, -1 to 255
        {"A", 224, "65ﾀ？"},           // 192 is ﾀ, 224 a lead byte
        {"A", 32 + 161 + 256, "65｡ﾁ"}, // codes wrap modulo 256
    };
    for (const CodeCase& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " " + std::to_string(c.score));
        EXPECT_EQ(ResultCode(c.name, c.score), c.expected);
    }
}

TEST(ResultCode, CharactersOutsideAsciiAlwaysEncode)
{
    // The range goes more than 256 beyond both ends of a byte, so each byte value comes up
    // directly and after wrapping from either side.
    for (long long code = -300; code < 600; ++code) {
        SCOPED_TRACE(code);
        const std::string character = ResultCodeCharacter(code);
        SheetLines lines{};
        lines[SheetLine::ResultCode] = character;
        EXPECT_TRUE(EncodeSheet(lines).bytes.has_value());
    }
}

TEST(ResultSheet, SixLinesAndFivePreviewLines)
{
    const GameState state = Result(Cell("公平な判断"), 85, "高等裁判所裁判官");
    const SheetLines lines = MakeSheetLines(state, "Tanuki");
    const SheetLines expected = {
        "データ名：　公平な判断",
        "ハンドル名：　Tanuki",
        "",
        "あなたの点数は：　85点",
        "あなたのレベルは：　高等裁判所裁判官レベル",
        "パスワード：　845U",
    };
    EXPECT_EQ(lines, expected);

    const PreviewLines preview = MakePreviewLines(state, "Tanuki");
    // The preview drops the empty line and the 点 after the score; its other lines must equal those
    // of the sheet.
    const PreviewLines expectedPreview = {expected[0], expected[1], "あなたの点数は：　85", expected[4], expected[5]};
    EXPECT_EQ(preview, expectedPreview);
}

TEST(ResultSheet, NumbersUseTheirDisplayText)
{
    const GameState state = Result(Cell(2024.0), 37.5, "大学生");
    const SheetLines lines = MakeSheetLines(state, "x");
    EXPECT_EQ(lines[SheetLine::DataName], "データ名：　2024");
    EXPECT_EQ(lines[SheetLine::Score], "あなたの点数は：　37.5点");
}

TEST(ResultSheet, ExactBytes)
{
    struct BytesCase {
        GameState state;
        const char* handleName;
        const char* hex;
    };
    // In the second case the score 13 gives 13 - 32 = -19, which wraps to 237, a lead byte, so ？
    // is written as 8148. The score's own character is CR, 0d, and the line end follows it: the
    // sheet closes with 81480d0d0a.
    const BytesCase cases[] = {
        {Result(Cell("公平な判断"), 85, "高等裁判所裁判官"), "Tanuki",
         "8366815b835e96bc814681408cf695bd82c894bb92660d0a836e83938368838b96bc8146814054616e756b690d0a0d0a82a082c882bd8"
         "2cc"
         "935f909482cd814681403835935f0d0a82a082c882bd82cc838c8378838b82cd814681408d8293998dd994bb8f8a8dd994bb8aaf838c"
         "8378838b0d0a83708358838f815b836881468140383435550d0a"},
        // A kanji name and a score whose code ends in a carriage return.
        {Result(Cell("abc"), 13, "中学生"), "山道",
         "8366815b835e96bc814681406162630d0a836e83938368838b96bc814681408e5293b90d0a0d0a82a082c882bd82cc935f909482cd81"
         "4681403133935f0d0a82a082c882bd82cc838c8378838b82cd8146814092868a7790b6838c8378838b0d0a83708358838f815b836881"
         "4681402d323931303281480d0d0a"},
    };
    for (const BytesCase& c : cases) {
        SCOPED_TRACE(c.handleName);
        const cp932::EncodeResult sheet = EncodeSheet(MakeSheetLines(c.state, c.handleName));
        ASSERT_TRUE(sheet.bytes.has_value());
        EXPECT_EQ(*sheet.bytes, FromHex(c.hex));
    }
}

std::string Sjis(std::string_view utf8)
{
    return *cp932::Encode(utf8).bytes;
}

TEST(ResultSheet, LineWithoutCodePageFormIsAnError)
{
    // A handle name gets no replacement characters here, unlike a data name. Neither 测 nor 试 can
    // be encoded, and the first one is reported.
    const GameState state = Result(Cell("公平"), 50, "社会人");
    const cp932::EncodeResult sheet =
        EncodeSheet(MakeSheetLines(state, "测试")); // 测 is a simplified form with no code
    EXPECT_FALSE(sheet.bytes.has_value());
    EXPECT_EQ(sheet.badCharacter, "测");
}

// A question file's name is whatever the file system took: its control
// characters would add lines of their own to the sheet, and a character
// that code page 932 lacks would keep the sheet from being written at all.
TEST(ResultSheet, DataNameKeepsTheSheetToItsSixLines)
{
    // Control characters and line separators become 〓, one for each character, and leave lacking
    // false; a character without a code becomes ? and sets it. Bytes that are not UTF-8 count
    // singly, so the four in that case give four question marks. The NUL case passes its length of
    // 6, as the string would otherwise end after the n.
    const struct {
        const char* name;
        std::string dataName;
        std::string written;
        bool lacking;
    } cases[] = {
        {"a plain name", "公平な判断", "公平な判断", false},
        {"CR LF and ESC", "a\r\nb\x1b", "a〓〓b〓", false},
        {"a made-up score line", "x\r\nあなたの点数は：　100点", "x〓〓あなたの点数は：　100点", false},
        {"NUL, TAB and DEL", std::string("n\0u\tl\x7f", 6), "n〓u〓l〓", false},
        {"C1: U+0085 and U+009F", "a\u0085b\u009f", "a〓b〓", false},
        {"the line and paragraph separators", "a\u2028b\u2029", "a〓b〓", false},
        {"a character code page 932 lacks", "b😀", "b?", true},
        {"two that it lacks", "测试.v2", "??.v2", true},
        {"bytes that are not UTF-8", "\x8c\xf6\x95\xbd", "????", true},
        {"a look-alike that it maps", "波〜", "波〜", false},
        {"half-width katakana", "ｸｲｽﾞ", "ｸｲｽﾞ", false},
        {"a control and a character it lacks", "\x1b[31m😀", "〓[31m?", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const SheetDataName written = DataNameInSheet(Cell(c.dataName));
        EXPECT_EQ(written.text, c.written);
        EXPECT_EQ(written.lacking, c.lacking);

        const cp932::EncodeResult sheet = EncodeSheet(MakeSheetLines(Result(Cell(c.dataName), 85, "社会人"), "T"));
        ASSERT_TRUE(sheet.bytes.has_value()) << sheet.badCharacter;
        EXPECT_EQ(sheet.bytes->substr(0, sheet.bytes->find("\r\n")), Sjis("データ名：　" + c.written));
        const std::string text = cp932::Decode(*sheet.bytes);
        std::size_t lineEnds = 0;
        for (std::size_t at = text.find("\r\n"); at != std::string::npos; at = text.find("\r\n", at + 2))
            ++lineEnds;
        EXPECT_EQ(lineEnds, 6u);
        // Six pairs and six line feeds in total mean that no LF stands alone. Score 85 with T
        // gives 845U, so the password adds no line break of its own.
        EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 6);
        EXPECT_TRUE(IsResultSheet(*sheet.bytes));
        EXPECT_EQ(MakePreviewLines(Result(Cell(c.dataName), 85, "社会人"), "T")[PreviewLine::DataName],
                  "データ名：　" + c.written);
    }
}

// What the save replaces without asking: the sheets it writes, whatever
// their texts, and nothing else that a player might keep beside them.
TEST(ResultSheet, TellsASheetFromAnyOtherFile)
{
    const std::string made =
        *EncodeSheet(MakeSheetLines(Result(Cell("公平な判断"), 85, "高等裁判所裁判官"), "T")).bytes;
    // The code line belongs to a score of 40: 84 for T, then 40 - 32 = 8 as a control character,
    // then 40 as an opening bracket.
    const std::string sheet = "データ名：　前の問題\r\nハンドル名：　Tanuki\r\n\r\nあなたの点数は：　40点\r\n"
                              "あなたのレベルは：　中学生レベル\r\nパスワード：　84\x08(\r\n";
    struct SheetCase {
        const char* name;
        std::string bytes;
        bool isSheet;
    };
    // The near misses each depart from a real sheet in one respect, such as encoding, line ends, a
    // missing line, label order or length. The inserted 0x81 0x20 falls between two characters:
    // the label takes 12 bytes and the first four characters of the name 8, so offset 20 is a
    // boundary, and 0x20 cannot follow the lead byte 0x81. In the case that is too long, the
    // handle name by itself reaches LongestResultSheet and the labels push the sheet over it.
    const SheetCase cases[] = {
        {"a sheet the save wrote", made, true},
        {"a sheet with a control character in its code", Sjis(sheet), true},
        // 13 - 32 rounds to a byte of 237, shown as "？"; 13 is a CR.
        {"a sheet whose code ends in a line break",
         *EncodeSheet(MakeSheetLines(Result(Cell("abc"), 13, "中学生"), "山道")).bytes, true},
        {"a sheet with an empty data name and a long handle name",
         Sjis("データ名：　\r\nハンドル名：　" + std::string(60000, 'x') +
              "\r\n\r\nあなたの点数は：　0点\r\nあなたのレベルは：　小学生レベル\r\nパスワード：　120\r\n"),
         true},
        {"the same sheet in UTF-8", sheet, false},
        {"a sheet with LF line ends",
         Sjis("データ名：　a\nハンドル名：　b\n\nあなたの点数は：　1点\nあなたのレベルは：　小学生レベル\nパスワード："
              "　98\n"),
         false},
        {"a sheet without its last line end", Sjis(sheet.substr(0, sheet.size() - 2)), false},
        {"a sheet without its empty line",
         Sjis("データ名：　a\r\nハンドル名：　b\r\nあなたの点数は：　1点\r\n"
              "あなたのレベルは：　小学生レベル\r\nパスワード：　98\r\n"),
         false},
        {"labels out of order",
         Sjis("データ名：　a\r\nあなたのレベルは：　小学生レベル\r\nハンドル名：　b\r\n\r\n"
              "あなたの点数は：　1点\r\nパスワード：　98\r\n"),
         false},
        {"a byte that starts no character", made.substr(0, 20) + "\x81\x20" + made.substr(20), false},
        {"longer than any sheet",
         Sjis("データ名：　a\r\nハンドル名：　" + std::string(LongestResultSheet, 'x') +
              "\r\n\r\nあなたの点数は：　1点\r\nあなたのレベルは：　小学生レベル\r\nパスワード：　98\r\n"),
         false},
        {"a quiz source", "# 問題集\n第1問\t答え\t答え\t答え\t1\t2\t3\n", false},
        {"a question file", Sjis("\"第1問\",\"あ\",\"い\",\"う\",1,3,5\r\n"), false},
        {"an empty file", "", false},
    };
    for (const SheetCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(IsResultSheet(c.bytes), c.isSheet);
    }
}

TEST(HandleName, AskedWithPromptAndCaption)
{
    FakeDialogs dialogs;
    dialogs.inputs = {std::string("Tanuki")};
    EXPECT_EQ(AskHandleName(dialogs), "Tanuki");
    ASSERT_EQ(dialogs.prompts.size(), 1u);
    EXPECT_EQ(dialogs.prompts[0].prompt, "ハンドル名を入力して下さい");
    EXPECT_EQ(dialogs.prompts[0].caption, "ハンドル名の入力");
    EXPECT_TRUE(dialogs.messages.empty());
}

TEST(HandleName, CancelAbandons)
{
    FakeDialogs dialogs;
    dialogs.inputs = {std::nullopt};
    EXPECT_EQ(AskHandleName(dialogs), std::nullopt);
    EXPECT_TRUE(dialogs.messages.empty());
}

TEST(HandleName, UnusableNamesAreExplainedAndAskedAgain)
{
    FakeDialogs dialogs;
    // The first three answers are each refused with a message and a new prompt, and the fourth
    // ends the loop, which makes four prompts and three messages. The message quotes the unusable
    // character and not the whole name, so A😀 is explained with 「😀」.
    dialogs.inputs = {std::string(), std::string("A😀"), std::string("测"), std::string("山道")};
    EXPECT_EQ(AskHandleName(dialogs), "山道");
    EXPECT_EQ(dialogs.prompts.size(), 4u);
    ASSERT_EQ(dialogs.messages.size(), 3u);
    EXPECT_NE(dialogs.messages[0].text.find("入力されていません"), std::string::npos);
    EXPECT_NE(dialogs.messages[1].text.find("「😀」"), std::string::npos);
    EXPECT_NE(dialogs.messages[2].text.find("「测」"), std::string::npos);
    for (const auto& message : dialogs.messages)
        EXPECT_EQ(message.buttons, MessageButtons::OK);
}

TEST(HandleName, CancelAfterARefusalStillAbandons)
{
    FakeDialogs dialogs;
    // An empty answer asks again, but std::nullopt ends the asking at once and brings no second
    // message.
    dialogs.inputs = {std::string(), std::nullopt};
    EXPECT_EQ(AskHandleName(dialogs), std::nullopt);
    EXPECT_EQ(dialogs.messages.size(), 1u);
}

} // namespace
} // namespace ordavia
