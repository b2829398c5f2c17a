/*
 * Reads a question file field by field into a table and reports either the first problem with its
 * place or the table with the outcome of two checks. ReadQuestionFile takes fields from a
 * FieldReader, turns each into a Cell and stops at the first that fails; with the table full, it
 * compares the point sum and the file length with the check record. A mismatch there sets a flag
 * and not a problem, so both have to be looked at.
 */
#include "QuestionFile.h"

#include "CodePage932.h"
#include "FieldReader.h"
#include "Utf8.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

namespace ordavia {

namespace {

// ReadQuestionFile relies on this rule when it calls number() on the stated point sum without
// testing isNumber() first.
bool MustBeNumber(int record, int column)
{
    if (record == CheckRecord)
        return column == PointSumColumn || column == FileLengthColumn;
    return column >= FirstPointsColumn;
}

} // namespace

// Rounds after each addition, so the order of the cells matters: points 0.5 and 0.5 give 0, not 1,
// as each half goes to the even 0. The range is tested at each step too, so a sum that leaves it
// counts as an overflow even if later negative points would bring it back.
PointSum SumPoints(const QuestionTable& table)
{
    PointSum result;
    double sum = 0;
    for (int record = 1; record <= QuestionRecords; ++record) {
        for (int column = FirstPointsColumn; column < QuestionTable::Columns; ++column) {
            const Cell& cell = table(record, column);
            if (cell.isNumber())
                sum = RoundHalfEven(sum + cell.number());
            // NaN fails both comparisons, so test for being inside.
            if (!(sum >= std::numeric_limits<std::int32_t>::min() && sum <= std::numeric_limits<std::int32_t>::max())) {
                result.overflow = CellPlace{record, column};
                return result;
            }
        }
    }
    result.value = static_cast<std::int32_t>(sum);
    return result;
}

namespace {

// The stated length is a double; it matches only when it is exactly the
// whole number of bytes.
bool StatesLength(const Cell& cell, std::uint64_t length)
{
    if (!cell.isNumber())
        return false;
    const double stated = cell.number();
    // The upper bound is 2 to the 64th, the first value the cast below could not hold; NaN fails
    // the comparisons, and 1200.5 fails the floor test.
    if (!(stated >= 0 && stated < 18446744073709551616.0) || std::floor(stated) != stated)
        return false;
    return static_cast<std::uint64_t>(stated) == length;
}

// A byte as ReadableField writes one that it cannot show.
std::string EscapedByte(unsigned char byte)
{
    constexpr std::string_view Digits = "0123456789ABCDEF";
    return std::string(FieldTextEscape) + Digits[byte >> 4] + Digits[byte & 0x0F];
}

} // namespace

std::string ReadableField(std::string_view bytes)
{
    std::string shown;
    while (!bytes.empty()) {
        const std::size_t length = cp932::CharacterLength(bytes);
        const auto first = static_cast<unsigned char>(bytes.front());
        // A tab after "A" comes out as "A", the escape and "09". Only one byte is consumed here,
        // so the byte after a stray one is read afresh.
        if (length == 0 || (length == 1 && (first < 0x20 || first == 0x7F || first == '\\'))) {
            shown += EscapedByte(first);
            bytes.remove_prefix(1);
            continue;
        }
        shown += cp932::Decode(bytes.substr(0, length));
        bytes.remove_prefix(length);
    }
    return shown;
}

bool LooksLikeQuizSource(std::string_view opening)
{
    // The opening may end inside a character.
    std::string_view whole = opening;
    // A UTF-8 character has at most four bytes, so a cut one leaves at most three to remove.
    for (int cut = 0; cut < 3 && !whole.empty() && !utf8::IsValid(whole); ++cut)
        whole.remove_suffix(1);
    // Plain ASCII is valid UTF-8 as well as valid code page 932, so it would tell nothing about
    // the encoding.
    const bool beyondAscii =
        std::any_of(whole.begin(), whole.end(), [](char c) { return static_cast<unsigned char>(c) >= 0x80; });
    return utf8::IsValid(whole) && beyondAscii && whole.find('\t') != std::string_view::npos;
}

QuestionFileReport ReadQuestionFile(InputFile& file)
{
    QuestionFileReport report;
    FieldReader reader(file, MaxQuestionFileBytesRead);
    // Opening() reads past the current field, so each caller returns at once and asks for no
    // further field.
    const auto refuse = [&report, &reader](ReadProblem problem, int record, int column) {
        report.problem = problem;
        report.record = record;
        report.column = column;
        report.looksLikeSource = LooksLikeQuizSource(reader.Opening());
        return report;
    };

    Field field;
    for (int index = 0; index < FieldCount; ++index) {
        // Index 9 is record 2, column 2: 9 / 7 + 1 and 9 % 7.
        const int record = index / QuestionTable::Columns + 1;
        const int column = index % QuestionTable::Columns;
        switch (reader.Next(field)) {
        case FieldReader::Status::Ok: break;
        case FieldReader::Status::EndOfFile: return refuse(ReadProblem::EndsEarly, record, column);
        case FieldReader::Status::TooLong: return refuse(ReadProblem::FieldTooLong, record, column);
        case FieldReader::Status::ReadError: return refuse(ReadProblem::ReadFailed, record, column);
        case FieldReader::Status::LimitReached: return refuse(ReadProblem::LimitReached, record, column);
        }
        Cell cell = FieldToCell(field);
        if (MustBeNumber(record, column) && !cell.isNumber()) {
            // Must be set before refuse, which returns a copy of the report.
            report.fieldText = ReadableField(field.bytes);
            report.fieldQuoted = field.quoted;
            return refuse(ReadProblem::NotANumber, record, column);
        }
        report.table(record, column) = std::move(cell);
    }

    const PointSum sum = SumPoints(report.table);
    if (sum.overflow)
        return refuse(ReadProblem::PointSumOverflow, sum.overflow->record, sum.overflow->column);
    report.pointSum = sum.value;
    // The length comes from the file system; reading on to the end would
    // cost as much as the file is long.
    report.fileLength = file.Length();
    report.sumMatches = report.table(CheckRecord, PointSumColumn).number() == report.pointSum;
    report.lengthMatches = StatesLength(report.table(CheckRecord, FileLengthColumn), report.fileLength);
    return report;
}

std::string DataNameFromBareName(std::string_view bareName)
{
    // Characters, not bytes: "問題集.dat" loses ".dat", not half a kanji.
    constexpr std::size_t Extension = 4;
    // The last four characters go whatever they are, so "quiz.txt" gives "quiz" and ".dat" gives
    // an empty name.
    const std::size_t length = utf8::Length(bareName);
    if (length <= Extension)
        return {};
    return std::string(utf8::Left(bareName, length - Extension));
}

} // namespace ordavia
