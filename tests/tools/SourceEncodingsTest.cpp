#include "SourceEncodings.h"
#include "ToolTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace ordavia::dat {
namespace {

// "公平\n𠮷a": a kanji pair, a line end, a character beyond UTF-16's first
// plane (a surrogate pair there) and ASCII.
const std::string Text = "公平\n\xF0\xA0\xAE\xB7"
                         "a";

TEST(DecodeSource, ReadsEachEncodingAWindowsProgramSaves)
{
    const struct {
        const char* name;
        std::string bytes;
        std::string text;
        SourceEncoding encoding;
    } cases[] = {
        {"UTF-8", Text, Text, SourceEncoding::Utf8},
        {"UTF-8 with its mark", "\xEF\xBB\xBF" + Text, Text, SourceEncoding::Utf8WithMark},
        {"UTF-16, little end first", std::string("\xFF\xFE\x6C\x51\x73\x5E\x0A\x00\x42\xD8\xB7\xDF\x61\x00", 14), Text,
         SourceEncoding::Utf16LittleEndian},
        {"UTF-16, big end first", std::string("\xFE\xFF\x51\x6C\x5E\x73\x00\x0A\xD8\x42\xDF\xB7\x00\x61", 14), Text,
         SourceEncoding::Utf16BigEndian},
        // Notepad's and Excel's "ANSI": 公平 and half-width ｱ.
        {"code page 932", "\x8C\xF6\x95\xBD\r\n\xB1", "公平\r\nｱ", SourceEncoding::CodePage932},
        {"nothing at all", "", "", SourceEncoding::Utf8},
        // ASCII is UTF-8 first, whatever else it could be.
        {"ASCII", "a\tb", "a\tb", SourceEncoding::Utf8},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const DecodedSource decoded = DecodeSource(c.bytes);
        EXPECT_TRUE(decoded) << decoded.fault->message;
        EXPECT_EQ(decoded.text, c.text);
        EXPECT_EQ(decoded.encoding, c.encoding);
    }
}

// Where the bytes fit no encoding, the note says where and what each
// encoding tried made of them; the text keeps every byte that did read.
TEST(DecodeSource, SaysWhereAndWhatWasTriedWhenNoEncodingFits)
{
    const struct {
        const char* name;
        std::string bytes;
        int line;
        int column;
        std::string says;
    } cases[] = {
        // 公 in UTF-8, then 0x82 0x20: a code page 932 pair cut by a space.
        {"neither UTF-8 nor code page 932", "a\n\xE5\x85\xAC\x82 b", 2, 2,
         "2行2列（6バイト目）の\\x82は、UTF-8として読めません。コードページ932（Shift_"
         "JIS）としても、2行3列（6バイト目）の"
         "\\x82\\x20が読めません。"},
        {"a broken byte after UTF-8's mark", "\xEF\xBB\xBF\x8C\xF6", 1, 1,
         "1行1列（4バイト目）の\\x8Cは、UTF-8として読めません（ソースはUTF-8のバイト順マークで始まっています）。"},
        {"an unpaired surrogate", std::string("\xFF\xFE\x61\x00\x0A\x00\x00\xD8\x62\x00", 10), 2, 1,
         "このソースはUTF-"
         "16LE（BOM付き）のバイト順マークで始まりますが、2行1列（7バイト目）の\\x00\\xD8は対になっていない"
         "サロゲートで、UTF-16として読めません。"},
        {"an odd last byte", std::string("\xFE\xFF\x00\x61\x00", 5), 1, 2,
         "1行2列（5バイト目）の\\x00は最後の半端な1バイトで、"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const DecodedSource decoded = DecodeSource(c.bytes);
        ASSERT_FALSE(decoded);
        EXPECT_EQ(decoded.fault->line, c.line);
        EXPECT_EQ(decoded.fault->column, c.column);
        EXPECT_NE(decoded.fault->message.find(c.says), std::string::npos) << decoded.fault->message;
        EXPECT_NE(decoded.text.find("\xEF\xBF\xBD"), std::string::npos);
    }
    EXPECT_EQ(DecodeSource("a\n\xE5\x85\xAC\x82 b").text, "a\n公\xEF\xBF\xBD b");
}

TEST(SourceNames, TellSourcesAndTheirSeparatorsInAnyCase)
{
    for (const char* name : {"quiz.txt", "QUIZ.TXT", "quiz.csv", "Quiz.Csv"})
        EXPECT_TRUE(IsSourceName(name)) << name;
    for (const char* name : {"quiz.dat", "quiz.txt.dat", "csv", "quiz.tsv"})
        EXPECT_FALSE(IsSourceName(name)) << name;
    EXPECT_EQ(SeparatorOf("a/quiz.CSV"), SourceSeparator::Comma);
    EXPECT_EQ(SeparatorOf("a.csv/quiz.txt"), SourceSeparator::Tab);
}

// A CSV cell holds commas in quotes, and reads back as written.
TEST(ParseSource, ReadsCommaSeparatedCellsWithTheUsualQuotes)
{
    auto lines = testing::SourceLines(testing::UniformQuiz());
    for (std::string& line : lines)
        std::replace(line.begin(), line.end(), '\t', ',');
    lines[0] = "\"兄弟で, ケーキを\",\"答え\"\"A\"\"\",答えB,答えC,0,-1.5,\"5\"";
    lines[1] = "問題2\t答え,答えB,答えC,0,3";
    const ParsedSource parsed = ParseSource(testing::JoinLines(lines, "\r\n"), nullptr, SourceSeparator::Comma);
    EXPECT_EQ(parsed.written[0],
              (std::vector<std::string>{"兄弟で, ケーキを", "答え\"A\"", "答えB", "答えC", "0", "-1.5", "5"}));
    // A tab is a text's own here, and a line short of columns says commas.
    EXPECT_EQ(parsed.written[1], (std::vector<std::string>{"問題2\t答え", "答えB", "答えC", "0", "3"}));
    ASSERT_FALSE(parsed.problems.empty());
    EXPECT_NE(parsed.problems.back().message.find("コンマで区切って"), std::string::npos)
        << parsed.problems.back().message;

    std::vector<std::vector<std::string>> rows = parsed.written;
    rows[1] = {"問題2", "a,b", "\"", "", " c ", "1", "2"};
    EXPECT_EQ(ParseSource(WrittenSource(rows, SourceSeparator::Comma), nullptr, SourceSeparator::Comma).written, rows);
}

} // namespace
} // namespace ordavia::dat
