#pragma once

#include "QuizChecks.h"
#include "QuizTexts.h"

#include <QAbstractTableModel>
#include <QIcon>
#include <QString>

#include <array>
#include <string_view>
#include <vector>

class QUndoStack;

namespace ordavia::dat {
class BoardMeasureInterface;
}

namespace ordavia::editor {

// The names of the table's columns and of the undo steps.
namespace QuizModelTexts {
inline constexpr std::string_view QuestionColumn = "問題";
// %1 the answer's number.
inline constexpr std::string_view AnswerColumn = "答え%1";
inline constexpr std::string_view PointsColumn = "点数%1";
// %1 the question's number.
inline constexpr std::string_view RowHeading = "問%1";
inline constexpr std::string_view EditStep = "入力";
inline constexpr std::string_view PasteStep = "貼り付け";
inline constexpr std::string_view ClearStep = "削除";
inline constexpr std::string_view CutStep = "切り取り";
inline constexpr std::string_view HalfWidthStep = "点数を半角にする";
inline constexpr std::string_view InsertStep = "問題を挿入";
inline constexpr std::string_view DeleteStep = "問題を削除";
inline constexpr std::string_view MoveUpStep = "問題を上へ移動";
inline constexpr std::string_view MoveDownStep = "問題を下へ移動";
inline constexpr std::string_view SwapLeftStep = "答えを左と入れ替え";
inline constexpr std::string_view SwapRightStep = "答えを右と入れ替え";
// %1 the field: a point pasted as the spreadsheet showed it.
inline constexpr std::string_view ShownValueNote =
    "%1は、表計算ソフトが表示していたままの値で、丸められているかもしれません。元の表の値を確かめて下さい。";
} // namespace QuizModelTexts

// "問題", "答え1" ... "点数3".
QString ColumnName(int column);
// "問3".
QString RowName(int row);

// One cell's text before and after a change, and the note it was pasted
// with (QuizChecks::SetPastedNote) before and after.
struct CellChange {
    int row = 0;
    int column = 0;
    std::string before;
    std::string after;
    std::string noteBefore{};
    std::string noteAfter{};
};

// The twenty questions of seven cells as the author types them, each
// judged as it changes. Every change goes through the undo stack.
class QuizModel : public QAbstractTableModel {
    Q_OBJECT
public:
    QuizModel(dat::BoardMeasureInterface* board, QUndoStack& undo, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;

    // A quiz anew, as opened: not a step that can be undone.
    void Load(const QuizTexts& texts);
    // Read-only, no cell can be edited, nor changed by any step.
    void SetReadOnly(bool readOnly) { readOnly_ = readOnly; }
    bool ReadOnly() const { return readOnly_; }
    // New texts for some cells, as one step of the undo stack; cells whose
    // text and note stay are left out. False when nothing changes.
    bool Change(std::vector<CellChange> changes, std::string_view step);

    // The quiz keeps twenty questions. A new empty question at `row`, the
    // ones below moving down: only while the last is empty, which goes.
    bool LastQuestionEmpty() const;
    bool InsertQuestion(int row);
    // The questions below move up; an empty one comes last.
    bool DeleteQuestion(int row);
    // Swaps the question with the one above (`up`) or below.
    bool MoveQuestion(int row, bool up);
    // Swaps two answers of a question, each with its points.
    bool SwapAnswers(int row, int answer, int other, std::string_view step);

    const QuizTexts& Texts() const { return texts_; }
    const std::string& Text(int row, int column) const;
    const QuizChecks& Checks() const { return checks_; }
    // The cell as the board shows it: the game's reading of it, or the text
    // as written when the game cannot read it.
    std::string Shown(int row, int column) const;
    // The cell's notes, one a line.
    QString NotesText(int row, int column) const;

    // Carried out by the undo stack's steps.
    void Apply(const std::vector<CellChange>& changes, bool forward);

signals:
    // After any change of a text and of what the checks say; `points` when
    // a point may have changed, which alone changes the totals.
    void QuizChanged(bool points);

private:
    // The cells of `to` take the texts of `from`, row for row.
    void MoveRows(std::vector<CellChange>& changes, int from, int to) const;

    QUndoStack& undo_;
    QuizTexts texts_;
    // Each cell as the table shows it, kept for the paints: control
    // characters as \xNN, never raw.
    std::array<std::array<QString, QuestionTable::Columns>, QuestionRecords> shown_;
    void SetShown(int row, int column);
    QuizChecks checks_;
    QIcon problemMark_;
    QIcon warningMark_;
    bool readOnly_ = false;
};

} // namespace ordavia::editor
