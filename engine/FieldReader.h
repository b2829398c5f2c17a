#pragma once

#include "Cell.h"
#include "InputFilesInterface.h"

#include <cstddef>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ordavia {

// One field of a comma-separated question file, as raw code-page bytes.
struct Field {
    std::string bytes;
    bool quoted = false;
};

// Reads fields one at a time, buffering the file in small blocks, so that
// nothing past the last field asked for is read.
//
// Fields are separated by a comma or a line break (CR LF, CR or LF). Spaces
// and tabs before a field are skipped. A field that begins with a double
// quote is a text that runs to the next double quote; whatever stands
// between the closing quote and the next separator is dropped. An unquoted
// field runs to the next separator, less trailing spaces and tabs. Two
// separators in a row give an empty field. A quoted field without its
// closing quote runs to the end of the file. A separator at the very end of
// the file starts no further field.
//
// Every byte read counts toward one limit, blanks before a field and bytes
// after a closing quote included, so that no file keeps the reader busy for
// longer than the largest valid file would.
class FieldReader {
public:
    static constexpr std::size_t MaxFieldBytes = 64 * 1024;
    // The file is read in blocks of this size, so at most the block holding
    // the byte after a field's separator is read beyond it.
    static constexpr std::size_t BlockBytes = 4 * 1024;
    static constexpr std::uint64_t NoLimit = std::numeric_limits<std::uint64_t>::max();

    // LimitReached: the field needs a byte beyond the limit. A file that
    // ends exactly at the limit ends as any other does.
    enum class Status { Ok, EndOfFile, TooLong, ReadError, LimitReached };

    explicit FieldReader(InputFile& file, std::uint64_t limit = NoLimit);

    Status Next(Field& field);

    // The file's first BlockBytes bytes (all of a shorter one, as far as the
    // limit and the reads allow), whatever its fields: reads on past the
    // fields asked for when they took fewer, so no field may be asked for
    // after this.
    std::string_view Opening();

private:
    int Peek(); // next byte, -1 at the end, -2 on a read error, -3 at the limit
    void Skip();
    void Keep(const char* bytes, std::size_t size); // into opening_

    InputFile& file_;
    std::uint64_t limit_;
    std::uint64_t read_ = 0;
    std::vector<char> buffer_;
    std::string opening_; // the first bytes read, up to BlockBytes
    std::size_t position_ = 0;
    std::size_t filled_ = 0;
    bool failed_ = false;
    bool atEnd_ = false;
    bool overLimit_ = false; // the file goes on past the limit
};

// What a field holds: an unquoted field that reads as a number is a number,
// an empty unquoted field is empty, anything else is a text decoded from
// code page 932.
Cell FieldToCell(const Field& field);

// Parses a decimal number: optional sign, digits with an optional fraction,
// an optional exponent. Nothing else (no spaces, no hex, no literals).
// "5." and ".5" are numbers, "." is not. Independent of the locale. A value
// too large for a double ("1e999") is not a number; one too small to tell
// from zero reads as 0. Minus zero reads as 0. Nothing when the text is
// not a number.
std::optional<double> ParseNumber(const std::string& text);

} // namespace ordavia
