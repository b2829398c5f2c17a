#include "QuizFiles.h"

#include "CellChecks.h"
#include "FileReplacer.h"
#include "HeldFiles.h"
#include "Printable.h"
#include "QuestionFile.h"
#include "QuestionFileMaker.h"
#include "QuizSource.h"
#include "SystemErrors.h"
#include "Utf8.h"

#include <utility>

namespace ordavia::editor {

namespace {

constexpr std::string_view SourceSuffix = ".txt";
constexpr std::string_view Replacement = "\xEF\xBF\xBD";

using dat::Quoted;

// Bytes that are not UTF-8 become U+FFFD, which the checks then refuse.
std::string ValidUtf8(std::string_view text)
{
    std::string valid;
    while (!text.empty()) {
        const std::string_view character = utf8::First(text);
        valid += utf8::IsValid(character) ? character : Replacement;
        text.remove_prefix(character.size());
    }
    return valid;
}

void OpenQuestionFile(const std::string& path, InputFile& file, OpenedQuiz& opened)
{
    const QuestionFileReport report = ReadQuestionFile(file);
    if (report.problem != ReadProblem::None) {
        opened.error = ProblemMessage(report, path);
        return;
    }
    opened.texts = TextsOf(report.table);
    if (!report.Accepted()) {
        opened.checkRecordMismatch = true;
        opened.notices = dat::CheckRecordMismatches(report);
    }
}

void OpenSource(const std::string& path, std::unique_ptr<InputFile> file, OpenedQuiz& opened)
{
    const dat::SourceReadResult read = dat::ReadSource(*file);
    switch (read.failure) {
    case dat::SourceReadFailure::None: break;
    case dat::SourceReadFailure::ReadFailed:
        opened.error =
            "ソース" + Quoted(path) + "の途中で、読み込みに失敗しました（" + ErrorPhrase(read.errorNumber) + "）。";
        return;
    case dat::SourceReadFailure::TooLarge:
        opened.error =
            "ソース" + Quoted(path) + "が大きすぎます（" + std::to_string(dat::MaxSourceBytes) + "バイトまでです）。";
        return;
    }
    const dat::ParsedSource parsed = dat::ParseSource(read.bytes);
    opened.texts = NewQuizTexts();
    for (std::size_t row = 0; row < opened.texts.size() && row < parsed.written.size(); ++row) {
        QuizRow& texts = opened.texts[row];
        for (std::size_t column = 0; column < texts.size(); ++column)
            texts[column] = column < parsed.written[row].size() ? ValidUtf8(parsed.written[row][column]) : "";
    }
    // The cells' own problems show on the cells; the lines' are told once.
    for (const dat::SourceNote& problem : parsed.problems)
        if (!problem.inTable)
            opened.notices.push_back(std::to_string(problem.line) + "行目: " + problem.message);
    opened.held = std::move(file);
}

} // namespace

bool IsSourcePath(std::string_view path)
{
    return path.size() >= SourceSuffix.size() &&
           path.compare(path.size() - SourceSuffix.size(), SourceSuffix.size(), SourceSuffix) == 0;
}

OpenedQuiz OpenQuiz(const std::string& path, HeldFiles& files)
{
    OpenedQuiz opened;
    OpenResult result = files.Open(path);
    if (!result) {
        opened.error = OpenErrorMessage(result.error, path);
        return opened;
    }
    if (IsSourcePath(path))
        OpenSource(path, std::move(result.file), opened);
    else
        OpenQuestionFile(path, *result.file, opened); // released at once, so that saving may replace it
    return opened;
}

bool SaveQuestionFile(const std::string& path, const QuestionTable& table, const HeldFiles& files, std::string& error)
{
    FileReplacer writer;
    CheckResult checked = writer.Check(path, files);
    if (!checked) {
        error = dat::ReplaceFailureMessage(path, checked);
        return false;
    }
    const dat::MakeResult made = dat::MakeQuestionFile(table, std::move(checked.target), writer, files);
    error = made ? std::string() : dat::MakeFailureMessage(path, made);
    return static_cast<bool>(made);
}

bool WriteSource(const std::string& path, const QuestionTable& table, const HeldFiles& files, std::string& error)
{
    const dat::DumpedSource dumped = dat::DumpSource(table);
    if (!dumped.problems.empty()) {
        error.clear();
        for (const dat::SourceNote& problem : dumped.problems)
            error += (error.empty() ? "" : "\n") + problem.message;
        return false;
    }
    FileReplacer writer;
    if (const ReplaceResult written = writer.Replace(path, dumped.text, files); !written) {
        error = dat::ReplaceFailureMessage(path, written);
        return false;
    }
    return true;
}

} // namespace ordavia::editor
