/*
 * Turns keys, tooltips and the clipboard into moves and edits of the quiz table. While a cell is
 * being typed, the delegate's filter catches Enter and closeEditor catches Tab; otherwise
 * keyPressEvent takes both, and these ways all end in MoveCurrent. Copying, clearing and the
 * half-width step work on the block from ChosenBlock, while pasting starts at the current cell. An
 * edit gathers its cells in one list for QuizModel::Change, so it is a single undo step, and a
 * read-only quiz is refused there, not here.
 */
#include "QuizTableView.h"

#include "CellChecks.h"
#include "ClipboardCells.h"
#include "FieldReader.h"
#include "Filled.h"
#include "QtText.h"
#include "QuizModel.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QHeaderView>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QStyledItemDelegate>
#include <QToolTip>

#include <algorithm>
#include <functional>

namespace ordavia::editor {

namespace {

// A tooltip's lines: plain text does not wrap by itself.
constexpr int TipLineWidth = 60; // in half-width characters; a kanji takes two
constexpr qsizetype MostTipCharacters = 2000;
// %1 how many characters the text has.
constexpr std::string_view TipMore = "…（全部で%1文字。続きは表のセルで）";

QString Wrapped(const QString& text)
{
    QString wrapped;
    int width = 0;
    for (qsizetype i = 0; i < text.size() && i < MostTipCharacters; ++i) {
        const QChar c = text[i];
        if (c == QLatin1Char('\n')) {
            wrapped += c;
            width = 0;
            continue;
        }
        // Characters below U+2E80 and the half-width forms U+FF61 to U+FF9F count one, the rest
        // two: 30 kanji fill a line of 60 and the 31st begins the next.
        const int cells = c.unicode() < 0x2E80 || (c.unicode() >= 0xFF61 && c.unicode() <= 0xFF9F) ? 1 : 2;
        // A low surrogate stays with the half before it even past the limit, since a break between
        // them would spoil the character.
        if (width + cells > TipLineWidth && !c.isLowSurrogate()) {
            wrapped += QLatin1Char('\n');
            width = 0;
        }
        wrapped += c;
        width += cells;
    }
    if (text.size() > MostTipCharacters)
        wrapped += ui::FromUtf8(Filled(TipMore, {std::to_string(text.size())}));
    return wrapped;
}

// Enter in a cell being typed keeps the text and goes on down (up with
// Shift); the toolkit would leave the cell chosen, and pass the key on. A
// cell's tooltip holds its notes, and its whole text when it shows cut.
class EnterGoesOn : public QStyledItemDelegate {
public:
    EnterGoesOn(QObject* parent, std::function<void(bool up)> goOn)
        : QStyledItemDelegate(parent), goOn_(std::move(goOn))
    {
    }

    QString ToolTip(const QAbstractItemView& view, const QModelIndex& index) const
    {
        const QString notes = index.data(Qt::ToolTipRole).toString();
        QString tip = notes;
        QStyleOptionViewItem option;
        option.initFrom(&view);
        option.rect = view.visualRect(index);
        // The option is filled as for a paint, so the room and the text are measured with the same
        // icon, font and cut.
        initStyleOption(&option, index);
        const QStyle* style = view.style();
        const QRect room = style->subElementRect(QStyle::SE_ItemViewItemText, &option, &view);
        const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &view) + 1;
        // A note that quotes the text whole says it already.
        const QString text = index.data(Qt::DisplayRole).toString();
        if (option.fontMetrics.horizontalAdvance(option.text) > room.width() - 2 * margin && !notes.contains(text)) {
            // Takes the model's text, since option.text may already be cut by initStyleOption.
            const QString whole = Wrapped(text);
            tip = tip.isEmpty() ? whole : tip + QStringLiteral("\n\n") + whole;
        }
        return tip;
    }

protected:
    // No longer than any cell can show: a longer text would only be
    // measured at every paint to be cut all the same.
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        constexpr qsizetype MostShown = 200;
        if (option->text.size() > MostShown) {
            // Cuts after 200 units, or 201 when the cut would part a surrogate pair. The cell's
            // editor still opens with the whole text, which comes from EditRole.
            const qsizetype cut = option->text[MostShown].isLowSurrogate() ? MostShown + 1 : MostShown;
            option->text = option->text.left(cut) + QStringLiteral("…");
        }
    }

    // The input method is asked for half-width digits in a point, which
    // the game reads in no other form.
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QWidget* editor = QStyledItemDelegate::createEditor(parent, option, index);
        // A hint refuses nothing: full-width digits can still arrive, and MakePointsHalfWidth is
        // there for them.
        if (editor != nullptr && index.column() >= FirstPointsColumn)
            editor->setInputMethodHints(Qt::ImhPreferNumbers | Qt::ImhLatinOnly | Qt::ImhNoPredictiveText);
        return editor;
    }

    bool helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                   const QModelIndex& index) override
    {
        if (event->type() != QEvent::ToolTip || view == nullptr || !index.isValid())
            return QStyledItemDelegate::helpEvent(event, view, option, index);
        const QString tip = ToolTip(*view, index);
        if (tip.isEmpty())
            QToolTip::hideText();
        else
            QToolTip::showText(event->globalPos(), tip, view->viewport(), option.rect);
        return true;
    }

    // The view installs its delegate as a filter on the editors it opens, so their keys come here
    // first.
    bool eventFilter(QObject* object, QEvent* event) override
    {
        auto* editor = qobject_cast<QWidget*>(object);
        if (editor != nullptr && event->type() == QEvent::KeyPress) {
            const auto* key = static_cast<QKeyEvent*>(event);
            if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
                // The order counts: the commit reads the editor, so it comes before closing, and
                // the move follows with the text already in the model. NoHint keeps closeEditor
                // from moving as well, and returning true keeps the key from keyPressEvent, which
                // would go on a second row.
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
    // The view does not own its delegate; the parent given here deletes it.
    setItemDelegate(new EnterGoesOn(this, [this](bool up) { MoveCurrent(up ? Move::Up : Move::Down); }));
    setEditTriggers(DoubleClicked | EditKeyPressed | AnyKeyPressed);
    // One rectangle at a time, the shape that the clipboard and ChosenBlock work with.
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

QString QuizTableView::ToolTipAt(int row, int column) const
{
    // The cast holds as long as the delegate is the one the constructor set; with another it would
    // be undefined.
    return static_cast<const EnterGoesOn*>(itemDelegate())->ToolTip(*this, model_.index(row, column));
}

void QuizTableView::GoTo(int row, int column)
{
    const QModelIndex cell = model_.index(row, column);
    setCurrentIndex(cell);
    scrollTo(cell);
    setFocus(Qt::OtherFocusReason);
}

// False comes from Next at the last cell and Previous at the first; Down and Up stop at the edge
// and still return true. Without a current cell the move starts from the first.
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
        // From the last column of row 3, Next goes to column 0 of row 4.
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
    // Shift picks the direction and the keypad's Enter is like the other, so neither counts here;
    // with Ctrl or Alt the key goes to the toolkit.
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
    // On these two hints the base would open the next cell's editor, so it gets NoHint instead.
    QTableView::closeEditor(editor, next || previous ? QAbstractItemDelegate::NoHint : hint);
    if (next || previous)
        MoveCurrent(next ? Move::Next : Move::Previous);
}

namespace {

// The chosen cells' bounding block, or the current cell alone.
QRect ChosenBlock(const QTableView& view)
{
    // Columns are x and rows are y. Cells at row 2, column 1 and row 4, column 3 give left 1, top
    // 2, right 3, bottom 4, ends included. A block left empty has right and bottom at -1, so the
    // callers' loops do not run.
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
    CellBlock cells;
    for (int row = block.top(); row <= block.bottom(); ++row) {
        QStringList& line = cells.emplace_back();
        // The text as written, not as shown: a control character goes out as itself.
        for (int column = block.left(); column <= block.right(); ++column)
            line.append(ui::FromUtf8(model_.Text(row, column)));
    }
    auto* data = new QMimeData;
    data->setText(WriteTabSeparated(cells));
    // For a spreadsheet to read; the editor shows no markup.
    data->setData(QStringLiteral("text/html"), WriteHtmlTable(cells).toUtf8());
    data->setData(QLatin1String(GnumericCellsFormat), WriteGnumericCells(cells));
    // The clipboard takes over the data object, so it is not deleted here.
    QGuiApplication::clipboard()->setMimeData(data);
}

void QuizTableView::Cut()
{
    // Copied before the cells are emptied. In a read-only quiz the copy is still made and Clear
    // changes nothing.
    Copy();
    Clear(QuizModelTexts::CutStep);
}

QuizTableView::Pasted QuizTableView::Paste()
{
    const QModelIndex current = currentIndex();
    const int top = current.isValid() ? current.row() : 0;
    const int left = current.isValid() ? current.column() : 0;
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    if (data == nullptr)
        return {};
    // The limits are what is left from the current cell to the table's end: row 18, column 5 of
    // twenty by seven leaves 2 rows and 2 columns. The loops below do not clamp, and a cell beyond
    // would throw in QuizModel::Text.
    const PastedBlock block = ReadClipboard(*data, {model_.rowCount() - top, model_.columnCount() - left});
    if (block.tooLarge)
        return {0, true};
    std::vector<CellChange> changes;
    int bottom = top;
    int right = left;
    for (std::size_t r = 0; r < block.cells.size(); ++r) {
        // Rows may differ in length, so bottom and right keep the furthest cell for the selection.
        for (std::size_t c = 0; c < block.cells[r].size(); ++c) {
            const int row = top + static_cast<int>(r);
            const int column = left + static_cast<int>(c);
            const PastedCell& cell = block.cells[r][c];
            const std::string text = cell.text.toStdString();
            std::string note;
            // Marks a point that reads as a number but came as shown. Other cells get an empty
            // note, which also removes an old one.
            if (cell.shownOnly && column >= FirstPointsColumn && ParseNumber(text))
                note = Filled(QuizModelTexts::ShownValueNote, {dat::FieldName(RecordOf(row), column)});
            changes.push_back({row, column, {}, text, {}, note});
            bottom = std::max(bottom, row);
            right = std::max(right, column);
        }
    }
    model_.Change(std::move(changes), QuizModelTexts::PasteStep);
    if (!block.cells.empty()) {
        const QItemSelection pasted(model_.index(top, left), model_.index(bottom, right));
        selectionModel()->select(pasted, QItemSelectionModel::ClearAndSelect);
    }
    return {block.outside, false};
}

void QuizTableView::MakePointsHalfWidth()
{
    const QRect block = ChosenBlock(*this);
    std::vector<CellChange> changes;
    // Starts no further left than the points, so a block of answers alone makes no change.
    for (int row = block.top(); row <= block.bottom(); ++row)
        for (int column = std::max(block.left(), FirstPointsColumn); column <= block.right(); ++column) {
            const std::string half = dat::HalfWidthPoint(model_.Text(row, column));
            // What does not become a number stays as it was typed.
            if (ParseNumber(half))
                changes.push_back({row, column, {}, half});
        }
    model_.Change(std::move(changes), QuizModelTexts::HalfWidthStep);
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
    // Change leaves out cells already empty and without a note, so clearing a blank block makes no
    // undo step.
    model_.Change(std::move(changes), step);
}

} // namespace ordavia::editor
