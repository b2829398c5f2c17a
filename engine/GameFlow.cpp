/*
 * Drives the title, question and result screens from the three board buttons, keeping its place in
 * the shared GameState. ButtonPressed picks the action by the current screen; an answer adds its
 * points and goes on to ShowNextQuestionOrResult, which puts up the next record or, past the last
 * one, rates the score and switches to the result. NewStart brings the title labels back and
 * resets the state, so a quiz must be loaded again before the next start.
 */
#include "GameFlow.h"

#include "Rating.h"

namespace ordavia {

namespace {

constexpr std::string_view NoDataMessage = "データを選んで下さい。";
constexpr std::string_view NoDataCaption = "データが必要です";

// The title screen's labels, top to bottom, and the result screen's in the
// same order: a new start swaps each result label for its title label.
constexpr std::array<BoardElement, 3> TitleLabels{BoardElement::Title, BoardElement::Version, BoardElement::Credits};
// Score and Level have no title label to swap with, so they are shown and hidden separately.
constexpr std::array<BoardElement, 3> ResultLabels{BoardElement::ResultHeading, BoardElement::PointsMark,
                                                   BoardElement::Comment};

void SetButtonCaptions(BoardInterface& board, std::string_view left, std::string_view middle, std::string_view right)
{
    board.SetCaption(BoardElement::LeftButton, left);
    board.SetCaption(BoardElement::MiddleButton, middle);
    board.SetCaption(BoardElement::RightButton, right);
}

} // namespace

GameFlow::GameFlow(GameState& state, const QuestionTable& table, BoardInterface& board, DialogsInterface& dialogs,
                   QuestionLoader& loader, HandedOperations operations)
    : state_(state),
      table_(table),
      board_(board),
      dialogs_(dialogs),
      loader_(loader),
      operations_(std::move(operations))
{
}

void GameFlow::Reset()
{
    // The data name and the level texts keep their values; question number 0 makes ResultShown()
    // false.
    state_.screen = Screen::Title;
    state_.quizLoaded = false;
    state_.score = 0.0;
    state_.questionNumber = 0;
}

void GameFlow::ButtonPressed(BoardButton button)
{
    switch (state_.screen) {
    case Screen::Title:
        if (button == BoardButton::Left) {
            if (state_.quizLoaded) {
                for (BoardElement label : TitleLabels)
                    board_.SetVisible(label, false);
                board_.SetVisible(BoardElement::Question, true);
                // Set before the call, which moves the screen on itself once the result is due.
                state_.screen = Screen::Question;
                ShowNextQuestionOrResult();
            } else {
                dialogs_.MsgBox(NoDataMessage, MessageButtons::OK, MessageIcon::Information, NoDataCaption);
            }
        } else if (button == BoardButton::Middle) {
            loader_.Load();
        } else if (operations_.confirmQuit) {
            // Calling an empty std::function would throw, so without a handler the button does
            // nothing.
            operations_.confirmQuit();
        }
        break;
    case Screen::Question:
        // The points come from the table as it is now, so a file loaded
        // during the quiz scores the question on show with its own points.
        state_.score = NumberOrZero(state_.score) +
                       NumberOrZero(table_(state_.questionNumber, FirstPointsColumn + PositionOf(button)));
        // The score must be complete by now, because after the twentieth answer this call rates
        // and shows it.
        ShowNextQuestionOrResult();
        break;
    case Screen::Result:
        if (button == BoardButton::Left) {
            if (operations_.saveResult)
                operations_.saveResult();
        } else if (button == BoardButton::Middle) {
            NewStart();
        } else if (operations_.confirmQuit) {
            operations_.confirmQuit();
        }
        break;
    }
}

void GameFlow::ShowNextQuestionOrResult()
{
    // Counting up comes first: a start turns 0 into 1 and shows record 1, while the last answer
    // turns 20 into 21, which skips the branch below and shows the result.
    ++state_.questionNumber;
    if (state_.questionNumber < ResultQuestionNumber) {
        board_.SetQuestionNumber(state_.questionNumber);
        for (BoardButton button : BoardButtons)
            board_.SetCaption(ElementOf(button),
                              DisplayText(table_(state_.questionNumber, FirstAnswerColumn + PositionOf(button))));
        board_.SetCaption(BoardElement::Question, DisplayText(table_(state_.questionNumber, QuestionColumn)));
        return;
    }

    board_.SetVisible(BoardElement::Question, false);
    for (BoardElement label : ResultLabels)
        board_.SetVisible(label, true);
    board_.SetVisible(BoardElement::Score, true);
    board_.SetVisible(BoardElement::Level, true);
    board_.SetCaption(BoardElement::Score, DisplayText(state_.score));

    LevelTexts levelComments;
    // The returned level indexes both arrays unchecked, so it must lie within 0 to 10.
    const int level = Rate(NumberOrZero(state_.score), state_.levelTitles, levelComments);
    state_.levelTitle = state_.levelTitles[level];
    board_.SetCaption(BoardElement::Level, state_.levelTitle);
    board_.SetCaption(BoardElement::Comment, levelComments[level]);

    SetButtonCaptions(board_, GameFlowTexts::Save, GameFlowTexts::NewStart, GameFlowTexts::Quit);
    state_.screen = Screen::Result;
}

// Reset touches no element, so captions and labels are put back here.
void GameFlow::NewStart()
{
    SetButtonCaptions(board_, GameFlowTexts::Start, GameFlowTexts::OpenAfterNewStart, GameFlowTexts::Quit);
    board_.SetVisible(BoardElement::Score, false);
    board_.SetVisible(BoardElement::Level, false);
    for (std::size_t j = 0; j < ResultLabels.size(); ++j) {
        board_.SetVisible(ResultLabels[j], false);
        board_.SetVisible(TitleLabels[j], true);
    }
    loader_.Release();
    Reset();
}

} // namespace ordavia
