/*
 * Keeps the notes of each cell of the quiz, and the one problem that belongs to the table as a
 * whole, the overflow of the point sum. CheckText stores a cell's value and its notes, CheckSum
 * adds up the stored values, and the queries combine both with the pasted warnings. The sum reads
 * table_, so a changed cell must be checked before it.
 */
#include "QuizChecks.h"

#include "Cell.h"

#include <algorithm>

namespace ordavia::editor {

using dat::CellNote;
using dat::Severity;

// `places` must be in ascending order, which the binary searches rely on. Both directions step off
// `from` itself and wrap round: forward from the last place comes the first, and a single place at
// `from` comes back as its own neighbour.
std::optional<Place> NextPlace(const std::vector<Place>& places, Place from, bool forward)
{
    if (places.empty())
        return std::nullopt;
    if (forward) {
        const auto after = std::upper_bound(places.begin(), places.end(), from);
        return after == places.end() ? places.front() : *after;
    }
    const auto at = std::lower_bound(places.begin(), places.end(), from);
    return at == places.begin() ? places.back() : *std::prev(at);
}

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
    // The sum is taken anew after the cell is stored, and for the points columns alone.
    if (column >= FirstPointsColumn)
        CheckSum();
}

void QuizChecks::CheckText(int row, int column, std::string_view text)
{
    dat::CellCheck check = dat::CheckCell(RecordOf(row), column, text, board_);
    // A refused text leaves an empty cell, so that the value stored there before no longer enters
    // the sum.
    table_(RecordOf(row), column) = check.Refused() ? Cell() : std::move(check.cell);
    notes_.at(static_cast<std::size_t>(row)).at(static_cast<std::size_t>(column)) = std::move(check.notes);
}

void QuizChecks::SetPastedNote(int row, int column, const std::string& warning)
{
    // Kept apart from notes_, so that a new check of the cell leaves the warning standing; setting
    // an empty text takes it away.
    pasted_.at(static_cast<std::size_t>(row)).at(static_cast<std::size_t>(column)) = warning;
}

const std::string& QuizChecks::PastedNote(int row, int column) const
{
    return pasted_.at(static_cast<std::size_t>(row)).at(static_cast<std::size_t>(column));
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
    // Put in front to keep problems ahead of warnings, the order that Worst relies on in notes_
    // too.
    if (SumOverflowsAt(row, column))
        notes.insert(notes.begin(), {Severity::Problem, dat::PointSumOverflowMessage(*sumOverflow_), 0});
    if (const std::string& pasted = PastedNote(row, column); !pasted.empty())
        notes.push_back({Severity::Warning, pasted, 0});
    return notes;
}

std::optional<Severity> QuizChecks::Worst(int row, int column) const
{
    if (SumOverflowsAt(row, column))
        return Severity::Problem;
    const std::vector<CellNote>& notes = notes_.at(static_cast<std::size_t>(row)).at(static_cast<std::size_t>(column));
    if (notes.empty())
        return PastedNote(row, column).empty() ? std::nullopt : std::optional(Severity::Warning);
    return notes.front().severity; // problems come first
}

std::vector<Place> QuizChecks::Problems() const
{
    std::vector<Place> problems;
    for (int row = 0; row < QuestionRecords; ++row)
        for (int column = 0; column < QuestionTable::Columns; ++column)
            if (Worst(row, column) == Severity::Problem)
                problems.push_back({row, column});
    return problems;
}

std::optional<Place> QuizChecks::FirstProblem() const
{
    const std::vector<Place> problems = Problems();
    if (problems.empty())
        return std::nullopt;
    return problems.front();
}

int QuizChecks::Count(Severity severity) const
{
    // Notes are counted, not cells: a cell with two problems adds 2 here but stands once in
    // Problems(). The overflow adds one problem, and each pasted text one warning.
    int count = severity == Severity::Problem && sumOverflow_ ? 1 : 0;
    for (const auto& row : notes_)
        for (const auto& notes : row)
            count += static_cast<int>(std::count_if(notes.begin(), notes.end(),
                                                    [severity](const CellNote& n) { return n.severity == severity; }));
    if (severity == Severity::Warning)
        for (const auto& row : pasted_)
            count += static_cast<int>(std::count_if(row.begin(), row.end(), [](const auto& n) { return !n.empty(); }));
    return count;
}

} // namespace ordavia::editor
