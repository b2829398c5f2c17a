#pragma once

#include "TextFit.h"

#include <QString>

#include <functional>
#include <optional>

class QEvent;
class QWidget;

namespace ordavia::ui {

// A widget's text fitted to its box in the widget's font: made when first
// drawn or asked for, once for all the changes before, so that a widget
// made, captioned and placed fits once, and a hidden one not at all. When
// the fit cuts the text, the widget's tooltip tells it whole.
class LazyFit {
public:
    LazyFit(QWidget& widget, std::function<QString()> text, std::function<TextBox()> box);

    const FittedText& Get();
    // The fit no longer holds; the widget is drawn again.
    void Reset();
    // For the widget's event(), before its base class has the event: a
    // resize or a new font resets the fit, and a tooltip needs it known.
    void Follow(const QEvent& event);

private:
    QWidget& widget_;
    std::function<QString()> text_;
    std::function<TextBox()> box_;
    std::optional<FittedText> fitted_;
};

} // namespace ordavia::ui
