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
    Refit();
}

void FittedLabel::SetTextBox(const TextBox& box)
{
    box_ = box;
    Refit();
}

TextBox FittedLabel::Box() const
{
    if (box_)
        return *box_;
    return {QRectF(contentsRect()), alignment(), wordWrap()};
}

FittedText FittedLabel::Shown()
{
    return Fitted();
}

void FittedLabel::Refit()
{
    shown_.reset();
    update();
}

const FittedText& FittedLabel::Fitted()
{
    if (!shown_) {
        shown_ = FitText(text(), font(), Box(), this);
        setToolTip(shown_->cut ? text() : QString());
    }
    return *shown_;
}

bool FittedLabel::event(QEvent* event)
{
    // The tooltip tells a cut text whole, so it must be known before it shows.
    if (event->type() == QEvent::ToolTip)
        Fitted();
    return QLabel::event(event);
}

void FittedLabel::resizeEvent(QResizeEvent* event)
{
    QLabel::resizeEvent(event);
    Refit();
}

void FittedLabel::changeEvent(QEvent* event)
{
    QLabel::changeEvent(event);
    if (event->type() == QEvent::FontChange)
        Refit();
}

void FittedLabel::paintEvent(QPaintEvent*)
{
    const FittedText& shown = Fitted();
    // The background is filled before this, when the label fills it.
    QPainter painter(this);
    painter.setPen(palette().color(foregroundRole()));
    DrawFitted(painter, shown, font(), Box());
}

} // namespace ordavia::ui
