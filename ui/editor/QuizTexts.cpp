/*
 * Builds the rows that the quiz editor edits, either for a new quiz or from a table already read,
 * shifting the table's records 1 to 20 to rows 0 to 19.
 */
#include "QuizTexts.h"

#include "Cell.h"

#include <algorithm>

namespace ordavia::editor {

QuizTexts NewQuizTexts()
{
    const std::string zero(1, '0');
    QuizTexts texts;
    // The question and answer columns stay empty strings.
    for (QuizRow& row : texts)
        std::fill(row.begin() + FirstPointsColumn, row.end(), zero);
    return texts;
}

QuizTexts TextsOf(const QuestionTable& table)
{
    QuizTexts texts;
    for (int row = 0; row < QuestionRecords; ++row)
        for (int column = 0; column < QuestionTable::Columns; ++column)
            texts[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)] =
                DisplayText(table(RecordOf(row), column));
    return texts;
}

} // namespace ordavia::editor
