#pragma once

#include "BoardInterface.h"
#include "DialogsInterface.h"
#include "Module1.h"
#include "QTable.h"
#include "QuestionLoader.h"

#include <functional>
#include <string_view>

namespace ordavia {

// Button captions that the game flow sets. The main window shows Start and
// Quit at start-up as well.
namespace captions {
inline constexpr std::string_view Start = "開始";
inline constexpr std::string_view OpenAfterNewStart = "データを開く";
inline constexpr std::string_view Quit = "終了";
inline constexpr std::string_view Save = "結果保存";
inline constexpr std::string_view NewStart = "新規開始";
} // namespace captions

// Operations that the main window hands to the game flow.
struct HandedOperations {
    std::function<void()> ResultSave;
    std::function<void()> Fin;
};

// The three-state machine behind the three board buttons.
class GameFlow {
public:
    GameFlow(Module1& state, const QTable& table, BoardInterface& board, DialogsInterface& dialogs,
             QuestionLoader& loader, HandedOperations operations);

    // Sets Mode, DataLoaded, Score and QNo back; touches no element.
    void Reset();

    // The press of CBottun(index), index 0-2.
    void ButtonPressed(int index);

    // Shows the next question, or the result after the twentieth answer.
    void Inta();

private:
    void NewStart();

    Module1& state_;
    const QTable& table_;
    BoardInterface& board_;
    DialogsInterface& dialogs_;
    QuestionLoader& loader_;
    HandedOperations operations_;
};

} // namespace ordavia
