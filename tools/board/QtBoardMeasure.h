#pragma once

#include "BoardMeasureInterface.h"

#include <memory>

class QGuiApplication;

namespace ordavia::dat {

// Measures on the toolkit's offscreen platform, which needs no display, at
// the board's design DPI, with the fonts that the game finds on this system.
class QtBoardMeasure : public BoardMeasureInterface {
public:
    QtBoardMeasure();
    ~QtBoardMeasure() override;

    BoardShowing Show(BoardElement element, std::string_view utf8) override;

private:
    std::unique_ptr<QGuiApplication> application_; // made on the first measure
};

} // namespace ordavia::dat
