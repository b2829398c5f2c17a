#pragma once

#include "QuestionTable.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace ordavia::editor {

// One answer for each of the twenty questions: 0, 1 or 2 for the left,
// middle or right button.
using TrialAnswers = std::array<int, QuestionRecords>;

// What the game shows at the end of a play with those answers.
struct TrialResult {
    double total = 0;    // the score as the game holds it
    std::string score;   // as the board shows it
    std::string level;   // the level's title
    std::string comment; // the comment under it
    // The result code for the handle name; nothing when the game would not
    // take the name (empty, or a character without a code page 932 form).
    std::optional<std::string> code;
};

// The quiz played through the game's own flow, from its start button to the
// result screen, pressing the given answers; the code as the result sheet
// gives it.
TrialResult PlaySheet(const QuestionTable& quiz, const TrialAnswers& answers, std::string_view handleName);

} // namespace ordavia::editor
