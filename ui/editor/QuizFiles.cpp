/*
 * Turns question files and sources into the texts of the editor's cells, and writes them out
 * again. OpenQuiz chooses the reader by the path's name, and both readers fill the same
 * OpenedQuiz: a failure leaves a message in `error`, while lesser faults become notices beside the
 * loaded texts. Both writers go through a FileReplacer, which is given the held files, and hand
 * back the outcome, a message for the author and the file's new stamp. The document keeps these
 * stamps to notice writing by other programs.
 */
#include "QuizFiles.h"

#include "CellChecks.h"
#include "FileReplacer.h"
#include "Filled.h"
#include "HeldFiles.h"
#include "Printable.h"
#include "QuestionFile.h"
#include "QuestionFileMaker.h"
#include "QuestionFileTexts.h"
#include "QuizSource.h"
#include "ReplaceTexts.h"
#include "ShownPath.h"
#include "SourceEncodings.h"
#include "SystemErrors.h"
#include "Utf8.h"

#include <utility>

namespace ordavia::editor {

namespace {

// %1 the line, %2 what is wrong there.
constexpr std::string_view SourceLineNote = "%1行目: %2";
// %1 the source, %2 the system's phrase.
constexpr std::string_view SourceReadFailed = "ソース%1の途中で、読み込みに失敗しました（%2）。";
// %1 the source, %2 the most bytes read.
constexpr std::string_view SourceTooLarge = "ソース%1が大きすぎます（%2バイトまでです）。";

// %1 the file, %2 the cause and what to do.
constexpr std::string_view SaveFailed = "%1に保存できませんでした。%2";
// What the editor holds: a save over it is refused.
constexpr std::string_view OpenedSource = "開いているソース";
// Taken by position, so the order must follow the members of RemedyWords.
constexpr RemedyWords SaveRemedies = {
    "別の名前で保存して下さい。",
    "別の名前で保存するか、そのプログラムを終えてから保存し直して下さい。",
    "もう一度保存して下さい。",
};

using dat::QuotedPath;

std::string SourceLine(const dat::SourceNote& note)
{
    return Filled(SourceLineNote, {std::to_string(note.line), note.message});
}

void OpenQuestionFile(const std::string& path, InputFile& file, OpenedQuiz& opened)
{
    const QuestionFileReport report = ReadQuestionFile(file);
    if (report.problem != ReadProblem::None) {
        opened.error = ProblemMessage(report, ShownPath(path));
        return;
    }
    // The texts are filled in before the check record is judged, so a file that fails only there
    // still opens, and saving it can write a matching record.
    opened.texts = TextsOf(report.table);
    if (!report.Accepted()) {
        opened.checkRecordMismatch = true;
        opened.notices = dat::CheckRecordMismatches(report);
    }
}

// Owns `file` throughout: a failed read releases it on return, a successful one moves it into
// `opened`, so that the source stays held while the quiz is open.
void OpenSource(const std::string& path, std::unique_ptr<InputFile> file, OpenedQuiz& opened)
{
    const dat::SourceReadResult read = dat::ReadSource(*file);
    switch (read.failure) {
    case dat::SourceReadFailure::None: break;
    case dat::SourceReadFailure::ReadFailed:
        opened.error = Filled(SourceReadFailed, {QuotedPath(path), ErrorPhrase(read.errorNumber)});
        return;
    case dat::SourceReadFailure::TooLarge:
        opened.error = Filled(SourceTooLarge, {QuotedPath(path), std::to_string(dat::MaxSourceBytes)});
        return;
    }
    // Bytes that fit no encoding read as UTF-8, each broken one U+FFFD,
    // which the checks then refuse on its cell.
    const dat::DecodedSource decoded = dat::DecodeSource(read.bytes);
    // A fault in decoding does not stop the reading; it is told as a notice, and the decoded text
    // is parsed all the same.
    if (decoded.fault)
        opened.notices.push_back(SourceLine(*decoded.fault));
    opened.encoding = decoded.encoding;
    const dat::ParsedSource parsed = dat::ParseSource(decoded.text, nullptr, dat::SeparatorOf(path));
    opened.texts = NewQuizTexts();
    // Rows the source lacks keep what a new quiz has, but cells lacking within a row it does have
    // become empty. With 3 rows written, the first 3 are replaced whole; rows and columns beyond
    // the table are left out.
    for (std::size_t row = 0; row < opened.texts.size() && row < parsed.written.size(); ++row) {
        QuizRow& texts = opened.texts[row];
        for (std::size_t column = 0; column < texts.size(); ++column)
            texts[column] = column < parsed.written[row].size() ? parsed.written[row][column] : "";
    }
    // The cells' own problems show on the cells; the lines' are told once.
    for (const dat::SourceNote& problem : parsed.problems)
        if (!problem.inTable)
            opened.notices.push_back(SourceLine(problem));
    opened.held = std::move(file);
}

} // namespace

bool IsSourcePath(std::string_view path)
{
    return dat::IsSourceName(path);
}

OpenedQuiz OpenQuiz(const std::string& path, HeldFiles& files)
{
    OpenedQuiz opened;
    OpenResult result = files.Open(path);
    if (!result) {
        opened.error = OpenErrorMessage(result.error, ShownPath(path),
                                        IsSourcePath(path) ? FileRole::QuizSource : FileRole::QuestionFile);
        return opened;
    }
    // Taken before the contents are read, so that a write arriving during the reading gives a
    // different stamp later and is noticed.
    opened.stamp = StampOf(path);
    if (IsSourcePath(path))
        OpenSource(path, std::move(result.file), opened);
    else
        OpenQuestionFile(path, *result.file, opened); // released at once, so that saving may replace it
    return opened;
}

std::string SaveFailureMessage(const std::string& path, const ReplaceResult& result)
{
    return Filled(SaveFailed, {QuotedPath(path), ReplaceCauseAndRemedy(result, OpenedSource, SaveRemedies)});
}

WriteResult SaveQuestionFile(const std::string& path, const QuestionTable& table, const HeldFiles& files)
{
    FileReplacer writer;
    CheckResult checked = writer.Check(path, files);
    // Settles whether the path can be replaced before a file is made for it; the target found is
    // then moved on to MakeQuestionFile.
    if (!checked)
        return {checked, SaveFailureMessage(path, checked), {}};
    const dat::MakeResult made = dat::MakeQuestionFile(table, std::move(checked.target), writer, files);
    // Here the file could not be put in its place, so the author gets the editor's own remedies.
    // Other failures to make it are worded by MakeFailureMessage.
    if (made.failure == dat::MakeFailure::NotReplaced)
        return {made.replaced, SaveFailureMessage(path, made.replaced), {}};
    if (!made)
        return {made.replaced, dat::MakeFailureMessage(path, made), {}};
    // Stamped after the replacement, so that the editor's own write is not later taken for another
    // program's.
    return {made.replaced, {}, StampOf(path)};
}

WriteResult WriteSource(const std::string& path, const QuizTexts& texts, const HeldFiles& files)
{
    // Copies each fixed-size row into a vector, the form passed to WrittenSource; cells go in as
    // typed, with no check of their contents.
    std::vector<std::vector<std::string>> rows;
    for (const QuizRow& row : texts)
        rows.emplace_back(row.begin(), row.end());
    // A spreadsheet on Windows takes a ".csv" file for its code page unless
    // a byte order mark says UTF-8.
    const dat::SourceSeparator separator = dat::SeparatorOf(path);
    const std::string bytes =
        (separator == dat::SourceSeparator::Comma ? std::string(utf8::ByteOrderMark) : std::string()) +
        dat::WrittenSource(rows, separator);
    FileReplacer writer;
    // The whole text is built beforehand and handed over in one call; on failure the stamp stays
    // empty and the message says why.
    if (const ReplaceResult written = writer.Replace(path, bytes, files); !written)
        return {written, SaveFailureMessage(path, written), {}};
    return {{}, {}, StampOf(path)};
}

} // namespace ordavia::editor
