#pragma once

#include <QString>
#include <QStringList>
#include <QTableView>

#include <string_view>
#include <vector>

namespace ordavia::editor {

class QuizModel;

// The rows and columns of a block of cells copied from a spreadsheet: lines
// of tab-separated texts, the last line end optional.
std::vector<QStringList> SplitCellBlock(const QString& text);

// The quiz's table, moved about as in a spreadsheet: Enter goes down, Tab
// goes right and on to the next row, typing replaces a cell, Delete clears
// the chosen cells; blocks of cells are copied and pasted as tab-separated
// text. Every change is one step of the undo stack.
class QuizTableView : public QTableView {
    Q_OBJECT
public:
    QuizTableView(QuizModel& model, QWidget* parent = nullptr);

    void Copy() const;
    void Cut();
    // The clipboard's block from the current cell rightwards and down; what
    // lies beyond the table is left out. The number of cells left out.
    int Paste();
    void ClearChosen();
    // Makes a cell current and shows it.
    void GoTo(int row, int column);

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
