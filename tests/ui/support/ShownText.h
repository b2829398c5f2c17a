#pragma once

// What a board element shows, and where: the fitted text of a label or a
// painted button, the box it is laid out in, and its font.

#include "FittedLabel.h"
#include "MainWindow.h"
#include "PaintedButton.h"
#include "TextFit.h"

#include <QFont>

namespace ordavia::uitest {

struct Shown {
    ui::FittedText fitted;
    ui::TextBox box;
    QFont font;
};

inline Shown ShownOn(const ui::MainWindow& window, BoardElement element)
{
    QWidget* widget = window.Widget(element);
    if (auto* label = qobject_cast<ui::FittedLabel*>(widget))
        return {label->Shown(), label->Box(), label->font()};
    auto* button = static_cast<ui::PaintedButton*>(widget);
    return {button->ShownCaption(), button->CaptionBox(), button->font()};
}

} // namespace ordavia::uitest
