#pragma once

#include <array>
#include <string_view>

namespace ordavia {

// The three large buttons under the board, left to right. On the question
// screen they are the question's answers in the same order.
enum class BoardButton { Left, Middle, Right };
inline constexpr std::array<BoardButton, 3> BoardButtons{BoardButton::Left, BoardButton::Middle, BoardButton::Right};

// Everything on the board that the game flow writes or shows and hides.
enum class BoardElement {
    LeftButton,
    MiddleButton,
    RightButton,
    Title,         // the program's name on the title screen
    Version,       // under it
    Credits,       // at the foot of the title screen
    Question,      // the board on which the question is written
    ResultHeading, // "結果発表"
    Score,
    PointsMark, // "点", right of the score
    Level,      // the level title
    Comment,    // the comment on the level
};

inline constexpr std::array<BoardElement, 12> BoardElements{
    BoardElement::LeftButton, BoardElement::MiddleButton, BoardElement::RightButton, BoardElement::Title,
    BoardElement::Version,    BoardElement::Credits,      BoardElement::Question,    BoardElement::ResultHeading,
    BoardElement::Score,      BoardElement::PointsMark,   BoardElement::Level,       BoardElement::Comment,
};

constexpr BoardElement ElementOf(BoardButton button)
{
    switch (button) {
    case BoardButton::Left: return BoardElement::LeftButton;
    case BoardButton::Middle: return BoardElement::MiddleButton;
    case BoardButton::Right: return BoardElement::RightButton;
    }
    return BoardElement::LeftButton;
}

// 0 for the left button, 1 for the middle one, 2 for the right one.
constexpr int PositionOf(BoardButton button)
{
    return static_cast<int>(button);
}

// What the game flow does to the board.
class BoardInterface {
public:
    virtual ~BoardInterface() = default;

    virtual void SetCaption(BoardElement element, std::string_view caption) = 0;
    virtual void SetVisible(BoardElement element, bool visible) = 0;
    // Which of the quiz's questions the question screen shows, from 1, told
    // before its texts: a board gives it to a screen reader and shows it
    // nowhere. A board that nobody reads may leave it.
    virtual void SetQuestionNumber(int number) { (void)number; }
};

} // namespace ordavia
