#pragma once

#include "Cell.h"
#include "QuestionTable.h"

#include <array>
#include <string>

namespace ordavia {

inline constexpr int LevelCount = 11;
using LevelTexts = std::array<std::string, LevelCount>;

// What the board shows, and so what its three buttons do.
enum class Screen {
    Title,    // start, open a quiz, quit
    Question, // the three answers
    Result,   // save, new start, quit
};

// The question number once the twentieth answer has been given and the
// result is on the board.
inline constexpr int ResultQuestionNumber = QuestionRecords + 1;

// The game state. The program owns exactly one; tests make their own.
struct GameState {
    Screen screen = Screen::Title;
    bool quizLoaded = false; // a question file passed its checks
    Cell score = 0.0;        // sum of the points of the answers chosen so far
    int questionNumber = 0;  // 0 before the start, 1-20 answering, 21 result
    Cell dataName;           // the question file's name less ".dat"
    std::string levelTitle;
    LevelTexts levelTitles; // filled at every rating; empty before the first

    // The save, the print and the preview need a result.
    bool ResultShown() const { return questionNumber == ResultQuestionNumber; }
};

} // namespace ordavia
