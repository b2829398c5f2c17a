#include "QuizModel.h"

#include "Marks.h"
#include "QtText.h"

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
        return FromUtf8(QuizModelTexts::AnswerColumn) + QString::number(column - FirstAnswerColumn + 1);
    return FromUtf8(QuizModelTexts::PointsColumn) + QString::number(column - FirstPointsColumn + 1);
}

QString RowName(int row)
{
    return FromUtf8(QuizModelTexts::RowHeading) + QString::number(RecordOf(row));
}

QuizModel::QuizModel(dat::BoardMeasureInterface* board, QUndoStack& undo, QObject* parent)
    : QAbstractTableModel(parent),
      undo_(undo),
      texts_(NewQuizTexts()),
      checks_(board),
      problemMark_(MarkIcon(Severity::Problem)),
      warningMark_(MarkIcon(Severity::Warning))
{
    checks_.CheckAll(texts_);
}

int QuizModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : QuestionRecords;
}

int QuizModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : QuestionTable::Columns;
}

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
    for (const CellNote& note : checks_.Notes(row, column))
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
    case Qt::DisplayRole:
    case Qt::EditRole: return FromUtf8(Text(row, column));
    case Qt::TextAlignmentRole:
        return column >= FirstPointsColumn ? QVariant(Qt::AlignRight | Qt::AlignVCenter)
                                           : QVariant(Qt::AlignLeft | Qt::AlignVCenter);
    default: break;
    }
    const std::optional<Severity> worst = checks_.Worst(row, column);
    switch (role) {
    case Qt::ToolTipRole:
    case Qt::StatusTipRole:
    case Qt::AccessibleDescriptionRole: return worst ? QVariant(NotesText(row, column)) : QVariant();
    case Qt::DecorationRole:
        if (!worst)
            return {};
        return *worst == Severity::Problem ? problemMark_ : warningMark_;
    case Qt::BackgroundRole: return worst ? QVariant(CellTint(*worst)) : QVariant();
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
    return QAbstractTableModel::flags(index) | Qt::ItemIsEditable;
}

bool QuizModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (!index.isValid() || role != Qt::EditRole)
        return false;
    Change({{index.row(), index.column(), {}, value.toString().toStdString()}}, QuizModelTexts::EditStep);
    return true;
}

void QuizModel::Load(const QuizTexts& texts)
{
    beginResetModel();
    texts_ = texts;
    checks_.CheckAll(texts_);
    endResetModel();
    emit QuizChanged(true);
}

bool QuizModel::Change(std::vector<CellChange> changes, std::string_view step)
{
    std::vector<CellChange> real;
    for (CellChange& change : changes) {
        change.before = Text(change.row, change.column);
        if (change.before != change.after)
            real.push_back(std::move(change));
    }
    if (real.empty())
        return false;
    undo_.push(new ChangeCells(*this, std::move(real), FromUtf8(step)));
    return true;
}

void QuizModel::Apply(const std::vector<CellChange>& changes, bool forward)
{
    int top = QuestionRecords;
    int bottom = -1;
    bool points = false;
    for (const CellChange& change : changes) {
        const std::string& text = forward ? change.after : change.before;
        texts_.at(static_cast<std::size_t>(change.row)).at(static_cast<std::size_t>(change.column)) = text;
        checks_.Check(change.row, change.column, text);
        top = std::min(top, change.row);
        bottom = std::max(bottom, change.row);
        points = points || change.column >= FirstPointsColumn;
    }
    // A point can move the overflow of the sum to another cell.
    if (points) {
        top = 0;
        bottom = QuestionRecords - 1;
    }
    emit dataChanged(index(top, 0), index(bottom, QuestionTable::Columns - 1));
    emit QuizChanged(points);
}

} // namespace ordavia::editor
