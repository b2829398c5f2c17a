// A quiz source of any bytes, read as `ordavia-dat` reads one: decoded
// into UTF-8 from whichever encoding fits it, then parsed with either
// separator. A source it takes makes a question file that the game accepts
// and reads back as the same quiz, and the dump of that quiz parses to it
// again.

#include "FuzzCheck.h"

#include "QuestionFile.h"
#include "QuestionFileMaker.h"
#include "QuizSource.h"
#include "SourceEncodings.h"
#include "Utf8.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace {

using namespace ordavia;

void CheckNotes(const std::vector<dat::SourceNote>& notes, int lines)
{
    for (const dat::SourceNote& note : notes) {
        ORDAVIA_CHECK(note.line >= 1 && note.line <= std::max(lines, 1));
        ORDAVIA_CHECK(note.column >= 1);
        ORDAVIA_CHECK(!note.message.empty() && utf8::IsValid(note.message));
    }
}

// The parse of a decoded source with `separator`, and what a source it
// takes makes.
void CheckParsed(std::string_view source, dat::SourceSeparator separator, int lines)
{
    const dat::ParsedSource parsed = dat::ParseSource(source, nullptr, separator);
    CheckNotes(parsed.problems, lines);
    CheckNotes(parsed.warnings, lines);
    if (!parsed.Ok())
        return;
    ORDAVIA_CHECK(parsed.records == QuestionRecords);

    const auto made = dat::QuestionFileBytes(parsed.table);
    ORDAVIA_CHECK(made.has_value());
    const QuestionFileReport read = dat::ReadQuestionBytes(*made);
    ORDAVIA_CHECK(read.Accepted());
    ORDAVIA_CHECK(fuzz::SameQuestions(read.table, parsed.table));

    const dat::DumpedSource dumped = dat::DumpSource(parsed.table);
    ORDAVIA_CHECK(utf8::IsValid(dumped.text));
    if (dumped.problems.empty()) {
        const dat::ParsedSource again = dat::ParseSource(dumped.text);
        ORDAVIA_CHECK(again.Ok() && fuzz::SameQuestions(again.table, parsed.table));
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const dat::DecodedSource decoded = dat::DecodeSource(bytes);
    ORDAVIA_CHECK(utf8::IsValid(decoded.text));
    if (!decoded.fault && decoded.encoding == dat::SourceEncoding::Utf8)
        ORDAVIA_CHECK(decoded.text == bytes);
    const int lines = static_cast<int>(std::count(decoded.text.begin(), decoded.text.end(), '\n')) + 1;
    if (decoded.fault)
        CheckNotes({*decoded.fault}, lines);

    // What a source that fits no encoding reads as still parses: the
    // editor shows it, each broken byte refused on its cell.
    CheckParsed(decoded.text, dat::SourceSeparator::Tab, lines);
    CheckParsed(decoded.text, dat::SourceSeparator::Comma, lines);
    return 0;
}
