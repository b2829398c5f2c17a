#include "QuizSource.h"

#include "Cell.h"
#include "CellChecks.h"
#include "CodePage932.h"
#include "FieldReader.h"
#include "Printable.h"
#include "SystemErrors.h"
#include "Utf8.h"

#include <algorithm>
#include <array>

namespace ordavia::dat {

namespace {

constexpr std::string_view ByteOrderMark = "\xEF\xBB\xBF";
constexpr std::string_view Replacement = "\xEF\xBF\xBD"; // what a broken byte decodes to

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
    return EscapedByte(static_cast<unsigned char>(text[at]));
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
            list += "、";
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

struct Columns {
    std::vector<std::string_view> texts;
    std::vector<int> starts; // column (from 1) where each begins
};

Columns SplitColumns(std::string_view line)
{
    Columns columns;
    int start = 1;
    for (;;) {
        const std::size_t tab = line.find('\t');
        const std::string_view text = line.substr(0, tab);
        columns.texts.push_back(text);
        columns.starts.push_back(start);
        if (tab == std::string_view::npos)
            return columns;
        start += static_cast<int>(Characters(text)) + 1;
        line.remove_prefix(tab + 1);
    }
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
    // A control character would reach the board, the printout and the
    // terminal of whoever checks the file.
    const std::size_t control = FirstControl(utf8);
    if (control != std::string_view::npos)
        return TextFault{Characters(utf8.substr(0, control)),
                         std::string(field) + "に制御文字（" + ControlShown(utf8, control) +
                             "）があります。問題ファイルのテキストには制御文字を書けません。"};
    const std::size_t quote = utf8.find('"');
    if (quote != std::string_view::npos)
        return TextFault{Characters(utf8.substr(0, quote)),
                         std::string(field) +
                             "に二重引用符（\"）があります。問題ファイルのテキストには二重引用符を書けません。"};
    const auto encoded = cp932::Encode(utf8);
    if (!encoded.bytes) {
        // The first character without a code is the first occurrence of it:
        // whether a character has a code does not depend on where it stands.
        const std::size_t at = utf8.find(encoded.badCharacter);
        return TextFault{at == std::string_view::npos ? 0 : Characters(utf8.substr(0, at)),
                         std::string(field) + "の文字「" + encoded.badCharacter +
                             "」はコードページ932（Shift_JIS）にないため、問題ファイルに書けません。"};
    }
    // The game refuses a file with a longer field, so none is made.
    if (encoded.bytes->size() > FieldReader::MaxFieldBytes)
        return TextFault{0, std::string(field) + "が長すぎます（問題ファイルでは" +
                                std::to_string(encoded.bytes->size()) + "バイトになります。1つの項目は" +
                                std::to_string(FieldReader::MaxFieldBytes) + "バイトまでです）。"};
    return std::nullopt;
}

std::string PointText(double point)
{
    return FormatNumber(point);
}

SourceReadResult ReadSource(InputFile& file)
{
    SourceReadResult result;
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

ParsedSource ParseSource(std::string_view source)
{
    ParsedSource parsed;
    const auto problem = [&](int line, int column, std::string message, bool inTable = false) {
        parsed.problems.push_back({line, column, std::move(message), inTable});
    };

    if (source.substr(0, ByteOrderMark.size()) == ByteOrderMark)
        source.remove_prefix(ByteOrderMark.size());

    // Where each point of the kept records stands, for a sum that overflows.
    // A vector: clang 14 crashes evaluating the same std::array as a constant.
    std::vector<std::array<SourceNote, QuestionTable::Columns>> where(QuestionRecords + 1);
    int lineNumber = 0;
    int firstExtraLine = 0;
    while (!source.empty()) {
        ++lineNumber;
        const std::size_t end = source.find('\n');
        std::string_view line = source.substr(0, end);
        source.remove_prefix(end == std::string_view::npos ? source.size() : end + 1);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);

        if (line.empty() || line.front() == '#')
            continue;
        const int record = ++parsed.records;
        if (record == QuestionRecords + 1)
            firstExtraLine = lineNumber;

        const Columns columns = SplitColumns(line);
        parsed.written.emplace_back(columns.texts.begin(), columns.texts.end());
        if (!utf8::IsValid(line)) {
            problem(lineNumber, FirstBrokenColumn(line),
                    "UTF-8として読めないバイトがあります。ソースはUTF-8で保存して下さい。");
            continue;
        }
        const auto count = static_cast<int>(columns.texts.size());
        if (count != QuestionTable::Columns) {
            const int column = count > QuestionTable::Columns ? columns.starts[QuestionTable::Columns]
                                                              : static_cast<int>(Characters(line)) + 1;
            problem(lineNumber, column,
                    std::string(count > QuestionTable::Columns ? "列が多すぎます" : "列が足りません") + "（" +
                        std::to_string(count) + "列）。" + ColumnList() + "の" +
                        std::to_string(QuestionTable::Columns) + "列をタブで区切って書いて下さい。");
            continue;
        }

        for (int column = 0; column < QuestionTable::Columns; ++column) {
            const int start = columns.starts[static_cast<std::size_t>(column)];
            CellCheck check = CheckCell(record, column, columns.texts[static_cast<std::size_t>(column)]);
            if (check.problem) {
                problem(lineNumber, start + static_cast<int>(check.problem->offset), check.problem->reason, true);
                continue;
            }
            for (std::string& warning : check.warnings)
                parsed.warnings.push_back({lineNumber, start, std::move(warning), true});
            if (record <= QuestionRecords) {
                parsed.table(record, column) = std::move(check.cell);
                where[static_cast<std::size_t>(record)][static_cast<std::size_t>(column)] = {lineNumber, start, {}};
            }
        }
    }

    if (parsed.records != QuestionRecords) {
        const std::string count = "問題が" + std::to_string(parsed.records) + "問";
        const std::string rule = "問題ファイルの問題はちょうど" + std::to_string(QuestionRecords) + "問です。";
        if (parsed.records > QuestionRecords)
            problem(firstExtraLine, 1, count + "あります。" + rule);
        else
            problem(std::max(lineNumber, 1), 1, count + "しかありません。" + rule);
    }
    if (!parsed.Ok())
        return parsed;

    if (const auto at = SumPoints(parsed.table).overflow) {
        const SourceNote& point = where[static_cast<std::size_t>(at->record)][static_cast<std::size_t>(at->column)];
        problem(point.line, point.column, PointSumOverflowMessage(*at), true);
    }
    return parsed;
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
                    refuse(name + "が数値ではありません。");
                continue;
            }
            // What the game shows is what the source keeps.
            const std::string text = DisplayText(cell);
            const std::size_t control = FirstControl(text);
            if (text.find_first_of("\t\r\n") != std::string::npos)
                refuse(name + "にタブか改行があり、ソースの1行に書けません。");
            else if (control != std::string::npos)
                refuse(name + "に制御文字（" + ControlShown(text, control) +
                       "）があり、ソースに書けません（make は制御文字を受け付けません）。");
            else if (column == 0 && !text.empty() && text.front() == '#')
                refuse(name + "が「#」で始まるため、ソースではコメントの行になってしまいます。");
            else if (text.find(Replacement) != std::string::npos)
                refuse(name + "に、コードページ932として読めないバイトがあります。");
            else if (const auto fault = CheckText(text, name))
                refuse(fault->reason);
            columns.push_back(text);
        }
        dumped.text += Join(columns, "\t") + "\n";
    }
    return dumped;
}

} // namespace ordavia::dat
