#include "TrialSheet.h"

#include "CodePage932.h"
#include "GameFlow.h"
#include "ResultSheet.h"

namespace ordavia::editor {

namespace {

// The board of a play that no one sees: what the flow writes on it.
class WrittenBoard : public BoardInterface {
public:
    void SetCaption(BoardElement element, std::string_view caption) override
    {
        captions_.at(static_cast<std::size_t>(element)) = std::string(caption);
    }
    void SetVisible(BoardElement, bool) override {}

    const std::string& Caption(BoardElement element) const { return captions_.at(static_cast<std::size_t>(element)); }

private:
    std::array<std::string, BoardElements.size()> captions_;
};

// The flow is handed its quiz and never loads one, asks nothing and ends
// nothing: what its loader would reach, refusing everything.
class NothingOutside : public FileDialogInterface,
                       public InputFilesInterface,
                       public DialogsInterface,
                       public ProgramInterface {
public:
    void ShowOpen() override { fileName.clear(); }
    void ShowSave() override { fileName.clear(); }
    OpenResult Open(const std::string&) override { return {nullptr, {OpenFailure::NotFound, {}}}; }
    std::string BareName(const std::string& path) const override { return path; }
    std::string ShownPath(const std::string& path) const override { return path; }
    MessageAnswer MsgBox(std::string_view, MessageButtons, MessageIcon, std::string_view) override
    {
        return MessageAnswer::OK;
    }
    std::optional<std::string> InputBox(std::string_view, std::string_view) override { return std::nullopt; }
    void End() override {}
};

} // namespace

TrialResult PlaySheet(const QuestionTable& quiz, const TrialAnswers& answers, std::string_view handleName)
{
    NothingOutside outside;
    WrittenBoard board;
    GameState state;
    QuestionTable loaded;
    QuestionLoader loader(state, loaded, outside, outside, outside, outside);
    GameFlow flow(state, quiz, board, outside, loader, {});
    flow.Reset();
    state.quizLoaded = true; // as a load that passed its checks leaves it
    flow.ButtonPressed(BoardButton::Left);
    for (const int answer : answers)
        flow.ButtonPressed(BoardButtons.at(static_cast<std::size_t>(answer)));

    TrialResult result;
    result.total = NumberOrZero(state.score);
    result.score = board.Caption(BoardElement::Score);
    result.level = board.Caption(BoardElement::Level);
    result.comment = board.Caption(BoardElement::Comment);
    if (!handleName.empty() && cp932::Encode(handleName).bytes)
        result.code = ResultCode(handleName, result.total);
    return result;
}

} // namespace ordavia::editor
