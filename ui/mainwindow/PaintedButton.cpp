#include "PaintedButton.h"

#include "BoardLayout.h"

#include <QKeyEvent>
#include <QPainter>
#include <QPen>

namespace ordavia::ui {

PaintedButton::PaintedButton(QColor face, QWidget* parent) : QPushButton(parent), face_(face)
{
    setFocusPolicy(Qt::StrongFocus);
    setAutoDefault(false);
}

void PaintedButton::SetCaption(const QString& caption)
{
    caption_ = caption;
    // The base text feeds only the toolkit; doubling "&" keeps it from
    // turning a character of an answer into a keyboard shortcut.
    QString escaped = caption;
    escaped.replace(QLatin1Char('&'), QLatin1String("&&"));
    setText(escaped);
    setAccessibleName(caption);
    fit_.Reset();
}

bool PaintedButton::event(QEvent* event)
{
    fit_.Follow(*event);
    return QPushButton::event(event);
}

void PaintedButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QRect r = rect();
    const bool down = isDown();
    const bool focused = hasFocus();
    const QColor light = Qt::white;
    const QColor shadow = face_.darker(170);
    const QColor dark = QColor(0x40, 0x40, 0x40);

    painter.fillRect(r, face_);

    // Whole-pixel strips rather than lines, so the bevel stays sharp at any
    // device pixel ratio.
    QRect bevel = r;
    if (focused) {
        painter.fillRect(QRect(bevel.left(), bevel.top(), bevel.width(), 1), Qt::black);
        painter.fillRect(QRect(bevel.left(), bevel.bottom(), bevel.width(), 1), Qt::black);
        painter.fillRect(QRect(bevel.left(), bevel.top(), 1, bevel.height()), Qt::black);
        painter.fillRect(QRect(bevel.right(), bevel.top(), 1, bevel.height()), Qt::black);
        bevel.adjust(1, 1, -1, -1);
    }
    const auto strips = [&painter](const QRect& box, const QColor& topLeft, const QColor& bottomRight) {
        painter.fillRect(QRect(box.left(), box.top(), box.width(), 1), topLeft);
        painter.fillRect(QRect(box.left(), box.top(), 1, box.height()), topLeft);
        painter.fillRect(QRect(box.left(), box.bottom(), box.width(), 1), bottomRight);
        painter.fillRect(QRect(box.right(), box.top(), 1, box.height()), bottomRight);
    };
    if (down) {
        strips(bevel, shadow, shadow);
    } else {
        strips(bevel, light, dark);
        strips(bevel.adjusted(1, 1, -1, -1), face_.lighter(110), shadow);
    }

    TextBox box = CaptionBox();
    if (down)
        box.rect.translate(1, 1);
    painter.setPen(Qt::black);
    DrawFitted(painter, fit_.Get(), font(), box);

    // Pressed, the frame moves with the caption, and stays clear of it.
    if (focused) {
        QPen dotted(Qt::black, 1, Qt::DotLine);
        painter.setPen(dotted);
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(ButtonFocusFrame(size()).translated(down ? QPoint(1, 1) : QPoint()));
    }
}

TextBox PaintedButton::CaptionBox() const
{
    return ButtonCaptionBox(size());
}

FittedText PaintedButton::ShownCaption()
{
    return fit_.Get();
}

void PaintedButton::keyPressEvent(QKeyEvent* event)
{
    // Enter and Space press the focused button as they go down, outside
    // dialogs too. The toolkit's button would click at Space's release, and
    // an X server repeats a held key as releases and presses, which the
    // window can tell only by the press after.
    const int key = event->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space) {
        if (!event->isAutoRepeat())
            click();
        return;
    }
    QPushButton::keyPressEvent(event);
}

} // namespace ordavia::ui
