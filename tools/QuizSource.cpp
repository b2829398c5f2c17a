#include "QuizSource.h"

#include "Cell.h"
#include "CellChecks.h"
#include "CodePage932.h"
#include "FieldReader.h"
#include "Filled.h"
#include "QuestionFileTexts.h"
#include "SourceEncodings.h"
#include "SystemErrors.h"
#include "Utf8.h"

#include <algorithm>
#include <array>

namespace ordavia::dat {

namespace {

// %1 the field, %2 the control character's byte.
constexpr std::string_view ControlInText =
    "%1に制御文字（%2）があります。問題ファイルのテキストには制御文字を書けません。";
// %1 the field.
constexpr std::string_view QuoteInText =
    "%1に二重引用符（\"）があります。問題ファイルのテキストには二重引用符を書けません。";
constexpr std::string_view BrokenBytesInText =
    "%1に、文字として読めないバイト（コードページ932としてもUTF-8としても正しくない"
    "もの）があります。書き直して下さい。";
// %1 the field, %2 the character.
constexpr std::string_view NotInCodePage932 =
    "%1の文字「%2」はコードページ932（Shift_JIS）にないため、問題ファイルに書けません。";
// %1 the field, %2 its bytes in the file, %3 the most a field takes.
constexpr std::string_view TextTooLong =
    "%1が長すぎます（問題ファイルでは%2バイトになります。1つの項目は%3バイトまでです）。";
constexpr std::string_view NotUtf8Line = "UTF-8として読めないバイトがあります。ソースはUTF-8で保存して下さい。";
// %1 TooManyColumns or TooFewColumns, %2 the columns there are, %3 the
// columns' names, %4 how many there must be, %5 the separator.
constexpr std::string_view ColumnsWrong = "%1（%2列）。%3の%4列を%5で区切って書いて下さい。";
constexpr std::string_view TooManyColumns = "列が多すぎます";
constexpr std::string_view TooFewColumns = "列が足りません";
constexpr std::string_view ListSeparator = "、";
// %1 the questions there are, %2 how many there must be.
constexpr std::string_view TooManyQuestions = "問題が%1問あります。問題ファイルの問題はちょうど%2問です。";
constexpr std::string_view TooFewQuestions = "問題が%1問しかありません。問題ファイルの問題はちょうど%2問です。";
// %1 the field's name.
constexpr std::string_view PointNotANumber = "%1が数値ではありません。";
constexpr std::string_view TabOrLineEnd = "%1にタブか改行があり、ソースの1行に書けません。";
constexpr std::string_view BrokenBytesInFile = "%1に、コードページ932として読めないバイトがあります。";
// %1 the field's name, %2 the control character's byte.
constexpr std::string_view ControlInFile =
    "%1に制御文字（%2）があり、ソースに書けません（make は制御文字を受け付けません）。";

static_assert(MaxSourceBytes > std::size_t{QuestionRecords} * 4 * 3 * FieldReader::MaxFieldBytes,
              "the texts of twenty questions at their longest fit in a source");

// Where the first control character (C0 or DEL) of a text stands, if any.
std::size_t FirstControl(std::string_view text)
{
    for (std::size_t at = 0; at < text.size(); ++at) {
        const auto byte = static_cast<unsigned char>(text[at]);
        if (byte < 0x20 || byte == 0x7F)
            return at;
    }
    return std::string_view::npos;
}

std::string ControlShown(std::string_view text, std::size_t at)
{
    return utf8::EscapedBytes(text.substr(at, 1));
}

std::size_t Characters(std::string_view text)
{
    return utf8::Length(text);
}

std::string ColumnList()
{
    std::string list;
    for (int column = 0; column < QuestionTable::Columns; ++column) {
        if (column > 0)
            list += ListSeparator;
        list += FieldDescription(1, column);
    }
    return list;
}

// Column (from 1) of the first byte that is not well-formed UTF-8.
int FirstBrokenColumn(std::string_view line)
{
    int column = 1;
    while (!line.empty()) {
        const std::string_view character = utf8::First(line);
        if (!utf8::IsValid(character))
            return column;
        line.remove_prefix(character.size());
        ++column;
    }
    return column;
}

// One cell of a record as the source holds it.
struct SourceCell {
    std::string text;     // its content: unquoted, doubled quotes made one
    std::string_view raw; // as it stands in the source
    bool quoted = false;
    int line = 0;   // where it begins
    int column = 0; // of its first character, from 1
};

// Where the character `offset` of a cell's content stands in the source.
SourceNote Place(const SourceCell& cell, std::size_t offset)
{
    if (!cell.quoted)
        return {cell.line, cell.column + static_cast<int>(offset), {}};
    SourceNote at{cell.line, cell.column + 1, {}};
    std::string_view raw = cell.raw.substr(1);
    for (std::size_t content = 0; content < offset && !raw.empty(); ++content) {
        const std::string_view character = utf8::First(raw);
        const bool doubled = character == "\"";
        raw.remove_prefix(character.size() + (doubled ? 1 : 0));
        if (character == "\n") {
            ++at.line;
            at.column = 1;
        } else {
            at.column += doubled ? 2 : 1;
        }
    }
    return at;
}

// Reads the source record by record, as spreadsheets write tab-separated
// text and CSV: a cell that begins with a double quote runs to the quote
// that closes it, and may hold separators, line ends and quotes (doubled).
// A quote that never closes, or closes with more after it than a separator
// or a line end, quotes nothing: the cell is its text as it stands, to the
// next separator.
class RecordReader {
public:
    RecordReader(std::string_view source, char separator) : source_(source), separator_(separator) {}

    // The next record, its line and its cells; false at the end. Empty
    // lines and comments are passed over.
    bool Next(int& line, std::string_view& text, std::vector<SourceCell>& cells)
    {
        for (;;) {
            if (source_.empty())
                return false;
            ++line_;
            const std::size_t end = source_.find('\n');
            std::string_view first = source_.substr(0, end);
            if (!first.empty() && first.back() == '\r')
                first.remove_suffix(1);
            if (!first.empty() && first.front() != '#')
                break;
            source_.remove_prefix(end == std::string_view::npos ? source_.size() : end + 1);
        }
        line = line_;
        const char* begin = source_.data();
        cells.clear();
        int column = 1;
        for (;;) {
            SourceCell cell = ReadCell(column);
            // After a quoted line end, the next cell's column counts from
            // the line it ends on.
            const std::size_t lineEnd = cell.raw.rfind('\n');
            column = lineEnd == std::string_view::npos
                         ? column + static_cast<int>(utf8::Length(cell.raw)) + 1
                         : static_cast<int>(utf8::Length(cell.raw.substr(lineEnd + 1))) + 2;
            cells.push_back(std::move(cell));
            if (source_.empty())
                break;
            const char separator = source_.front();
            source_.remove_prefix(1);
            if (separator == '\n')
                break;
        }
        text = std::string_view(begin, static_cast<std::size_t>(source_.data() - begin));
        return true;
    }

    // The lines read so far.
    int Lines() const { return line_; }

private:
    SourceCell ReadCell(int column)
    {
        SourceCell cell{{}, {}, false, line_, column};
        if (!source_.empty() && source_.front() == '"') {
            std::string content;
            int lines = 0;
            for (std::size_t at = 1; at < source_.size(); ++at) {
                if (source_[at] != '"') {
                    content += source_[at];
                    lines += source_[at] == '\n' ? 1 : 0;
                    continue;
                }
                if (at + 1 < source_.size() && source_[at + 1] == '"') {
                    content += '"';
                    ++at;
                    continue;
                }
                const std::string_view after = source_.substr(at + 1);
                if (after.empty() || after.front() == separator_ || after.front() == '\n' ||
                    after.starts_with("\r\n")) {
                    cell.raw = source_.substr(0, at + 1);
                    cell.text = std::move(content);
                    cell.quoted = true;
                    source_.remove_prefix(at + 1 + (after.starts_with("\r\n") ? 1 : 0));
                    line_ += lines;
                    return cell;
                }
                break;
            }
        }
        const char ends[] = {separator_, '\n', '\0'};
        const std::size_t end = source_.find_first_of(ends);
        std::string_view text = source_.substr(0, end);
        source_.remove_prefix(text.size());
        if ((source_.empty() || source_.front() == '\n') && text.ends_with('\r'))
            text.remove_suffix(1);
        cell.raw = text;
        cell.text = std::string(text);
        return cell;
    }

    std::string_view source_;
    char separator_;
    int line_ = 0;
};

// What a cell's text needs to be read back as itself: quotes, when it holds
// a separator, a line end or a quote, or when it would begin a comment.
std::string SourceCellText(std::string_view text, bool first, char separator)
{
    const char needing[] = {separator, '\r', '\n', '"', '\0'};
    const bool quote = text.find_first_of(needing) != std::string_view::npos || (first && text.starts_with('#'));
    if (!quote)
        return std::string(text);
    std::string quoted = "\"";
    for (const char character : text) {
        quoted += character;
        if (character == '"')
            quoted += '"';
    }
    return quoted + '"';
}

std::string Join(const std::vector<std::string>& parts, std::string_view separator)
{
    std::string joined;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        if (i > 0)
            joined += separator;
        joined += parts[i];
    }
    return joined;
}

} // namespace

std::optional<TextFault> CheckText(std::string_view utf8, std::string_view field)
{
    return CheckAndEncodeText(utf8, field).fault;
}

TextCheck CheckAndEncodeText(std::string_view utf8, std::string_view field)
{
    // A control character would reach the board, the printout and the
    // terminal of whoever checks the file.
    const std::size_t control = FirstControl(utf8);
    if (control != std::string_view::npos)
        return TextCheck{
            TextFault{Characters(utf8.substr(0, control)), Filled(ControlInText, {field, ControlShown(utf8, control)})},
            {}};
    const std::size_t quote = utf8.find('"');
    if (quote != std::string_view::npos)
        return TextCheck{TextFault{Characters(utf8.substr(0, quote)), Filled(QuoteInText, {field})}, {}};
    auto encoded = cp932::Encode(utf8);
    if (!encoded.bytes) {
        // The first character without a code is the first occurrence of it:
        // whether a character has a code does not depend on where it stands.
        const std::size_t at = utf8.find(encoded.badCharacter);
        const std::size_t offset = at == std::string_view::npos ? 0 : Characters(utf8.substr(0, at));
        // What stands for a byte that did not read is no character of the
        // author's: the bytes are what is wrong.
        if (encoded.badCharacter == utf8::Replacement)
            return TextCheck{TextFault{offset, Filled(BrokenBytesInText, {field})}, {}};
        return TextCheck{TextFault{offset, Filled(NotInCodePage932, {field, encoded.badCharacter})}, {}};
    }
    // The game refuses a file with a longer field, so none is made.
    if (encoded.bytes->size() > FieldReader::MaxFieldBytes)
        return TextCheck{TextFault{0, Filled(TextTooLong, {field, std::to_string(encoded.bytes->size()),
                                                           std::to_string(FieldReader::MaxFieldBytes)})},
                         {}};
    return {std::nullopt, std::move(*encoded.bytes)};
}

std::string PointText(double point)
{
    return FormatNumber(point);
}

SourceReadResult ReadSource(InputFile& file)
{
    SourceReadResult result;
    if (file.Length() > MaxSourceBytes) {
        result.failure = SourceReadFailure::TooLarge;
        return result;
    }
    char block[64 * 1024];
    for (;;) {
        const std::ptrdiff_t got = file.Read(block, sizeof block);
        if (got < 0) {
            result.failure = SourceReadFailure::ReadFailed;
            result.errorNumber = LastErrorNumber();
            return result;
        }
        if (got == 0)
            return result;
        if (result.bytes.size() + static_cast<std::size_t>(got) > MaxSourceBytes) {
            result.failure = SourceReadFailure::TooLarge;
            return result;
        }
        result.bytes.append(block, static_cast<std::size_t>(got));
    }
}

ParsedSource ParseSource(std::string_view source, BoardMeasureInterface* board, SourceSeparator separator)
{
    ParsedSource parsed;
    const auto problem = [&](int line, int column, std::string message, bool inTable = false) {
        parsed.problems.push_back({line, column, std::move(message), inTable});
    };

    if (source.substr(0, utf8::ByteOrderMark.size()) == utf8::ByteOrderMark)
        source.remove_prefix(utf8::ByteOrderMark.size());

    // Where each point of the kept records stands, for a sum that overflows.
    // A vector: clang 14 crashes evaluating the same std::array as a constant.
    std::vector<std::array<SourceNote, QuestionTable::Columns>> where(QuestionRecords + 1);
    int firstExtraLine = 0;
    RecordReader reader(source, static_cast<char>(separator));
    int lineNumber = 0;
    std::string_view line;
    std::vector<SourceCell> cells;
    while (reader.Next(lineNumber, line, cells)) {
        const int record = ++parsed.records;
        if (record == QuestionRecords + 1)
            firstExtraLine = lineNumber;

        std::vector<std::string>& written = parsed.written.emplace_back();
        for (const SourceCell& cell : cells)
            written.push_back(cell.text);
        if (!utf8::IsValid(line)) {
            problem(lineNumber, FirstBrokenColumn(line), std::string(NotUtf8Line));
            continue;
        }
        const auto count = static_cast<int>(cells.size());
        if (count != QuestionTable::Columns) {
            const SourceCell& last = cells.back();
            const SourceNote at =
                count > QuestionTable::Columns
                    ? SourceNote{cells[QuestionTable::Columns].line, cells[QuestionTable::Columns].column, {}}
                    : Place(last, utf8::Length(last.text) + (last.quoted ? 1 : 0));
            problem(at.line, at.column,
                    Filled(ColumnsWrong,
                           {count > QuestionTable::Columns ? TooManyColumns : TooFewColumns, std::to_string(count),
                            ColumnList(), std::to_string(QuestionTable::Columns), SeparatorName(separator)}));
            continue;
        }

        for (int column = 0; column < QuestionTable::Columns; ++column) {
            const SourceCell& cell = cells[static_cast<std::size_t>(column)];
            CellCheck check = CheckCell(record, column, cell.text, board);
            for (CellNote& note : check.notes) {
                const SourceNote at = Place(cell, note.offset);
                if (note.severity == Severity::Problem)
                    problem(at.line, at.column, std::move(note.message), true);
                else
                    parsed.warnings.push_back({at.line, at.column, std::move(note.message), true});
            }
            if (!check.Refused() && record <= QuestionRecords) {
                parsed.table(record, column) = std::move(check.cell);
                where[static_cast<std::size_t>(record)][static_cast<std::size_t>(column)] = Place(cell, 0);
            }
        }
    }

    if (parsed.records != QuestionRecords) {
        const std::string there = std::to_string(parsed.records);
        const std::string needed = std::to_string(QuestionRecords);
        if (parsed.records > QuestionRecords)
            problem(firstExtraLine, 1, Filled(TooManyQuestions, {there, needed}));
        else
            problem(std::max(reader.Lines(), 1), 1, Filled(TooFewQuestions, {there, needed}));
    }
    if (!parsed.Ok())
        return parsed;

    if (const auto at = SumPoints(parsed.table).overflow) {
        const SourceNote& point = where[static_cast<std::size_t>(at->record)][static_cast<std::size_t>(at->column)];
        problem(point.line, point.column, PointSumOverflowMessage(*at), true);
    }
    return parsed;
}

std::string WrittenSource(const std::vector<std::vector<std::string>>& rows, SourceSeparator separator)
{
    const char between = static_cast<char>(separator);
    const std::string_view joint(&between, 1);
    std::vector<std::string> header;
    for (int column = 0; column < QuestionTable::Columns; ++column)
        header.push_back(FieldDescription(1, column));
    std::string text = "# " + Join(header, joint) + "\n";
    for (const std::vector<std::string>& row : rows) {
        std::vector<std::string> cells;
        for (std::size_t column = 0; column < row.size(); ++column)
            cells.push_back(SourceCellText(row[column], column == 0, between));
        text += Join(cells, joint) + "\n";
    }
    return text;
}

DumpedSource DumpSource(const QuestionTable& table)
{
    DumpedSource dumped;
    std::vector<std::string> header;
    for (int column = 0; column < QuestionTable::Columns; ++column)
        header.push_back(FieldDescription(1, column));
    dumped.text = "# " + Join(header, "\t") + "\n";

    for (int record = 1; record <= QuestionRecords; ++record) {
        std::vector<std::string> columns;
        for (int column = 0; column < QuestionTable::Columns; ++column) {
            const Cell& cell = table(record, column);
            const std::string name = FieldName(record, column);
            const auto refuse = [&](std::string message) {
                dumped.problems.push_back({record, column + 1, std::move(message)});
            };
            if (column >= FirstPointsColumn) {
                if (cell.isNumber())
                    columns.push_back(PointText(cell.number()));
                else
                    refuse(Filled(PointNotANumber, {name}));
                continue;
            }
            // What the game shows is what the source keeps.
            const std::string text = DisplayText(cell);
            const std::size_t control = FirstControl(text);
            if (text.find_first_of("\t\r\n") != std::string::npos)
                refuse(Filled(TabOrLineEnd, {name}));
            else if (control != std::string::npos)
                refuse(Filled(ControlInFile, {name, ControlShown(text, control)}));
            else if (text.find(utf8::Replacement) != std::string::npos)
                refuse(Filled(BrokenBytesInFile, {name}));
            else if (const auto fault = CheckText(text, name))
                refuse(fault->reason);
            columns.push_back(SourceCellText(text, column == 0, '\t'));
        }
        dumped.text += Join(columns, "\t") + "\n";
    }
    return dumped;
}

} // namespace ordavia::dat
