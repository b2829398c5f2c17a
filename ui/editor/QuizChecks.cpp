#include "QuizChecks.h"

#include "Cell.h"

#include <algorithm>

namespace ordavia::editor {

QuizChecks::QuizChecks(dat::BoardMeasureInterface* board) : board_(board) {}

void QuizChecks::CheckAll(const QuizTexts& texts)
{
    for (int row = 0; row < QuestionRecords; ++row)
        for (int column = 0; column < QuestionTable::Columns; ++column)
            CheckText(row, column, texts[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)]);
    CheckSum();
}

void QuizChecks::Check(int row, int column, std::string_view text)
{
    CheckText(row, column, text);
    if (column >= FirstPointsColumn)
        CheckSum();
}

void QuizChecks::CheckText(int row, int column, std::string_view text)
{
    const int record = RecordOf(row);
    dat::CellCheck check = dat::CheckCell(record, column, text);
    std::vector<CellNote>& notes = notes_.at(static_cast<std::size_t>(row)).at(static_cast<std::size_t>(column));
    notes.clear();
    if (check.problem)
        notes.push_back({Severity::Problem, check.problem->reason});
    for (std::string& warning : check.warnings)
        notes.push_back({Severity::Warning, std::move(warning)});
    // What the game cannot read, it never shows. A text the board would
    // shrink or cut is the author's to shorten before the quiz is saved, so
    // that every player reads it as written.
    if (!check.problem && board_ != nullptr && column < FirstPointsColumn) {
        if (auto fit = dat::CheckBoardFit(*board_, record, column, DisplayText(check.cell)))
            notes.insert(notes.begin(), {Severity::Problem, std::move(fit->message)});
    }
    table_(record, column) = check.problem ? Cell() : std::move(check.cell);
}

void QuizChecks::CheckSum()
{
    sumOverflow_ = SumPoints(table_).overflow;
}

bool QuizChecks::SumOverflowsAt(int row, int column) const
{
    return sumOverflow_ && RowOf(sumOverflow_->record) == row && sumOverflow_->column == column;
}

std::vector<CellNote> QuizChecks::Notes(int row, int column) const
{
    std::vector<CellNote> notes = notes_.at(static_cast<std::size_t>(row)).at(static_cast<std::size_t>(column));
    if (SumOverflowsAt(row, column))
        notes.insert(notes.begin(), {Severity::Problem, dat::PointSumOverflowMessage(*sumOverflow_)});
    return notes;
}

std::optional<Severity> QuizChecks::Worst(int row, int column) const
{
    if (SumOverflowsAt(row, column))
        return Severity::Problem;
    std::optional<Severity> worst;
    for (const CellNote& note : notes_.at(static_cast<std::size_t>(row)).at(static_cast<std::size_t>(column)))
        if (!worst || note.severity == Severity::Problem)
            worst = note.severity;
    return worst;
}

std::optional<QuizChecks::Place> QuizChecks::FirstProblem() const
{
    for (int row = 0; row < QuestionRecords; ++row)
        for (int column = 0; column < QuestionTable::Columns; ++column)
            if (Worst(row, column) == Severity::Problem)
                return Place{row, column};
    return std::nullopt;
}

int QuizChecks::Count(Severity severity) const
{
    int count = severity == Severity::Problem && sumOverflow_ ? 1 : 0;
    for (const auto& row : notes_)
        for (const auto& notes : row)
            count += static_cast<int>(std::count_if(notes.begin(), notes.end(),
                                                    [severity](const CellNote& n) { return n.severity == severity; }));
    return count;
}

} // namespace ordavia::editor
