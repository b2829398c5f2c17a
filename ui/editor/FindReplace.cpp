/*
 * Searches the quiz's questions and answers for a text and puts another in its place. FindCell and
 * Replacements read the texts and change nothing; the dialog passes them its two fields and the
 * case box, then hands the changes to the model or emits CellFound or Said. The dialog remembers
 * no position: a search starts from the cell that current_ tells at that moment, so going on from
 * match to match needs the receiver of CellFound to make that cell current.
 */
#include "FindReplace.h"

#include "Filled.h"
#include "Printable.h"
#include "QtText.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace ordavia::editor {

namespace {

using ui::FromUtf8;

// The texts looked in: the question and the three answers.
constexpr int LookedColumns = FirstPointsColumn;

bool Holds(const QuizTexts& texts, Place at, const QString& what, Qt::CaseSensitivity sensitivity)
{
    // The casts check nothing, so the row and column must already lie within the table.
    const std::string& text = texts[static_cast<std::size_t>(at.row)][static_cast<std::size_t>(at.column)];
    return FromUtf8(text).contains(what, sensitivity);
}

std::string Shown(const QString& text)
{
    return dat::Quoted(text.toStdString());
}

} // namespace

std::optional<Place> FindCell(const QuizTexts& texts, Place from, const QString& what, bool forward,
                              Qt::CaseSensitivity sensitivity)
{
    // An empty text counts as no match; contains() would find it in every cell.
    if (what.isEmpty())
        return std::nullopt;
    const int cells = QuestionRecords * LookedColumns;
    // Cells are numbered row by row: with four looked columns, row 2, column 1 is 2 * 4 + 1 = 9. A
    // points column is drawn back to the last looked one, so that a search forward goes on with
    // the next row's question.
    const int start = from.row * LookedColumns + std::min(from.column, LookedColumns - 1);
    // Steps run from 1 so that the starting cell is tried last, at step == cells, where the index
    // comes round to start.
    for (int step = 1; step <= cells; ++step) {
        // The remainder of a negative number is negative in C++, hence the added cells: going back
        // from index 0, -1 becomes cells - 1, the last cell.
        const int index = ((start + (forward ? step : -step)) % cells + cells) % cells;
        const Place at{index / LookedColumns, index % LookedColumns};
        if (Holds(texts, at, what, sensitivity))
            return at;
    }
    return std::nullopt;
}

std::vector<CellChange> Replacements(const QuizTexts& texts, const QString& what, const QString& with,
                                     Qt::CaseSensitivity sensitivity, const std::vector<Place>& only)
{
    std::vector<CellChange> changes;
    if (what.isEmpty())
        return changes;
    // A matching cell gives one change with all its matches replaced, so the size of the list
    // counts cells and not matches. Points columns named in `only` are passed over.
    const auto replace = [&](Place at) {
        if (at.column >= LookedColumns || !Holds(texts, at, what, sensitivity))
            return;
        const std::string& text = texts[static_cast<std::size_t>(at.row)][static_cast<std::size_t>(at.column)];
        changes.push_back({at.row, at.column, {}, FromUtf8(text).replace(what, with, sensitivity).toStdString()});
    };
    if (!only.empty()) {
        for (const Place& at : only)
            replace(at);
        return changes;
    }
    for (int row = 0; row < QuestionRecords; ++row)
        for (int column = 0; column < LookedColumns; ++column)
            replace({row, column});
    return changes;
}

FindReplaceDialog::FindReplaceDialog(QuizModel& model, std::function<Place()> current, QWidget* parent)
    : QDialog(parent), model_(model), current_(std::move(current))
{
    setObjectName(QStringLiteral("findReplaceDialog"));
    setModal(false);
    // The buttons in a column beside the fields, so that the dialog stays
    // narrow enough for a small screen.
    auto* columns = new QHBoxLayout(this);
    auto* layout = new QVBoxLayout;
    columns->addLayout(layout, 1);
    auto* form = new QFormLayout;
    find_ = new QLineEdit(this);
    find_->setObjectName(QStringLiteral("findText"));
    replace_ = new QLineEdit(this);
    replace_->setObjectName(QStringLiteral("replaceText"));
    auto* findLabel = new QLabel(FromUtf8(FindReplaceTexts::FindLabel), this);
    findLabel->setBuddy(find_);
    replaceLabel_ = new QLabel(FromUtf8(FindReplaceTexts::ReplaceLabel), this);
    replaceLabel_->setBuddy(replace_);
    form->addRow(findLabel, find_);
    form->addRow(replaceLabel_, replace_);
    layout->addLayout(form);
    matchCase_ = new QCheckBox(FromUtf8(FindReplaceTexts::CaseBox), this);
    matchCase_->setObjectName(QStringLiteral("matchCase"));
    layout->addWidget(matchCase_);
    auto* scope = new QLabel(FromUtf8(FindReplaceTexts::Scope), this);
    scope->setWordWrap(true);
    layout->addWidget(scope);

    layout->addStretch(1);
    auto* buttons = new QDialogButtonBox(Qt::Vertical, this);
    const auto add = [buttons](std::string_view text, const char* name, QDialogButtonBox::ButtonRole role) {
        QPushButton* button = buttons->addButton(FromUtf8(text), role);
        button->setObjectName(QLatin1String(name));
        // Auto-default would let a focused button take Enter from the default one, the search for
        // the next match.
        button->setAutoDefault(false);
        return button;
    };
    QPushButton* next = add(FindReplaceTexts::NextButton, "findNextButton", QDialogButtonBox::ActionRole);
    next->setDefault(true);
    QPushButton* previous = add(FindReplaceTexts::PreviousButton, "findPreviousButton", QDialogButtonBox::ActionRole);
    replaceButton_ = add(FindReplaceTexts::ReplaceButton, "replaceButton", QDialogButtonBox::ActionRole);
    replaceAllButton_ = add(FindReplaceTexts::ReplaceAllButton, "replaceAllButton", QDialogButtonBox::ActionRole);
    QPushButton* close = add(FindReplaceTexts::CloseButton, "closeFindButton", QDialogButtonBox::RejectRole);
    columns->addWidget(buttons);
    connect(next, &QPushButton::clicked, this, [this] { FindNext(true); });
    connect(previous, &QPushButton::clicked, this, [this] { FindNext(false); });
    connect(replaceButton_, &QPushButton::clicked, this, &FindReplaceDialog::ReplaceCurrent);
    connect(replaceAllButton_, &QPushButton::clicked, this, &FindReplaceDialog::ReplaceAll);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
}

void FindReplaceDialog::Open(bool replace)
{
    setWindowTitle(FromUtf8(replace ? FindReplaceTexts::ReplaceTitle : FindReplaceTexts::FindTitle));
    setAccessibleName(windowTitle());
    // The list's type is spelled out because a label, a field and two buttons give no common type
    // to deduce. Their visibility is settled before adjustSize, which then fits the dialog to the
    // parts that remain.
    for (QWidget* part : std::initializer_list<QWidget*>{replaceLabel_, replace_, replaceButton_, replaceAllButton_})
        part->setVisible(replace);
    adjustSize();
    show();
    raise();
    activateWindow();
    find_->setFocus();
    // Selected, the last search text gives way to the first key typed.
    find_->selectAll();
}

Qt::CaseSensitivity FindReplaceDialog::Sensitivity() const
{
    return matchCase_->isChecked() ? Qt::CaseSensitive : Qt::CaseInsensitive;
}

void FindReplaceDialog::FindNext(bool forward)
{
    const std::optional<Place> found = FindCell(model_.Texts(), current_(), find_->text(), forward, Sensitivity());
    if (!found) {
        emit Said(FromUtf8(Filled(FindReplaceTexts::NotFound, {Shown(find_->text())})));
        return;
    }
    emit CellFound(found->row, found->column);
}

// Replaces in the current cell and moves on to the next match. Where that cell holds no match, the
// list of changes is empty and the search still goes on.
void FindReplaceDialog::ReplaceCurrent()
{
    const Place at = current_();
    std::vector<CellChange> changes =
        Replacements(model_.Texts(), find_->text(), replace_->text(), Sensitivity(), {at});
    model_.Change(std::move(changes), FindReplaceTexts::ReplaceStep);
    FindNext(true);
}

void FindReplaceDialog::ReplaceAll()
{
    std::vector<CellChange> changes = Replacements(model_.Texts(), find_->text(), replace_->text(), Sensitivity());
    // Counted before the move below, after which the list's size can no longer be relied on.
    const std::size_t cells = changes.size();
    if (cells == 0) {
        emit Said(FromUtf8(Filled(FindReplaceTexts::NotFound, {Shown(find_->text())})));
        return;
    }
    model_.Change(std::move(changes), FindReplaceTexts::ReplaceAllStep);
    emit Said(FromUtf8(
        Filled(FindReplaceTexts::Replaced, {std::to_string(cells), Shown(find_->text()), Shown(replace_->text())})));
}

} // namespace ordavia::editor
