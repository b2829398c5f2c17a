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

    std::array<State, 3> CBottun{{{"開始", true}, {"問題を開く", true}, {"終了", true}}};
    std::array<State, 3> Title{{{"オルダヴィア", true}, {"Version 1.1", true}, {"", true}}};
    std::array<State, 3> Kekka{{{"結果発表", false}, {"点", false}, {"", false}}};
    State BBoard;
    State KTen;
    State KLevel;
    std::vector<std::string> log;

    void SetCaption(Element element, int index, std::string_view caption) override
    {
        At(element, index).caption = std::string(caption);
        log.push_back("caption " + Name(element, index) + " " + std::string(caption));
    }

    void SetVisible(Element element, int index, bool visible) override
    {
        At(element, index).visible = visible;
        log.push_back((visible ? "show " : "hide ") + Name(element, index));
    }

    State& At(Element element, int index)
    {
        switch (element) {
        case Element::CBottun: return CBottun.at(index);
        case Element::Title: return Title.at(index);
        case Element::Kekka: return Kekka.at(index);
        case Element::BBoard: return BBoard;
        case Element::KTen: return KTen;
        case Element::KLevel: return KLevel;
        }
        return BBoard;
    }

    static std::string Name(Element element, int index)
    {
        const auto indexed = [index](const char* name) { return std::string(name) + "(" + std::to_string(index) + ")"; };
        switch (element) {
        case Element::CBottun: return indexed("CBottun");
        case Element::Title: return indexed("Title");
        case Element::Kekka: return indexed("Kekka");
        case Element::BBoard: return "BBoard";
        case Element::KTen: return "KTen";
        case Element::KLevel: return "KLevel";
        }
        return "?";
    }
};

} // namespace ordavia::testing
