#pragma once

#include "FileReplacer.h"
#include "QuestionFile.h"
#include "QuestionTable.h"

#include <optional>
#include <string>
#include <string_view>

namespace ordavia {
class HeldFiles;
} // namespace ordavia

namespace ordavia::dat {

// The bytes of a question file, as make writes them, and the write itself.

// One field as it stands in the question file: code page 932, quoted only
// when the game would not read the bare text back as the same text. Nothing
// when the text has no code page 932 form.
std::optional<std::string> FieldBytes(const Cell& cell);

// The whole question file for rows 1-20 of `table`, each record on a line
// of its own, with the check record "sum,length,0,0,0,0,0". Nothing when a
// text has no code page 932 form or the point sum overflows; ParseSource
// refuses both first.
std::optional<std::string> QuestionFileBytes(const QuestionTable& table);

// The game's own reader run over bytes in memory.
QuestionFileReport ReadQuestionBytes(std::string_view bytes);

enum class MakeFailure {
    None,
    NoBytes,            // QuestionFileBytes has none for the table
    ReadsBackOtherwise, // the game's reader does not give the table back
    NotReplaced,        // the writer refused or failed: `replaced` says why
};

struct MakeResult {
    MakeFailure failure = MakeFailure::None;
    ReplaceResult replaced;

    explicit operator bool() const { return failure == MakeFailure::None; }
};

// Writes the question file of rows 1-20 of `table` to `output`, as the
// writer's Check found it, as make writes it: the bytes with their check
// record, read back through the game's own reader and compared with the
// table, then put in place in one step by the shared writer, which never
// replaces a file `held` holds, one another program holds, or anything that
// is not a regular file.
MakeResult MakeQuestionFile(const QuestionTable& table, ReplaceTarget output, FileReplacer& writer,
                            const HeldFiles& held);

// Why `output` was not made, in Japanese, for any failure of MakeQuestionFile.
std::string MakeFailureMessage(const std::string& output, const MakeResult& result);

// What the tool holds: the source, which an output is never written over.
inline constexpr std::string_view HeldSource = "ソース";

// Why `output` cannot be written, in Japanese, for any failure of the
// writer; `held` names what the tool holds.
std::string ReplaceFailureMessage(const std::string& output, const ReplaceResult& result,
                                  std::string_view held = HeldSource);

} // namespace ordavia::dat
