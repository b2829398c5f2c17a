/*
 * Fills a list widget with the notes that the model's checks hold, and turns a click or Enter on a
 * line back into a table cell. Show first gathers the notes and compares them with those of the
 * last call, then rebuilds the lines if they differ. Row and column travel in the item's data,
 * where Choose finds them and emits CellChosen.
 */
#include "ProblemList.h"

#include "Marks.h"
#include "QtText.h"
#include "QuizModel.h"

namespace ordavia::editor {

namespace {

// Show writes these two roles and Choose reads them; a line without them leads to no cell.
constexpr int RowRole = Qt::UserRole;
constexpr int ColumnRole = Qt::UserRole + 1;

} // namespace

ProblemList::ProblemList(QWidget* parent)
    : QListWidget(parent),
      problemMark_(MarkIcon(dat::Severity::Problem)),
      warningMark_(MarkIcon(dat::Severity::Warning))
{
    setObjectName(QStringLiteral("problemList"));
    setWordWrap(true);
    setUniformItemSizes(false);
    connect(this, &QListWidget::itemActivated, this, &ProblemList::Choose);
    connect(this, &QListWidget::itemClicked, this, &ProblemList::Choose);
}

void ProblemList::Show(const QuizModel& model)
{
    // The list laid out again only when a note changed: most keys change
    // none, and a long list takes a while to lay out.
    std::vector<Listed> listed;
    // Notes returns a copy, so moving the messages out of it leaves the model's own notes intact.
    for (int row = 0; row < model.rowCount(); ++row)
        for (int column = 0; column < model.columnCount(); ++column)
            for (dat::CellNote& note : model.Checks().Notes(row, column))
                listed.push_back({row, column, note.severity, std::move(note.message)});
    // The count matters on the first call: with no notes both lists are empty and equal, yet the
    // line saying so has still to be added.
    if (listed == listed_ && count() > 0)
        return;
    listed_ = listed;

    // Read before clear, which drops the current row.
    const int current = currentRow();
    clear();
    for (int row = 0; row < model.rowCount(); ++row) {
        for (int column = 0; column < model.columnCount(); ++column) {
            for (const dat::CellNote& note : model.Checks().Notes(row, column)) {
                const bool problem = note.severity == dat::Severity::Problem;
                auto* item =
                    new QListWidgetItem(problem ? problemMark_ : warningMark_, ui::FromUtf8(note.message), this);
                // The mark's meaning, for those who hear the list.
                item->setData(Qt::AccessibleTextRole,
                              ui::FromUtf8(SeverityName(note.severity)) + QStringLiteral(": ") + item->text());
                item->setData(RowRole, row);
                item->setData(ColumnRole, column);
            }
        }
    }
    if (count() == 0) {
        auto* item = new QListWidgetItem(ui::FromUtf8(ProblemListTexts::None), this);
        item->setFlags(Qt::ItemIsEnabled);
    } else if (current >= 0) {
        // The position is kept, not the note: with row 7 current and 5 lines left, row 4 becomes
        // current. This does not emit CellChosen, so the table's cursor stays put.
        setCurrentRow(std::min(current, count() - 1));
    }
}

void ProblemList::Choose(QListWidgetItem* item)
{
    // The line shown for an empty list carries no row; without this test its missing data would
    // read as 0 and send the cursor to the first cell.
    if (item == nullptr || !item->data(RowRole).isValid())
        return;
    emit CellChosen(item->data(RowRole).toInt(), item->data(ColumnRole).toInt());
}

} // namespace ordavia::editor
