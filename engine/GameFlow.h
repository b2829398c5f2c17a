#pragma once

#include "BoardInterface.h"
#include "DialogsInterface.h"
#include "GameState.h"
#include "QuestionLoader.h"
#include "QuestionTable.h"

#include <functional>
#include <string_view>

namespace ordavia {

// The button captions that the game flow sets. The board shows Start and
// Quit at start-up as well.
namespace GameFlowTexts {
inline constexpr std::string_view Start = "開始";
inline constexpr std::string_view OpenAfterNewStart = "データを開く";
inline constexpr std::string_view Quit = "終了";
inline constexpr std::string_view Save = "結果保存";
inline constexpr std::string_view NewStart = "新規開始";
} // namespace GameFlowTexts

// Operations of the main window that the result and title screens' buttons
// run.
struct HandedOperations {
    std::function<void()> saveResult;
    std::function<void()> confirmQuit;
};

// The three-screen machine behind the three board buttons.
class GameFlow {
public:
    GameFlow(GameState& state, const QuestionTable& table, BoardInterface& board, DialogsInterface& dialogs,
             QuestionLoader& loader, HandedOperations operations);

    // Puts the screen, the loaded flag, the score and the question number
    // back; touches no element.
    void Reset();

    void ButtonPressed(BoardButton button);

    // Shows the next question, or the result after the twentieth answer.
    void ShowNextQuestionOrResult();

private:
    void NewStart();

    GameState& state_;
    const QuestionTable& table_;
    BoardInterface& board_;
    DialogsInterface& dialogs_;
    QuestionLoader& loader_;
    HandedOperations operations_;
};

} // namespace ordavia
