#pragma once

#include "QuestionTable.h"

#include <array>
#include <string>

namespace ordavia::editor {

// A quiz as its author writes it: for each of the twenty questions the
// question, three answers and three points, each as typed (UTF-8). Row 0 is
// question 1.
using QuizRow = std::array<std::string, QuestionTable::Columns>;
using QuizTexts = std::array<QuizRow, QuestionRecords>;

// The record (1-20) of a row (0-19), and back.
constexpr int RecordOf(int row)
{
    return row + 1;
}
constexpr int RowOf(int record)
{
    return record - 1;
}

// A new quiz: empty texts, and every point 0, so that it can be saved at
// any time and only the texts remain to be written.
QuizTexts NewQuizTexts();

// The texts of a table read from a question file: texts as the game shows
// them, points in their written form.
QuizTexts TextsOf(const QuestionTable& table);

} // namespace ordavia::editor
