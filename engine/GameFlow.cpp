#include "GameFlow.h"

#include "Rating.h"

namespace ordavia {

namespace {

constexpr std::string_view NoDataMessage = "データを選んで下さい。";
constexpr std::string_view NoDataCaption = "データが必要です";

double NumberOf(const Cell& cell)
{
    return cell.isNumber() ? cell.number() : 0.0;
}

} // namespace

GameFlow::GameFlow(Module1& state, const QTable& table, BoardInterface& board, DialogsInterface& dialogs,
                   QuestionLoader& loader, HandedOperations operations)
    : state_(state), table_(table), board_(board), dialogs_(dialogs), loader_(loader),
      operations_(std::move(operations))
{
}

void GameFlow::Reset()
{
    state_.Mode = 0;
    state_.DataLoaded = 0;
    state_.Score = 0.0;
    state_.QNo = 0;
}

void GameFlow::ButtonPressed(int index)
{
    if (index < 0 || index > 2)
        return;

    switch (state_.Mode) {
    case 0:
        if (index == 0) {
            if (state_.DataLoaded == 1) {
                for (int j = 0; j < 3; ++j)
                    board_.SetVisible(Element::Title, j, false);
                board_.SetVisible(Element::BBoard, 0, true);
                state_.Mode = 1;
                Inta();
            } else {
                dialogs_.MsgBox(NoDataMessage, MessageButtons::OK, MessageIcon::Information, NoDataCaption);
            }
        } else if (index == 1) {
            loader_.Load();
        } else if (operations_.Fin) {
            operations_.Fin();
        }
        break;
    case 1:
        // The points come from the table as it is now, so a file loaded
        // during the quiz scores the question on show with its own points.
        state_.Score = NumberOf(state_.Score) + NumberOf(table_(state_.QNo, 4 + index));
        Inta();
        break;
    case 2:
        if (index == 0) {
            if (operations_.ResultSave)
                operations_.ResultSave();
        } else if (index == 1) {
            NewStart();
        } else if (operations_.Fin) {
            operations_.Fin();
        }
        break;
    default:
        break;
    }
}

void GameFlow::Inta()
{
    ++state_.QNo;
    if (state_.QNo < 21) {
        for (int j = 0; j < 3; ++j)
            board_.SetCaption(Element::CBottun, j, DisplayText(table_(state_.QNo, j + 1)));
        board_.SetCaption(Element::BBoard, 0, DisplayText(table_(state_.QNo, 0)));
        return;
    }

    board_.SetVisible(Element::BBoard, 0, false);
    for (int j = 0; j < 3; ++j)
        board_.SetVisible(Element::Kekka, j, true);
    board_.SetVisible(Element::KTen, 0, true);
    board_.SetVisible(Element::KLevel, 0, true);
    board_.SetCaption(Element::KTen, 0, DisplayText(state_.Score));

    LevelTexts levelComments;
    const int level = Rate(NumberOf(state_.Score), state_.LevelTitles, levelComments);
    state_.LevelTitle = state_.LevelTitles[level];
    board_.SetCaption(Element::KLevel, 0, state_.LevelTitle);
    board_.SetCaption(Element::Kekka, 2, levelComments[level]);

    board_.SetCaption(Element::CBottun, 0, captions::Save);
    board_.SetCaption(Element::CBottun, 1, captions::NewStart);
    board_.SetCaption(Element::CBottun, 2, captions::Quit);
    state_.Mode = 2;
}

void GameFlow::NewStart()
{
    board_.SetCaption(Element::CBottun, 0, captions::Start);
    board_.SetCaption(Element::CBottun, 1, captions::OpenAfterNewStart);
    board_.SetCaption(Element::CBottun, 2, captions::Quit);
    board_.SetVisible(Element::KTen, 0, false);
    board_.SetVisible(Element::KLevel, 0, false);
    for (int j = 0; j < 3; ++j) {
        board_.SetVisible(Element::Kekka, j, false);
        board_.SetVisible(Element::Title, j, true);
    }
    loader_.Release();
    Reset();
}

} // namespace ordavia
