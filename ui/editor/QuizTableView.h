#pragma once

#include <QString>
#include <QStringList>
#include <QTableView>

#include <cstdint>
#include <string_view>
#include <vector>

namespace ordavia::editor {

class QuizModel;

// The quiz's table, moved about as in a spreadsheet: Enter goes down, Tab
// goes right and on to the next row, typing replaces a cell, Delete clears
// the chosen cells; blocks of cells are copied and pasted as tab-separated
// text. Every change is one step of the undo stack.
class QuizTableView : public QTableView {
    Q_OBJECT
public:
    QuizTableView(QuizModel& model, QWidget* parent = nullptr);

    // The chosen cells as tab-separated text and as an HTML table whose
    // cells a spreadsheet takes as text.
    void Copy() const;
    void Cut();
    // The clipboard's block from the current cell rightwards and down, as
    // ReadClipboard reads it; what lies beyond the table is left out. A
    // point the clipboard gave only as shown is pasted with a warning.
    struct Pasted {
        std::int64_t leftOut = 0; // cells beyond the table
        bool tooLarge = false;    // nothing pasted
    };
    Pasted Paste();
    void ClearChosen();
    // The chosen points written in full-width forms or with blanks, in the
    // half-width form the game reads (dat::HalfWidthPoint); one step.
    void MakePointsHalfWidth();
    // Makes a cell current and shows it.
    void GoTo(int row, int column);

    // What pointing at a cell shows: its notes, and its whole text when the
    // table shows it cut (long ones wrapped, the longest shortened).
    QString ToolTipAt(int row, int column) const;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) override;

private:
    // From the current cell: down (Enter), up (Shift+Enter), right wrapping
    // to the next row (Tab), left wrapping to the row above (Shift+Tab).
    // False at the table's end, where Tab leaves the table.
    enum class Move { Down, Up, Next, Previous };
    bool MoveCurrent(Move move);
    void Clear(std::string_view step);

    QuizModel& model_;
};

} // namespace ordavia::editor
