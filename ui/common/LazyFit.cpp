/*
 * Holds one fit computed on demand; an empty fitted_ means it is out of date.
 */
#include "LazyFit.h"

#include <QEvent>
#include <QWidget>

namespace ordavia::ui {

LazyFit::LazyFit(QWidget& widget, std::function<QString()> text, std::function<TextBox()> box)
    : widget_(widget), text_(std::move(text)), box_(std::move(box))
{
}

const FittedText& LazyFit::Get()
{
    if (!fitted_) {
        const QString text = text_();
        fitted_ = FitText(text, widget_.font(), box_(), &widget_);
        // The empty string clears a tooltip left by an earlier, cut text.
        widget_.setToolTip(fitted_->cut ? text : QString());
    }
    return *fitted_;
}

void LazyFit::Reset()
{
    fitted_.reset();
    widget_.update();
}

void LazyFit::Follow(const QEvent& event)
{
    switch (event.type()) {
    // Get() sets the tooltip, which could still be that of the text before the last Reset().
    case QEvent::ToolTip: Get(); break;
    case QEvent::Resize:
    case QEvent::FontChange: Reset(); break;
    default: break;
    }
}

} // namespace ordavia::ui
