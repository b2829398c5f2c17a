#pragma once

#include "BoardInterface.h"

#include <array>
#include <string>
#include <vector>

namespace ordavia::testing {

// A board that keeps every element's caption and visibility, starting as the
// main window does at start-up, and logs each operation in order.
class RecordingBoard : public BoardInterface {
public:
    struct State {
        std::string caption;
        bool visible = false;
    };

    std::vector<std::string> log;
    // The question number last told, kept out of the log of what shows.
    int questionNumber = 0;

    // An element beyond the array throws std::out_of_range, and a change made through the returned
    // reference is not logged.
    State& operator[](BoardElement element) { return states_.at(static_cast<std::size_t>(element)); }

    void SetCaption(BoardElement element, std::string_view caption) override
    {
        (*this)[element].caption = std::string(caption);
        // Caption "85" on Score logs "caption Score 85"; an empty caption leaves a trailing space.
        log.push_back("caption " + Name(element) + " " + std::string(caption));
    }

    void SetVisible(BoardElement element, bool visible) override
    {
        (*this)[element].visible = visible;
        log.push_back((visible ? "show " : "hide ") + Name(element));
    }

    void SetQuestionNumber(int number) override { questionNumber = number; }

    static std::string Name(BoardElement element)
    {
        // Without a default label, compilers can warn about an element not named here.
        switch (element) {
        case BoardElement::LeftButton: return "LeftButton";
        case BoardElement::MiddleButton: return "MiddleButton";
        case BoardElement::RightButton: return "RightButton";
        case BoardElement::Title: return "Title";
        case BoardElement::Version: return "Version";
        case BoardElement::Credits: return "Credits";
        case BoardElement::Question: return "Question";
        case BoardElement::ResultHeading: return "ResultHeading";
        case BoardElement::Score: return "Score";
        case BoardElement::PointsMark: return "PointsMark";
        case BoardElement::Level: return "Level";
        case BoardElement::Comment: return "Comment";
        }
        return "?";
    }

private:
    // In the order of BoardElement.
    std::array<State, BoardElements.size()> states_{{
        {"開始", true},
        {"問題を開く", true},
        {"終了", true},
        {"オルダヴィア", true},
        {"Version 1.1", true},
        {"", true},
        {"", false},
        {"結果発表", false},
        {"", false},
        {"点", false},
        {"", false},
        {"", false},
    }};
};

} // namespace ordavia::testing
