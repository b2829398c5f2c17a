#pragma once

#include "BoardMeasureInterface.h"

#include <QImage>

#include <memory>

class QGuiApplication;

namespace ordavia::dat {

// Measures on the toolkit's offscreen platform, which needs no display, at
// the 96 DPI the board was drawn for, with the fonts that the game finds on
// this system. Inside a window session (the editor) the screen's own font
// DPI may differ, so the fonts are measured on a device of 96 DPI.
class QtBoardMeasure : public BoardMeasureInterface {
public:
    QtBoardMeasure();
    ~QtBoardMeasure() override;

    BoardShowing Show(BoardElement element, std::string_view utf8) override;

private:
    std::unique_ptr<QGuiApplication> application_; // made on the first measure
    QImage designDevice_;
};

} // namespace ordavia::dat
