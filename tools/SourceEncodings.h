#pragma once

#include "QuizSource.h"

#include <optional>
#include <string>
#include <string_view>

namespace ordavia::dat {

// The one reader of a source's bytes, for make, check and the quiz editor
// alike: UTF-8 with or without a byte order mark, as the editor and make
// write it; UTF-16 with its byte order mark, as Windows' editors and
// spreadsheets save "Unicode" text (and PowerShell's redirection); and code
// page 932, as they save "ANSI" text on a Japanese Windows, taken only when
// the bytes are not UTF-8 and every one of them reads in it. Sources are
// always written as UTF-8.
enum class SourceEncoding { Utf8, Utf8WithMark, Utf16LittleEndian, Utf16BigEndian, CodePage932 };

// "UTF-8", "UTF-8（BOM付き）", "UTF-16LE（BOM付き）", "コードページ932（Shift_JIS）".
std::string_view EncodingName(SourceEncoding encoding);

struct DecodedSource {
    std::string text; // UTF-8, without a byte order mark
    SourceEncoding encoding = SourceEncoding::Utf8;
    // When the bytes fit no encoding: where the first byte that does not
    // read stands and what each encoding tried made of it. `text` then holds
    // the bytes as UTF-8 reads them, each broken byte U+FFFD.
    std::optional<SourceNote> fault;

    explicit operator bool() const { return !fault; }
};
DecodedSource DecodeSource(std::string_view bytes);

// How the cells of a source's line are separated: by tabs, or by commas in
// a file named ".csv" (with the same double quotes).
SourceSeparator SeparatorOf(std::string_view path);
// "タブ", "コンマ".
std::string_view SeparatorName(SourceSeparator separator);

// A name of a source rather than a question file: ".txt" or ".csv", in
// any case, as Windows names them.
bool IsSourceName(std::string_view path);

} // namespace ordavia::dat
