/*
 * Paints a label's text from a cached fit instead of leaving it to QLabel. A new caption or box
 * drops the fit, and the next paint or call of Shown() makes it again.
 */
#include "FittedLabel.h"

#include <QEvent>
#include <QPainter>

namespace ordavia::ui {

FittedLabel::FittedLabel(QWidget* parent) : QLabel(parent)
{
    setTextFormat(Qt::PlainText); // a question may hold "<"
}

void FittedLabel::SetCaption(const QString& caption)
{
    setText(caption);
    setAccessibleName(caption);
    fit_.Reset();
}

void FittedLabel::SetTextBox(const TextBox& box)
{
    box_ = box;
    fit_.Reset();
}

TextBox FittedLabel::Box() const
{
    if (box_)
        return *box_;
    return {QRectF(contentsRect()), alignment(), wordWrap()};
}

FittedText FittedLabel::Shown()
{
    return fit_.Get();
}

bool FittedLabel::event(QEvent* event)
{
    // Before QLabel handles the event: a tooltip event makes the fit, which sets the tooltip text
    // that the base class then shows.
    fit_.Follow(*event);
    return QLabel::event(event);
}

void FittedLabel::paintEvent(QPaintEvent*)
{
    const FittedText& shown = fit_.Get();
    // The background is filled before this, when the label fills it.
    QPainter painter(this);
    painter.setPen(palette().color(foregroundRole()));
    DrawFitted(painter, shown, font(), Box());
}

} // namespace ordavia::ui
