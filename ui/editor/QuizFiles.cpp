#include "QuizFiles.h"

#include "AtomicFile.h"
#include "CellChecks.h"
#include "PosixInputFiles.h"
#include "QuestionFile.h"
#include "QuizSource.h"
#include "Utf8.h"

namespace ordavia::editor {

namespace {

constexpr std::string_view SourceSuffix = ".txt";
constexpr std::string_view Replacement = "\xEF\xBF\xBD";

std::string Quoted(std::string_view path)
{
    return "「" + std::string(path) + "」";
}

// Every file the editor makes is written here.
bool WriteBytes(const std::string& path, std::string_view bytes, std::string& error)
{
    std::string reason;
    if (dat::WriteFileAtomically(path, bytes, reason))
        return true;
    error = Quoted(path) + "に保存できませんでした。システムからの報告：" + reason;
    return false;
}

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

bool ReadAll(InputFile& file, std::string& bytes)
{
    char block[16 * 1024];
    std::ptrdiff_t got = 0;
    while ((got = file.Read(block, sizeof block)) > 0)
        bytes.append(block, static_cast<std::size_t>(got));
    return got == 0;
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
    opened.opened = true;
}

void OpenSource(const std::string& path, std::unique_ptr<InputFile> file, OpenedQuiz& opened)
{
    std::string text;
    if (!ReadAll(*file, text)) {
        opened.error = "ソース" + Quoted(path) + "の途中で、読み込みに失敗しました。";
        return;
    }
    const dat::ParsedSource parsed = dat::ParseSource(text);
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
    opened.opened = true;
}

} // namespace

bool IsSourcePath(std::string_view path)
{
    return path.size() >= SourceSuffix.size() &&
           path.compare(path.size() - SourceSuffix.size(), SourceSuffix.size(), SourceSuffix) == 0;
}

OpenedQuiz OpenQuiz(const std::string& path, PosixInputFiles& files)
{
    OpenedQuiz opened;
    OpenError error;
    std::unique_ptr<InputFile> file = files.Open(path, error);
    if (!file) {
        opened.error = OpenErrorMessage(error, path);
        return opened;
    }
    if (IsSourcePath(path))
        OpenSource(path, std::move(file), opened);
    else
        OpenQuestionFile(path, *file, opened); // released at once, so that saving may replace it
    return opened;
}

bool WriteQuestionFile(const std::string& path, const QuestionTable& table, const PosixInputFiles& files,
                       std::string& error)
{
    if (files.IsHeld(path)) {
        error = Quoted(path) + "はこのクイズのソースです。ソースを上書きしないよう、別の名前を指定して下さい。";
        return false;
    }
    const auto bytes = dat::QuestionFileBytes(table);
    bool same = bytes.has_value();
    if (same) {
        const QuestionFileReport back = dat::ReadQuestionBytes(*bytes);
        same = back.Accepted();
        for (int record = 1; same && record <= QuestionRecords; ++record)
            for (int column = 0; column < QuestionTable::Columns; ++column)
                same = same && back.table(record, column) == table(record, column);
    }
    if (!same) {
        error = "内部エラー: 作った問題ファイルをゲームと同じ方法で読み直すと、表と違う内容になります。" + Quoted(path) +
                "には保存しませんでした。";
        return false;
    }
    return WriteBytes(path, *bytes, error);
}

bool WriteSource(const std::string& path, const QuestionTable& table, std::string& error)
{
    const dat::DumpedSource dumped = dat::DumpSource(table);
    if (!dumped.problems.empty()) {
        error.clear();
        for (const dat::SourceNote& problem : dumped.problems)
            error += (error.empty() ? "" : "\n") + problem.message;
        return false;
    }
    return WriteBytes(path, dumped.text, error);
}

} // namespace ordavia::editor
