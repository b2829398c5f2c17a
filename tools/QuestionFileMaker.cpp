/*
 * Turns a question table into the bytes of a question file and has them put in place only after
 * the reader has given the same table back. MakeQuestionFile drives this: QuestionFileBytes joins
 * the fields from FieldBytes into records and adds the check record, and ReadQuestionBytes reads
 * the result from memory. The writer is called last, so a table that fails earlier never reaches
 * the output. Reading from memory also decides, text by text, whether a field needs quotes.
 */
#include "QuestionFileMaker.h"

#include "CodePage932.h"
#include "FieldReader.h"
#include "Filled.h"
#include "Printable.h"
#include "QuizSource.h"
#include "ReplaceTexts.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <utility>

namespace ordavia::dat {

namespace {

// A question file held in memory, for asking the game's reader how it
// would read bytes before they are written anywhere.
class BytesFile : public InputFile {
public:
    // Keeps a view, not a copy: the bytes must outlive this object, so ReadsBackBare holds its
    // line in a local variable.
    explicit BytesFile(std::string_view bytes) : bytes_(bytes) {}

    std::ptrdiff_t Read(char* buffer, std::size_t size) override
    {
        // offset_ never passes the size, so the subtraction cannot wrap; once everything is read,
        // n is 0 and so is the result.
        const std::size_t n = std::min(size, bytes_.size() - offset_);
        std::memcpy(buffer, bytes_.data() + offset_, n);
        offset_ += n;
        return static_cast<std::ptrdiff_t>(n);
    }

    std::uint64_t Length() const override { return bytes_.size(); }

private:
    std::string_view bytes_;
    std::size_t offset_ = 0;
};

// Whether the reader takes these bytes, written bare, back as exactly this
// text: not a number, not empty, not cut at a comma, no blanks lost.
bool ReadsBackBare(const std::string& bytes)
{
    const std::string line = bytes + "\r\n";
    BytesFile file(line);
    FieldReader reader(file);
    Field field;
    if (reader.Next(field) != FieldReader::Status::Ok || field.quoted || field.bytes != bytes)
        return false;
    if (!FieldToCell(field).isText())
        return false;
    // Nothing may follow the field: a text that leaves more behind it, such as a second line,
    // cannot stand bare.
    Field after;
    return reader.Next(after) == FieldReader::Status::EndOfFile;
}

constexpr std::string_view NoBytesMessage = "内部エラー: 問題ファイルのバイト列を作れませんでした。";
// %1 the output.
constexpr std::string_view ReadsBackOtherwiseMessage =
    "内部エラー: 作った問題ファイルをゲームと同じ方法で読み直すと、元と違う内容になります。%1は作りませんでした。";
// %1 the output, %2 the cause and what to do.
constexpr std::string_view NotWritten = "出力先%1に書き込めません。%2";
constexpr RemedyWords OutputRemedies = {
    "別の名前を指定して下さい。",
    "別の名前を指定するか、そのプログラムを終えてから実行し直して下さい。",
    "もう一度実行して下さい。",
};

} // namespace

std::optional<std::string> FieldBytes(const Cell& cell)
{
    if (cell.isNumber())
        return PointText(cell.number());
    // A cell that is neither number nor text is written as an empty text, which comes out as a
    // pair of quotes.
    const std::string text = cell.isText() ? cell.text() : std::string();
    if (text.find('"') != std::string::npos)
        return std::nullopt; // neither form can carry it
    auto encoded = cp932::Encode(text);
    if (!encoded.bytes)
        return std::nullopt;
    // The text 12 gets quotes because bare it would come back as a number, and a,b because bare it
    // would end at the comma.
    if (ReadsBackBare(*encoded.bytes))
        return encoded.bytes;
    return "\"" + *encoded.bytes + "\"";
}

std::optional<std::string> QuestionFileBytes(const QuestionTable& table)
{
    std::string bytes;
    for (int record = 1; record <= QuestionRecords; ++record) {
        for (int column = 0; column < QuestionTable::Columns; ++column) {
            const auto field = FieldBytes(table(record, column));
            if (!field)
                return std::nullopt;
            if (column > 0)
                bytes += ',';
            bytes += *field;
        }
        bytes += "\r\n";
    }

    const PointSum sum = SumPoints(table);
    if (sum.overflow)
        return std::nullopt;
    // The record states the whole file's length, its own digits included,
    // so try lengths until the digits stop changing. Growing from below
    // settles on the shortest consistent file.
    const std::string sumText = std::to_string(sum.value) + ",";
    const std::string tail = ",0,0,0,0,0\r\n";
    std::size_t length = 0;
    // If everything but the length's own digits takes 999 bytes, length goes from 0 to 1000 (one
    // digit counted), then to 1003 (four digits), and 1003 yields itself, which ends the loop.
    for (;;) {
        const std::size_t total = bytes.size() + sumText.size() + std::to_string(length).size() + tail.size();
        if (total == length)
            break;
        length = total;
    }
    return bytes + sumText + std::to_string(length) + tail;
}

QuestionFileReport ReadQuestionBytes(std::string_view bytes)
{
    BytesFile file(bytes);
    return ReadQuestionFile(file);
}

MakeResult MakeQuestionFile(const QuestionTable& table, ReplaceTarget output, FileReplacer& writer,
                            const HeldFiles& held)
{
    const auto bytes = QuestionFileBytes(table);
    if (!bytes)
        return {MakeFailure::NoBytes, {}};
    const QuestionFileReport back = ReadQuestionBytes(*bytes);
    // A file the reader does not accept fails without its cells being compared; otherwise the
    // first differing cell settles it.
    bool same = back.Accepted();
    for (int record = 1; same && record <= QuestionRecords; ++record)
        for (int column = 0; column < QuestionTable::Columns; ++column)
            same = same && back.table(record, column) == table(record, column);
    if (!same)
        return {MakeFailure::ReadsBackOtherwise, {}};
    // The target is moved into the writer, so it serves one replacement; the writer's result is
    // kept for MakeFailureMessage to explain.
    if (const ReplaceResult replaced = writer.Replace(std::move(output), *bytes, held); !replaced)
        return {MakeFailure::NotReplaced, replaced};
    return {};
}

std::string MakeFailureMessage(const std::string& output, const MakeResult& result)
{
    switch (result.failure) {
    case MakeFailure::None: return {};
    case MakeFailure::NoBytes: return std::string(NoBytesMessage);
    case MakeFailure::ReadsBackOtherwise: return Filled(ReadsBackOtherwiseMessage, {QuotedPath(output)});
    case MakeFailure::NotReplaced: return ReplaceFailureMessage(output, result.replaced);
    }
    // Reached only by a value outside the enum, as each case returns.
    return {};
}

std::string ReplaceFailureMessage(const std::string& output, const ReplaceResult& result, std::string_view held)
{
    return Filled(NotWritten, {QuotedPath(output), ReplaceCauseAndRemedy(result, held, OutputRemedies)});
}

} // namespace ordavia::dat
