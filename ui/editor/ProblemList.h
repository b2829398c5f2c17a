#pragma once

#include "CellChecks.h"

#include <QIcon>
#include <QListWidget>

#include <string>
#include <string_view>
#include <vector>

namespace ordavia::editor {

class QuizModel;

namespace ProblemListTexts {
inline constexpr std::string_view None = "誤りも警告もありません。";
} // namespace ProblemListTexts

// Every note of every cell, problems and warnings in the table's order; a
// click on one, or Enter, goes to its cell.
class ProblemList : public QListWidget {
    Q_OBJECT
public:
    explicit ProblemList(QWidget* parent = nullptr);

    void Show(const QuizModel& model);

signals:
    void CellChosen(int row, int column);

private:
    void Choose(QListWidgetItem* item);

    struct Listed {
        int row = 0;
        int column = 0;
        dat::Severity severity = dat::Severity::Problem;
        std::string message;

        friend bool operator==(const Listed&, const Listed&) = default;
    };
    std::vector<Listed> listed_;

    QIcon problemMark_;
    QIcon warningMark_;
};

} // namespace ordavia::editor
