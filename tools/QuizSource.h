#pragma once

#include "QuestionFile.h"
#include "QuestionTable.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ordavia::dat {

class BoardMeasureInterface;

// The readable source of a quiz: UTF-8 (SourceEncodings.h reads the other
// encodings into it), one question per line, seven columns separated by
// tabs, or by commas in a ".csv" file (question, answers 1-3, points 1-3). A
// line whose first character is "#" is a comment; empty lines are skipped;
// CR LF and LF both end a line; a byte order mark at the start is skipped.
// A cell in double quotes is read as spreadsheets write one: it may hold
// separators and line ends, and a quote in it is doubled.

enum class SourceSeparator : char { Tab = '\t', Comma = ',' };

// Where in the source something is: line and column from 1, the column
// counted in characters (a kanji or a tab is one).
struct SourceNote {
    int line = 0;
    int column = 0;
    std::string message;
    // About the quiz's cells (a text, a point, the point sum), which the
    // checks of CellChecks.h find again in the texts as written; false for
    // a note about the lines themselves.
    bool inTable = false;
};

struct ParsedSource {
    // Rows 1-20 as the game will read them back from the made file: texts as
    // they decode from code page 932, points as their written form reads.
    QuestionTable table;
    std::vector<SourceNote> problems; // the source is refused when any
    std::vector<SourceNote> warnings; // made anyway
    int records = 0;                  // question lines found
    // Each question line's columns as written, in order, quotes taken off;
    // also those of a refused line.
    std::vector<std::vector<std::string>> written;

    bool Ok() const { return problems.empty(); }
};

// With a board, texts it shrinks or cuts are warned of (CheckCell).
ParsedSource ParseSource(std::string_view source, BoardMeasureInterface* board = nullptr,
                         SourceSeparator separator = SourceSeparator::Tab);

// The source whose ParsedSource::written is exactly `rows`, whatever the
// cells hold (errors and all), starting with a comment that names the
// columns: the cells that need it stand in quotes.
std::string WrittenSource(const std::vector<std::vector<std::string>>& rows,
                          SourceSeparator separator = SourceSeparator::Tab);

// The largest source taken. The texts of twenty questions at their longest
// take 15 MiB (one code page 932 byte can be three bytes of UTF-8); the
// rest is room for points, tabs and comments. A larger source is refused
// before it is read.
inline constexpr std::size_t MaxSourceBytes = std::size_t{16} << 20;

// The whole of an open source, but never more than MaxSourceBytes: one that
// states a larger length is not read at all.
enum class SourceReadFailure { None, ReadFailed, TooLarge };
struct SourceReadResult {
    std::string bytes;
    SourceReadFailure failure = SourceReadFailure::None;
    int errorNumber = 0; // of a failed read

    explicit operator bool() const { return failure == SourceReadFailure::None; }
};
SourceReadResult ReadSource(InputFile& file);

// Why a text cannot stand in a question file, with the offset in characters
// of the character at fault (0 when the whole text is too long for a field);
// nothing when it can. `field` names the field in the message.
struct TextFault {
    std::size_t offset = 0;
    std::string reason;
};
std::optional<TextFault> CheckText(std::string_view utf8, std::string_view field);

// CheckText's finding, and the code page 932 bytes of a text it finds
// nothing wrong with: each text is encoded once.
struct TextCheck {
    std::optional<TextFault> fault;
    std::string bytes;
};
TextCheck CheckAndEncodeText(std::string_view utf8, std::string_view field);

// The written form of a point: what the game displays for it.
std::string PointText(double point);

// The source that makes the quiz in rows 1-20 of `table` again, starting
// with a comment that names the columns. Problems, with the record (1-20)
// in place of the line, when a cell cannot be written in the source.
struct DumpedSource {
    std::string text;
    std::vector<SourceNote> problems;
};
DumpedSource DumpSource(const QuestionTable& table);

} // namespace ordavia::dat
