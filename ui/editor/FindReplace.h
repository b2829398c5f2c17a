#pragma once

#include "QuizChecks.h"
#include "QuizModel.h"
#include "QuizTexts.h"

#include <QDialog>
#include <QString>

#include <functional>
#include <optional>
#include <string_view>
#include <vector>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace ordavia::editor {

namespace FindReplaceTexts {
inline constexpr std::string_view FindTitle = "検索";
inline constexpr std::string_view ReplaceTitle = "置換";
inline constexpr std::string_view FindLabel = "検索する文字列(&S)：";
inline constexpr std::string_view ReplaceLabel = "置換後の文字列(&W)：";
inline constexpr std::string_view CaseBox = "大文字と小文字を区別する(&C)";
inline constexpr std::string_view Scope = "問題と答えの中を探します（点数は探しません）。";
inline constexpr std::string_view NextButton = "次を検索(&N)";
inline constexpr std::string_view PreviousButton = "前を検索(&P)";
inline constexpr std::string_view ReplaceButton = "置換(&R)";
inline constexpr std::string_view ReplaceAllButton = "すべて置換(&A)";
inline constexpr std::string_view CloseButton = "閉じる";
inline constexpr std::string_view ReplaceStep = "置換";
inline constexpr std::string_view ReplaceAllStep = "すべて置換";
// %1 what was looked for.
inline constexpr std::string_view NotFound = "%1は見つかりませんでした。";
// %1 how many cells, %2 what, %3 by what.
inline constexpr std::string_view Replaced = "%1個のセルで、%2を%3に置き換えました。";
} // namespace FindReplaceTexts

// The cell after `from` (before it, going back) in the table's order,
// round its ends and back to `from` itself, whose question or answer holds
// `what`; nothing when none does. Points are not looked in.
std::optional<Place> FindCell(const QuizTexts& texts, Place from, const QString& what, bool forward,
                              Qt::CaseSensitivity sensitivity);

// `what` replaced by `with` in the questions and answers of these cells
// (all of them when none are named): the cells whose texts change.
std::vector<CellChange> Replacements(const QuizTexts& texts, const QString& what, const QString& with,
                                     Qt::CaseSensitivity sensitivity, const std::vector<Place>& only = {});

// Find and replace over the questions and answers, beside the window and
// not blocking it: each replacement one step of the undo stack, all of
// them together one step too.
class FindReplaceDialog : public QDialog {
    Q_OBJECT
public:
    // Carries out each step on the table it is given, from the cell that
    // `current` tells.
    FindReplaceDialog(QuizModel& model, std::function<Place()> current, QWidget* parent);

    // Shown for finding alone, or for replacing too.
    void Open(bool replace);

    // The next match from the table's current cell; the text said in the
    // window's status bar when there is none.
    void FindNext(bool forward);
    void ReplaceCurrent();
    void ReplaceAll();

    QLineEdit* FindField() const { return find_; }
    QLineEdit* ReplaceField() const { return replace_; }
    QCheckBox* CaseField() const { return matchCase_; }

signals:
    // A cell to show, and a word for the status bar.
    void CellFound(int row, int column);
    void Said(const QString& text);

private:
    Qt::CaseSensitivity Sensitivity() const;

    QuizModel& model_;
    std::function<Place()> current_;
    QLineEdit* find_ = nullptr;
    QLineEdit* replace_ = nullptr;
    QLabel* replaceLabel_ = nullptr;
    QCheckBox* matchCase_ = nullptr;
    QPushButton* replaceButton_ = nullptr;
    QPushButton* replaceAllButton_ = nullptr;
};

} // namespace ordavia::editor
