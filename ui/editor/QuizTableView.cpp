#include "QuizTableView.h"

#include "QuizModel.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QStyledItemDelegate>

#include <algorithm>
#include <functional>

namespace ordavia::editor {

std::vector<QStringList> SplitCellBlock(const QString& text)
{
    QString lines = text;
    lines.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    lines.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    if (lines.endsWith(QLatin1Char('\n')))
        lines.chop(1);
    std::vector<QStringList> block;
    if (lines.isEmpty())
        return block;
    for (const QString& line : lines.split(QLatin1Char('\n')))
        block.push_back(line.split(QLatin1Char('\t')));
    return block;
}

namespace {

// Enter in a cell being typed keeps the text and goes on down (up with
// Shift); the toolkit would leave the cell chosen, and pass the key on.
class EnterGoesOn : public QStyledItemDelegate {
public:
    EnterGoesOn(QObject* parent, std::function<void(bool up)> goOn)
        : QStyledItemDelegate(parent), goOn_(std::move(goOn))
    {
    }

protected:
    bool eventFilter(QObject* object, QEvent* event) override
    {
        auto* editor = qobject_cast<QWidget*>(object);
        if (editor != nullptr && event->type() == QEvent::KeyPress) {
            const auto* key = static_cast<QKeyEvent*>(event);
            if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
                emit commitData(editor);
                emit closeEditor(editor, NoHint);
                goOn_(key->modifiers() & Qt::ShiftModifier);
                return true;
            }
        }
        return QStyledItemDelegate::eventFilter(object, event);
    }

private:
    std::function<void(bool up)> goOn_;
};

} // namespace

QuizTableView::QuizTableView(QuizModel& model, QWidget* parent) : QTableView(parent), model_(model)
{
    setModel(&model);
    setItemDelegate(new EnterGoesOn(this, [this](bool up) { MoveCurrent(up ? Move::Up : Move::Down); }));
    setEditTriggers(DoubleClicked | EditKeyPressed | AnyKeyPressed);
    setSelectionMode(ContiguousSelection);
    setWordWrap(false);
    setTextElideMode(Qt::ElideRight);
    QHeaderView* header = horizontalHeader();
    header->setSectionResizeMode(QuestionColumn, QHeaderView::Stretch);
    header->setMinimumSectionSize(48);
    for (int column = FirstAnswerColumn; column < QuestionTable::Columns; ++column) {
        header->setSectionResizeMode(column, QHeaderView::Interactive);
        header->resizeSection(column, column < FirstPointsColumn ? 140 : 64);
    }
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 10);
    setCurrentIndex(model.index(0, 0));
}

void QuizTableView::GoTo(int row, int column)
{
    const QModelIndex cell = model_.index(row, column);
    setCurrentIndex(cell);
    scrollTo(cell);
    setFocus(Qt::OtherFocusReason);
}

bool QuizTableView::MoveCurrent(Move move)
{
    const QModelIndex current = currentIndex();
    int row = current.isValid() ? current.row() : 0;
    int column = current.isValid() ? current.column() : 0;
    const int rows = model_.rowCount();
    const int columns = model_.columnCount();
    switch (move) {
    case Move::Down: row = std::min(row + 1, rows - 1); break;
    case Move::Up: row = std::max(row - 1, 0); break;
    case Move::Next:
        if (row == rows - 1 && column == columns - 1)
            return false;
        if (++column == columns) {
            column = 0;
            ++row;
        }
        break;
    case Move::Previous:
        if (row == 0 && column == 0)
            return false;
        if (--column < 0) {
            column = columns - 1;
            --row;
        }
        break;
    }
    GoTo(row, column);
    return true;
}

void QuizTableView::keyPressEvent(QKeyEvent* event)
{
    const bool shift = event->modifiers() & Qt::ShiftModifier;
    const bool plain = (event->modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier)) == Qt::NoModifier;
    if (plain) {
        switch (event->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter: MoveCurrent(shift ? Move::Up : Move::Down); return;
        case Qt::Key_Tab:
        case Qt::Key_Backtab:
            // At the table's ends the key goes on to the next control.
            if (MoveCurrent(event->key() == Qt::Key_Backtab || shift ? Move::Previous : Move::Next))
                return;
            event->ignore();
            return;
        case Qt::Key_Delete:
        case Qt::Key_Backspace: ClearChosen(); return;
        default: break;
        }
    }
    QTableView::keyPressEvent(event);
}

void QuizTableView::closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint)
{
    // Tab and Shift+Tab in a cell being typed: the text is in by now, and
    // the cell that follows is chosen, not opened, as in a spreadsheet.
    const bool next = hint == QAbstractItemDelegate::EditNextItem;
    const bool previous = hint == QAbstractItemDelegate::EditPreviousItem;
    QTableView::closeEditor(editor, next || previous ? QAbstractItemDelegate::NoHint : hint);
    if (next || previous)
        MoveCurrent(next ? Move::Next : Move::Previous);
}

namespace {

// The chosen cells' bounding block, or the current cell alone.
QRect ChosenBlock(const QTableView& view)
{
    QRect block;
    for (const QModelIndex& index : view.selectionModel()->selectedIndexes())
        block |= QRect(index.column(), index.row(), 1, 1);
    if (block.isEmpty() && view.currentIndex().isValid())
        block = QRect(view.currentIndex().column(), view.currentIndex().row(), 1, 1);
    return block;
}

} // namespace

void QuizTableView::Copy() const
{
    const QRect block = ChosenBlock(*this);
    if (block.isEmpty())
        return;
    QString text;
    for (int row = block.top(); row <= block.bottom(); ++row) {
        QStringList cells;
        for (int column = block.left(); column <= block.right(); ++column)
            cells.append(QString::fromStdString(model_.Text(row, column)));
        text += cells.join(QLatin1Char('\t')) + QLatin1Char('\n');
    }
    QGuiApplication::clipboard()->setText(text);
}

void QuizTableView::Cut()
{
    Copy();
    Clear(QuizModelTexts::CutStep);
}

int QuizTableView::Paste()
{
    const std::vector<QStringList> block = SplitCellBlock(QGuiApplication::clipboard()->text());
    const QModelIndex current = currentIndex();
    const int top = current.isValid() ? current.row() : 0;
    const int left = current.isValid() ? current.column() : 0;
    std::vector<CellChange> changes;
    int outside = 0;
    int bottom = top;
    int right = left;
    for (std::size_t r = 0; r < block.size(); ++r) {
        for (qsizetype c = 0; c < block[r].size(); ++c) {
            const int row = top + static_cast<int>(r);
            const int column = left + static_cast<int>(c);
            if (row >= model_.rowCount() || column >= model_.columnCount()) {
                ++outside;
                continue;
            }
            changes.push_back({row, column, {}, block[r][c].toStdString()});
            bottom = std::max(bottom, row);
            right = std::max(right, column);
        }
    }
    model_.Change(std::move(changes), QuizModelTexts::PasteStep);
    if (!block.empty()) {
        const QItemSelection pasted(model_.index(top, left), model_.index(bottom, right));
        selectionModel()->select(pasted, QItemSelectionModel::ClearAndSelect);
    }
    return outside;
}

void QuizTableView::ClearChosen()
{
    Clear(QuizModelTexts::ClearStep);
}

void QuizTableView::Clear(std::string_view step)
{
    const QRect block = ChosenBlock(*this);
    std::vector<CellChange> changes;
    for (int row = block.top(); row <= block.bottom(); ++row)
        for (int column = block.left(); column <= block.right(); ++column)
            changes.push_back({row, column, {}, {}});
    model_.Change(std::move(changes), step);
}

} // namespace ordavia::editor
