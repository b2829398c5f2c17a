#pragma once

#include "FieldReader.h"
#include "InputFilesInterface.h"
#include "QuestionTable.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace ordavia {

inline constexpr int FieldCount = CheckRecord * QuestionTable::Columns; // 147

// The most of a question file the reader looks at: each of the 147 fields at
// its longest, in quotes, followed by CR LF.
inline constexpr std::uint64_t MaxQuestionFileBytesRead = std::uint64_t{FieldCount} * (FieldReader::MaxFieldBytes + 4);

// What starts a byte written \xNN in QuestionFileReport::fieldText.
inline constexpr std::string_view FieldTextEscape = "\\x";

enum class ReadProblem {
    None,
    ReadFailed,       // the system failed to read the file
    EndsEarly,        // fewer than 147 fields
    FieldTooLong,     // a field longer than FieldReader::MaxFieldBytes
    NotANumber,       // a point field or one of the two check fields
    PointSumOverflow, // the running point sum left the 32-bit range
    LimitReached,     // MaxQuestionFileBytesRead read before the 147th field
};

// Everything that reading one question file finds out. The reader never
// touches the game state; the loader decides what to do with this.
struct QuestionFileReport {
    ReadProblem problem = ReadProblem::None;
    int record = 0; // 1-21, where the problem is
    int column = 0; // 0-6
    // The offending field (NotANumber) as a person can read it: decoded
    // from code page 932, each byte that starts no character and each
    // control character written \xNN (FieldTextEscape and two hexadecimal
    // digits; a backslash too, so that none is taken for another).
    std::string fieldText;
    bool fieldQuoted = false; // it stood in quotes
    // A refused file that seems to be a UTF-8 quiz source rather than a
    // question file: its first bytes are UTF-8 with a character beyond
    // ASCII, and hold a tab.
    bool looksLikeSource = false;

    QuestionTable table;          // rows 1-21, complete when problem is None
    std::int32_t pointSum = 0;    // the computed sum of the 60 point cells
    std::uint64_t fileLength = 0; // the file system's length in bytes
    bool sumMatches = false;      // QuestionTable(21, 0) equals pointSum
    bool lengthMatches = false;   // QuestionTable(21, 1) equals fileLength

    bool Accepted() const { return problem == ReadProblem::None && sumMatches && lengthMatches; }
};

// Reads the 147 fields of a question file and computes both checks.
QuestionFileReport ReadQuestionFile(InputFile& file);

// The point sum, as the game adds it: each point cell is added and the sum
// rounded (half to even) to a 32-bit integer before the next addition. A
// cell that is not a number adds nothing (a table that ReadQuestionFile
// accepted has none).
struct PointSum {
    std::int32_t value = 0; // when there is no overflow
    // The point after whose addition the sum leaves the 32-bit range, where
    // the game stops reading; nothing when it stays inside.
    std::optional<CellPlace> overflow;
};
PointSum SumPoints(const QuestionTable& table);

// The file's bare name less its last four characters; "" when it is four
// characters or fewer.
std::string DataNameFromBareName(std::string_view bareName);

// A field's bytes as QuestionFileReport::fieldText holds them.
std::string ReadableField(std::string_view bytes);

// Whether a file's first bytes make it look like a UTF-8 quiz source.
bool LooksLikeQuizSource(std::string_view opening);

} // namespace ordavia
