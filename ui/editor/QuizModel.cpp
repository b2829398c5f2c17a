/*
 * Keeps a quiz's texts behind a Qt table and leads user edits along one path: Change fills in the
 * old texts, drops cells that stay as they are and pushes a step, whose redo comes back into
 * Apply. Apply writes the texts, the shown strings and the checks together, then tells the views.
 * Inserting, deleting, moving and swapping are lists of cell changes on that path, so one undo
 * takes back such an edit whole. Load goes round the undo stack.
 */
#include "QuizModel.h"

#include "Filled.h"
#include "Marks.h"
#include "QtText.h"
#include "Utf8.h"

#include <QUndoCommand>
#include <QUndoStack>

namespace ordavia::editor {

namespace {

using ui::FromUtf8;

// One step of the undo stack: some cells' texts, before and after.
class ChangeCells : public QUndoCommand {
public:
    ChangeCells(QuizModel& model, std::vector<CellChange> changes, const QString& name)
        : QUndoCommand(name), model_(model), changes_(std::move(changes))
    {
    }

    // QUndoStack::push calls this at once, so the first run of a change and a later redo are the
    // same code, and the signals are out before Change returns true. The step holds the model by
    // reference and must not outlive it.
    void redo() override { model_.Apply(changes_, true); }
    void undo() override { model_.Apply(changes_, false); }

private:
    QuizModel& model_;
    std::vector<CellChange> changes_;
};

} // namespace

QString ColumnName(int column)
{
    if (column == QuestionColumn)
        return FromUtf8(QuizModelTexts::QuestionColumn);
    if (column < FirstPointsColumn)
        return FromUtf8(Filled(QuizModelTexts::AnswerColumn, {std::to_string(column - FirstAnswerColumn + 1)}));
    return FromUtf8(Filled(QuizModelTexts::PointsColumn, {std::to_string(column - FirstPointsColumn + 1)}));
}

QString RowName(int row)
{
    return FromUtf8(Filled(QuizModelTexts::RowHeading, {std::to_string(RecordOf(row))}));
}

QuizModel::QuizModel(dat::BoardMeasureInterface* board, QUndoStack& undo, QObject* parent)
    : QAbstractTableModel(parent),
      undo_(undo),
      texts_(NewQuizTexts()),
      checks_(board),
      problemMark_(MarkIcon(dat::Severity::Problem)),
      warningMark_(MarkIcon(dat::Severity::Warning))
{
    checks_.CheckAll(texts_);
    for (int row = 0; row < QuestionRecords; ++row)
        for (int column = 0; column < QuestionTable::Columns; ++column)
            SetShown(row, column);
}

// Reads the cell back through Text, so it must run after texts_ has the new value.
void QuizModel::SetShown(int row, int column)
{
    shown_.at(static_cast<std::size_t>(row)).at(static_cast<std::size_t>(column)) =
        FromUtf8(utf8::Printable(Text(row, column)));
}

int QuizModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : QuestionRecords;
}

int QuizModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : QuestionTable::Columns;
}

// A row or column out of range throws from at(), a negative one too, since the cast makes it huge.
// The reference follows the cell: copy the text if the old one is needed after a change.
const std::string& QuizModel::Text(int row, int column) const
{
    return texts_.at(static_cast<std::size_t>(row)).at(static_cast<std::size_t>(column));
}

std::string QuizModel::Shown(int row, int column) const
{
    // Empty only when the game could not read the cell at all.
    const Cell& read = checks_.Table()(RecordOf(row), column);
    return read.isEmpty() ? Text(row, column) : DisplayText(read);
}

QString QuizModel::NotesText(int row, int column) const
{
    QStringList lines;
    for (const dat::CellNote& note : checks_.Notes(row, column))
        lines.append(FromUtf8(note.message));
    return lines.join(QLatin1Char('\n'));
}

QVariant QuizModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid())
        return {};
    const int row = index.row();
    const int column = index.column();
    switch (role) {
    case Qt::DisplayRole: return shown_.at(static_cast<std::size_t>(row)).at(static_cast<std::size_t>(column));
    // The raw text, not the shown one: typing starts from the real characters, not from their \xNN
    // forms.
    case Qt::EditRole: return FromUtf8(Text(row, column));
    case Qt::TextAlignmentRole:
        return column >= FirstPointsColumn ? QVariant(Qt::AlignRight | Qt::AlignVCenter)
                                           : QVariant(Qt::AlignLeft | Qt::AlignVCenter);
    default: break;
    }
    const std::optional<dat::Severity> worst = checks_.Worst(row, column);
    switch (role) {
    case Qt::ToolTipRole:
    case Qt::StatusTipRole:
    case Qt::AccessibleDescriptionRole: return worst ? QVariant(NotesText(row, column)) : QVariant();
    case Qt::DecorationRole:
        if (!worst)
            return {};
        return *worst == dat::Severity::Problem ? problemMark_ : warningMark_;
    case Qt::BackgroundRole: return worst ? QVariant(CellTint(*worst)) : QVariant();
    // The tint replaces the palette's background, and the palette's own text colour may be light,
    // so black goes with it.
    case Qt::ForegroundRole: return worst ? QVariant(QColor(Qt::black)) : QVariant();
    default: return {};
    }
}

QVariant QuizModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    return orientation == Qt::Horizontal ? ColumnName(section) : RowName(section);
}

Qt::ItemFlags QuizModel::flags(const QModelIndex& index) const
{
    return readOnly_ ? QAbstractTableModel::flags(index) : QAbstractTableModel::flags(index) | Qt::ItemIsEditable;
}

bool QuizModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (!index.isValid() || role != Qt::EditRole)
        return false;
    // No noteAfter is given, so typing drops a pasted note; the same text entered over one with a
    // note is therefore still a step.
    Change({{index.row(), index.column(), {}, value.toString().toStdString()}}, QuizModelTexts::EditStep);
    return true;
}

// The undo stack is not touched: its steps hold texts of the quiz before and fit no other.
void QuizModel::Load(const QuizTexts& texts)
{
    beginResetModel();
    texts_ = texts;
    checks_.CheckAll(texts_);
    for (int row = 0; row < QuestionRecords; ++row)
        for (int column = 0; column < QuestionTable::Columns; ++column) {
            checks_.SetPastedNote(row, column, {});
            SetShown(row, column);
        }
    endResetModel();
    emit QuizChanged(true);
}

// Callers give row, column, after and noteAfter; whatever stands in before and noteBefore is
// overwritten here.
bool QuizModel::Change(std::vector<CellChange> changes, std::string_view step)
{
    if (readOnly_)
        return false;
    std::vector<CellChange> real;
    for (CellChange& change : changes) {
        change.before = Text(change.row, change.column);
        change.noteBefore = checks_.PastedNote(change.row, change.column);
        if (change.before != change.after || change.noteBefore != change.noteAfter)
            real.push_back(std::move(change));
    }
    if (real.empty())
        return false;
    undo_.push(new ChangeCells(*this, std::move(real), FromUtf8(step)));
    return true;
}

bool QuizModel::LastQuestionEmpty() const
{
    const QuizRow& last = texts_.back();
    const QuizRow empty = NewQuizTexts().back();
    for (int column = 0; column < QuestionTable::Columns; ++column) {
        const std::string& text = last[static_cast<std::size_t>(column)];
        // A cell counts as empty when it holds what a new quiz has there, or nothing at all.
        if (text != empty[static_cast<std::size_t>(column)] && !text.empty())
            return false;
    }
    return true;
}

// Adds to the list and writes no cell, so later calls still read the texts as they were. That is
// why rows can be shifted or swapped without a temporary copy.
void QuizModel::MoveRows(std::vector<CellChange>& changes, int from, int to) const
{
    for (int column = 0; column < QuestionTable::Columns; ++column)
        changes.push_back({to, column, {}, Text(from, column), {}, checks_.PastedNote(from, column)});
}

bool QuizModel::InsertQuestion(int row)
{
    if (!LastQuestionEmpty())
        return false;
    std::vector<CellChange> changes;
    // With twenty questions and row 17, row 19 takes 18 and 18 takes 17; then 17 gets the empty
    // texts. What row 19 held is dropped, which is why the test comes first.
    for (int below = QuestionRecords - 1; below > row; --below)
        MoveRows(changes, below - 1, below);
    const QuizRow empty = NewQuizTexts().front();
    for (int column = 0; column < QuestionTable::Columns; ++column)
        changes.push_back({row, column, {}, empty[static_cast<std::size_t>(column)]});
    return Change(std::move(changes), QuizModelTexts::InsertStep);
}

bool QuizModel::DeleteQuestion(int row)
{
    std::vector<CellChange> changes;
    // With row 17, 17 takes 18 and 18 takes 19, then 19 is emptied. For the last row the loop does
    // not run.
    for (int below = row; below + 1 < QuestionRecords; ++below)
        MoveRows(changes, below + 1, below);
    const QuizRow empty = NewQuizTexts().back();
    for (int column = 0; column < QuestionTable::Columns; ++column)
        changes.push_back({QuestionRecords - 1, column, {}, empty[static_cast<std::size_t>(column)]});
    return Change(std::move(changes), QuizModelTexts::DeleteStep);
}

bool QuizModel::MoveQuestion(int row, bool up)
{
    const int other = up ? row - 1 : row + 1;
    if (other < 0 || other >= QuestionRecords)
        return false;
    std::vector<CellChange> changes;
    MoveRows(changes, row, other);
    MoveRows(changes, other, row);
    return Change(std::move(changes), up ? QuizModelTexts::MoveUpStep : QuizModelTexts::MoveDownStep);
}

bool QuizModel::SwapAnswers(int row, int answer, int other, std::string_view step)
{
    // A caller may ask for a neighbour without looking: the first answer swapped to the left has
    // other at -1 and gets false.
    if (answer < 0 || other < 0 || answer >= AnswersPerQuestion || other >= AnswersPerQuestion || answer == other)
        return false;
    std::vector<CellChange> changes;
    for (const int first : {FirstAnswerColumn, FirstPointsColumn}) {
        changes.push_back(
            {row, first + answer, {}, Text(row, first + other), {}, checks_.PastedNote(row, first + other)});
        changes.push_back(
            {row, first + other, {}, Text(row, first + answer), {}, checks_.PastedNote(row, first + answer)});
    }
    return Change(std::move(changes), step);
}

void QuizModel::Apply(const std::vector<CellChange>& changes, bool forward)
{
    // The ends start reversed so that the first row included sets both. An empty list could leave
    // them so: changes must hold at least one cell.
    int top = QuestionRecords;
    int bottom = -1;
    const auto include = [&top, &bottom](int row) {
        top = std::min(top, row);
        bottom = std::max(bottom, row);
    };
    // A point can move the overflow of the sum to another cell: both are
    // shown anew.
    const auto overflowRow = [this, &include] {
        if (const auto& at = checks_.SumOverflow())
            include(RowOf(at->record));
    };
    // Run before the checks and again after them: when an edit in row 5 moves the overflow from
    // row 12 to row 8, rows 5 to 12 are repainted.
    overflowRow();
    bool points = false;
    for (const CellChange& change : changes) {
        const std::string& text = forward ? change.after : change.before;
        texts_.at(static_cast<std::size_t>(change.row)).at(static_cast<std::size_t>(change.column)) = text;
        SetShown(change.row, change.column);
        checks_.Check(change.row, change.column, text);
        checks_.SetPastedNote(change.row, change.column, forward ? change.noteAfter : change.noteBefore);
        include(change.row);
        points = points || change.column >= FirstPointsColumn;
    }
    overflowRow();
    emit dataChanged(index(top, 0), index(bottom, QuestionTable::Columns - 1));
    // Sent last, when texts and checks agree, so that a listener can read both.
    emit QuizChanged(points);
}

} // namespace ordavia::editor
