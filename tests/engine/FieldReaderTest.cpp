/*
 * Tests how FieldReader cuts a file into fields and how FieldToCell and ParseNumber turn a field
 * into a cell. The reader's tests put bytes into a MemoryFiles under one path, open them and call
 * Next until it returns something other than Ok. That file can be told to fail its reads and
 * counts the bytes taken from it, so the tests check how much was read as well as what came out.
 * The conversion tests need no file and work on fields made by Plain and Quoted.
 */
#include "FieldReader.h"
#include "MemoryFiles.h"
#include "QuestionFile.h"
#include "QuizBytes.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <ostream>
#include <string>
#include <vector>

namespace ordavia {

// Lets failures show which field differs.
void PrintTo(const Field& field, std::ostream* os)
{
    *os << (field.quoted ? "quoted " : "plain ") << ::testing::PrintToString(field.bytes);
}
// EXPECT_EQ on fields and on vectors of fields needs this, and finds it because it stands in
// Field's own namespace. The quoted flag takes part, since a quoted 5 and a plain 5 become
// different cells.
bool operator==(const Field& a, const Field& b)
{
    return a.bytes == b.bytes && a.quoted == b.quoted;
}

namespace {

using testing::MemoryFiles;
using Status = FieldReader::Status;

Field Plain(std::string bytes)
{
    return {std::move(bytes), false};
}
Field Quoted(std::string bytes)
{
    return {std::move(bytes), true};
}

// The outcome of reading a whole file: the fields that came with Ok, in order, and the status
// after them.
struct Reading {
    std::vector<Field> fields;
    Status last = Status::Ok; // the status that ended the reading
};

// Gives each test its own in-memory files, so byte counts and failure settings do not carry over
// from one test to the next.
class FileFixture : public ::testing::Test {
protected:
    // Puts the bytes under the fixed path and opens them. The failure setting goes in between Add
    // and Open, so it is in place before the first read. The cases of
    // ReportsReadFailuresInsteadOfEnds take it as the number of reads that succeed: 0 fails the
    // first read, 1 the second.
    std::unique_ptr<InputFile> OpenBytes(std::string bytes, std::size_t failReadAfter = std::string::npos)
    {
        files.Add("/f.dat", std::move(bytes));
        files.files["/f.dat"].failReadAfter = failReadAfter;
        return files.Open("/f.dat").file;
    }

    // Reads until Next gives something other than Ok. The file is declared before the reader that
    // refers to it, so it is destroyed after the reader.
    Reading ReadBytes(std::string bytes, std::size_t failReadAfter = std::string::npos)
    {
        auto file = OpenBytes(std::move(bytes), failReadAfter);
        Reading reading;
        FieldReader reader(*file);
        Field field;
        // The assignment in the condition leaves the final status in the result, so a caller can
        // tell an end of file from a failure.
        while ((reading.last = reader.Next(field)) == Status::Ok)
            reading.fields.push_back(field);
        return reading;
    }

    MemoryFiles files;
};

struct SyntaxCase {
    const char* name;
    std::string bytes;
    std::vector<Field> fields;
};

void PrintTo(const SyntaxCase& c, std::ostream* os)
{
    *os << c.name;
}

class FieldSyntax : public FileFixture, public ::testing::WithParamInterface<SyntaxCase> {};

TEST_P(FieldSyntax, SplitsTheFileIntoFields)
{
    // Both the fields and the final status are checked: the right fields followed by an error
    // would otherwise pass.
    const Reading reading = ReadBytes(GetParam().bytes);
    EXPECT_EQ(reading.fields, GetParam().fields);
    EXPECT_EQ(reading.last, Status::EndOfFile);
}

// Bytes are given as the file holds them, in Shift-JIS where they go beyond ASCII. In the last
// case the literal is split after \x40, because a hex escape takes in every hex digit that follows
// and would swallow the letter a. A new case needs a name that still differs from the others once
// its punctuation has become underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, FieldSyntax,
    ::testing::Values(
        SyntaxCase{"commas", "a,b,c", {Plain("a"), Plain("b"), Plain("c")}},
        SyntaxCase{"quoted text holds commas", "\"a,b\",c", {Quoted("a,b"), Plain("c")}},
        SyntaxCase{"quoted text holds line breaks", "\"a\r\nb\",c", {Quoted("a\r\nb"), Plain("c")}},
        SyntaxCase{"blanks before fields are skipped", "  a,\t b,  \"c\"", {Plain("a"), Plain("b"), Quoted("c")}},
        SyntaxCase{"blanks after an unquoted field are dropped", "a  ,b\t", {Plain("a"), Plain("b")}},
        SyntaxCase{"blanks inside are kept", "a b,\" x \"", {Plain("a b"), Quoted(" x ")}},
        SyntaxCase{"CR LF", "a\r\nb\r\n", {Plain("a"), Plain("b")}},
        SyntaxCase{"LF", "a\nb\n", {Plain("a"), Plain("b")}}, SyntaxCase{"CR", "a\rb\r", {Plain("a"), Plain("b")}},
        SyntaxCase{"LF CR is two line breaks", "a\n\rb", {Plain("a"), Plain(""), Plain("b")}},
        SyntaxCase{"empty fields", ",a,,b", {Plain(""), Plain("a"), Plain(""), Plain("b")}},
        SyntaxCase{"a blank line is an empty field", "a\r\n\r\nb", {Plain("a"), Plain(""), Plain("b")}},
        SyntaxCase{"a comma before a line break leaves an empty field", "a,\r\nb", {Plain("a"), Plain(""), Plain("b")}},
        SyntaxCase{"a record spans lines",
                   "\"q\"\r\n\"a1\",\"a2\"\r\n5",
                   {Quoted("q"), Quoted("a1"), Quoted("a2"), Plain("5")}},
        SyntaxCase{"records share a line",
                   "1,2,3,4,5,6,7,8,9",
                   {Plain("1"), Plain("2"), Plain("3"), Plain("4"), Plain("5"), Plain("6"), Plain("7"), Plain("8"),
                    Plain("9")}},
        SyntaxCase{"quoted empty text", "\"\",a", {Quoted(""), Plain("a")}},
        SyntaxCase{"text after the closing quote is dropped", "\"ab\"cd,e", {Quoted("ab"), Plain("e")}},
        SyntaxCase{"a doubled quote ends the text", "\"ab\"\"cd\",e", {Quoted("ab"), Plain("e")}},
        SyntaxCase{"dropped text runs to a line break", "\"ab\" x\r\ne", {Quoted("ab"), Plain("e")}},
        SyntaxCase{"a quote inside an unquoted field is kept", "a\"b,c", {Plain("a\"b"), Plain("c")}},
        SyntaxCase{"an unclosed quote runs to the end", "\"ab,c\r\nd", {Quoted("ab,c\r\nd")}},
        SyntaxCase{"a final separator starts no field", "a,", {Plain("a")}}, SyntaxCase{"nothing", "", {}},
        SyntaxCase{"only blanks", "  \t ", {}},
        SyntaxCase{
            "trail bytes equal to a backslash", "\x83\x5c,\"\x95\x5c\"", {Plain("\x83\x5c"), Quoted("\x95\x5c")}},
        SyntaxCase{"a full-width space is not a blank",
                   "\x81\x40"
                   "a\x81\x40,b",
                   {Plain("\x81\x40"
                          "a\x81\x40"),
                    Plain("b")}}),
    [](const auto& info) {
        // GoogleTest takes only ASCII letters, digits and underscores in these names and refuses
        // duplicates, so "CR LF" becomes CR_LF. The cast matters because isalnum is undefined for
        // negative values other than EOF.
        std::string name;
        for (const char* p = info.param.name; *p; ++p)
            name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
        return name;
    });

struct LimitCase {
    const char* name;
    std::string bytes;
    Status status;
    std::size_t fieldBytes; // of the field read, when Ok
};

TEST_F(FileFixture, LimitsAFieldTo64KiB)
{
    // The limit applies to the bytes a field keeps, not to those passed over. One hundred blanks
    // before or after max letters do no harm, while max - 1 letters, a blank and a b make max + 1
    // bytes and are too long.
    constexpr std::size_t max = FieldReader::MaxFieldBytes;
    const LimitCase cases[] = {
        {"unquoted, exactly the limit", std::string(max, 'a') + ",b", Status::Ok, max},
        {"unquoted, one over", std::string(max + 1, 'a') + ",b", Status::TooLong, 0},
        {"quoted, exactly the limit", "\"" + std::string(max, 'a') + "\",b", Status::Ok, max},
        {"quoted, one over", "\"" + std::string(max + 1, 'a') + "\",b", Status::TooLong, 0},
        {"unclosed quote, one over", "\"" + std::string(max + 1, 'a'), Status::TooLong, 0},
        {"trailing blanks do not count", std::string(max, 'a') + std::string(100, ' ') + ",b", Status::Ok, max},
        {"inner blanks do", std::string(max - 1, 'a') + " b,c", Status::TooLong, 0},
        {"leading blanks do not", std::string(100, ' ') + std::string(max, 'a') + ",b", Status::Ok, max},
    };
    for (const LimitCase& c : cases) {
        SCOPED_TRACE(c.name);
        auto file = OpenBytes(c.bytes);
        FieldReader reader(*file);
        Field field;
        // An assertion rather than an expectation, since the checks below make sense only after
        // the expected status.
        ASSERT_EQ(reader.Next(field), c.status);
        if (c.status == Status::Ok) {
            EXPECT_EQ(field.bytes.size(), c.fieldBytes);
            // Finds any byte other than the letter a, such as a blank or quote kept by mistake. A
            // failure prints a position instead of the whole long text.
            EXPECT_EQ(field.bytes.find_first_not_of('a'), std::string::npos);
            ASSERT_EQ(reader.Next(field), Status::Ok); // the reader is back in step
            EXPECT_EQ(field.bytes, "b");
        }
    }
}

TEST_F(FileFixture, StopsReadingAtAnOverlongField)
{
    // A field of many megabytes without a separator is given up on at once.
    auto file = OpenBytes(std::string(8 << 20, 'a'));
    FieldReader reader(*file);
    Field field;
    EXPECT_EQ(reader.Next(field), Status::TooLong);
    // The reader fetches whole blocks, so the byte that breaks the limit may arrive with the rest
    // of its block. The bound allows for one such block and is far below the 8 MiB on offer.
    EXPECT_LE(files.bytesRead["/f.dat"], FieldReader::MaxFieldBytes + FieldReader::BlockBytes);
}

// Every byte read counts toward the reader's limit, whatever part of a field
// it belongs to; a field that needs one byte more stops there.
TEST_F(FileFixture, CountsEveryByteTowardOneLimit)
{
    // Small enough to count by hand. The first case has 2 + 95 + 2 = 99 bytes and ends normally;
    // the second has 2 + 98 = 100, just the limit, and must still be seen as the end of the file.
    // In the others, 200 bytes of one kind run past the limit before the field is complete.
    constexpr std::uint64_t limit = 100;
    const struct {
        const char* name;
        std::string bytes;
        std::size_t fieldsRead; // before the status below
        Status status;
    } cases[] = {
        {"fields within the limit", "a," + std::string(95, 'b') + ",c", 3, Status::EndOfFile},
        {"the last byte at the limit", "a," + std::string(98, 'b'), 2, Status::EndOfFile},
        {"blanks before a field", "a," + std::string(200, ' ') + "b", 1, Status::LimitReached},
        {"bytes after a closing quote", "\"a\"" + std::string(200, 'x') + ",b", 0, Status::LimitReached},
        {"blanks after an unquoted field", "a" + std::string(200, ' ') + ",b", 0, Status::LimitReached},
        {"an unclosed quote", "\"" + std::string(200, 'a'), 0, Status::LimitReached},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto file = OpenBytes(c.bytes);
        FieldReader reader(*file, limit);
        Field field;
        std::size_t fields = 0;
        Status status;
        while ((status = reader.Next(field)) == Status::Ok)
            ++fields;
        EXPECT_EQ(fields, c.fieldsRead);
        EXPECT_EQ(status, c.status);
        EXPECT_EQ(reader.Next(field), c.status); // and stays there
        // One byte past the limit tells whether the file ends there.
        EXPECT_LE(files.bytesRead["/f.dat"], limit + 1);
    }
}

TEST_F(FileFixture, TheQuestionFileLimitHolds147FieldsOfTheLongestKind)
{
    // Each field as long as it can be, quoted, with CR LF: all of them fit.
    const std::string longest = "\"" + std::string(FieldReader::MaxFieldBytes, 'a') + "\"\r\n";
    std::string bytes;
    for (int n = 0; n < 147; ++n)
        bytes += longest;
    // Ties the constant to its meaning: 147 times the longest field plus four bytes, for two
    // quotes, CR and LF. A change to either limit alone fails here first.
    ASSERT_EQ(bytes.size(), MaxQuestionFileBytesRead);
    // The extra bytes make the next call run into the limit; without them it would meet the end of
    // the file.
    auto file = OpenBytes(bytes + "more");
    FieldReader reader(*file, MaxQuestionFileBytesRead);
    Field field;
    for (int n = 0; n < 147; ++n)
        ASSERT_EQ(reader.Next(field), Status::Ok) << "field " << n;
    EXPECT_EQ(field.bytes.size(), FieldReader::MaxFieldBytes);
    EXPECT_EQ(reader.Next(field), Status::LimitReached);
}

TEST_F(FileFixture, ReportsReadFailuresInsteadOfEnds)
{
    // The lengths are set by the block size, so that the one read that succeeds ends at a chosen
    // place. Two blocks of letters carry a field over into the failing read. With block - 1
    // letters, the comma or the CR is the last byte of the first block, so the field is complete
    // although the reader cannot yet see whether LF follows.
    constexpr std::size_t block = FieldReader::BlockBytes;
    const struct {
        const char* name;
        std::string bytes;
        std::size_t failReadAfter;
        std::vector<Field> fields;
    } cases[] = {
        {"at the first read", "a,b", 0, {}},
        {"inside an unquoted field", std::string(2 * block, 'a') + ",b", 1, {}},
        {"inside a quoted field", "\"" + std::string(2 * block, 'a') + "\",b", 1, {}},
        {"while dropping text after a quote", "\"a\"" + std::string(2 * block, 'x') + ",b", 1, {}},
        // The field before the failure is whole and still comes through.
        {"after a field", std::string(block - 1, 'a') + ",b", 1, {Plain(std::string(block - 1, 'a'))}},
        {"between CR and LF", std::string(block - 1, 'a') + "\r\nb", 1, {Plain(std::string(block - 1, 'a'))}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto file = OpenBytes(c.bytes, c.failReadAfter);
        FieldReader reader(*file);
        Field field;
        for (const Field& expected : c.fields) {
            ASSERT_EQ(reader.Next(field), Status::Ok);
            EXPECT_EQ(field, expected);
        }
        // Must not be EndOfFile, or a file cut short by a failure would pass for a complete one.
        EXPECT_EQ(reader.Next(field), Status::ReadError);
        EXPECT_EQ(reader.Next(field), Status::ReadError); // and stays failed
    }
}

TEST_F(FileFixture, ReadsNothingPastTheBlockOfTheLastFieldAskedFor)
{
    // The quiz is followed by 16 MiB that no field asked for needs, so reading ahead would show in
    // the byte count.
    const std::string quiz = testing::QuizBytes();
    auto file = OpenBytes(quiz + std::string(16 << 20, 'x'));
    FieldReader reader(*file);
    Field field;
    for (int n = 0; n < 147; ++n)
        ASSERT_EQ(reader.Next(field), Status::Ok) << "field " << n;
    // The last field comes out as a lone zero only if the quiz's own bytes end it; otherwise the
    // x's behind it would join it.
    EXPECT_EQ(field, Plain("0"));
    const std::size_t block = FieldReader::BlockBytes;
    // Rounds up to whole blocks: a quiz one byte longer than a block needs two.
    const std::size_t neededBlocks = (quiz.size() + block - 1) / block;
    EXPECT_LE(files.bytesRead["/f.dat"], neededBlocks * block);
}

struct CellCase {
    const char* name;
    Field field;
    Cell cell;
};

TEST(FieldToCell, TellsNumbersFromTexts)
{
    // A plain field becomes a number only if all of it is a decimal number that a double can hold.
    // Hexadecimal, inf and nan are listed because the C library's strtod would accept them. 1e999
    // overflows and stays a text, while 1e-400 becomes zero. An empty field gives an empty cell
    // when plain but an empty text when quoted.
    const CellCase cases[] = {
        {"integer", Plain("5"), Cell(5.0)},
        {"negative", Plain("-3"), Cell(-3.0)},
        {"plus sign", Plain("+3"), Cell(3.0)},
        {"leading zeros", Plain("007"), Cell(7.0)},
        {"point at the end", Plain("5."), Cell(5.0)},
        {"point at the start", Plain(".5"), Cell(0.5)},
        {"negative fraction", Plain("-.25"), Cell(-0.25)},
        {"exponent", Plain("1e3"), Cell(1000.0)},
        {"capital exponent with sign", Plain("2.5E-3"), Cell(0.0025)},
        {"exponent with plus", Plain("1e+2"), Cell(100.0)},
        {"too small to tell from zero", Plain("1e-400"), Cell(0.0)},
        {"too large for a number", Plain("1e999"), Cell("1e999")},
        {"a point alone", Plain("."), Cell(".")},
        {"a sign alone", Plain("-"), Cell("-")},
        {"exponent without digits", Plain("1e"), Cell("1e")},
        {"exponent without mantissa", Plain("e3"), Cell("e3")},
        {"two points", Plain("1.2.3"), Cell("1.2.3")},
        {"inner space", Plain("1 2"), Cell("1 2")},
        {"hexadecimal", Plain("0x10"), Cell("0x10")},
        {"infinity", Plain("inf"), Cell("inf")},
        {"not a number", Plain("nan"), Cell("nan")},
        {"full-width digits", Plain("\x82\x50\x82\x51"), Cell("１２")},
        {"quoted number stays a text", Quoted("5"), Cell("5")},
        {"empty unquoted is empty", Plain(""), Cell()},
        {"empty quoted is an empty text", Quoted(""), Cell("")},
        {"Shift-JIS text", Plain("\x96\xe2\x91\xe8"), Cell("問題")},
    };
    for (const CellCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(FieldToCell(c.field), c.cell);
    }
}

TEST(ParseNumber, ReadsMinusZeroAsZero)
{
    // The second text is too small for a double and would round to minus zero, so it gets there
    // without a zero being written.
    for (const char* text : {"-0", "-1e-400"}) {
        SCOPED_TRACE(text);
        const std::optional<double> number = ParseNumber(text);
        ASSERT_TRUE(number);
        EXPECT_EQ(*number, 0);
        // Needed beside the comparison above, because minus zero equals zero and only the sign bit
        // tells them apart.
        EXPECT_FALSE(std::signbit(*number));
    }
}

TEST(ParseNumber, GivesNothingWhenItFails)
{
    // Digits at the start are not enough: the 12 must not be returned when letters follow it.
    EXPECT_EQ(ParseNumber("12abc"), std::nullopt);
    EXPECT_EQ(ParseNumber(""), std::nullopt);
}

} // namespace
} // namespace ordavia
