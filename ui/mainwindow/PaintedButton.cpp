#include "PaintedButton.h"

#include "BoardLayout.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QPainter>
#include <QPen>
#include <QScreen>
#include <QToolTip>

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
    if (keyboardFocus_)
        ShowWholeCaption();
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

void PaintedButton::focusInEvent(QFocusEvent* event)
{
    QPushButton::focusInEvent(event);
    keyboardFocus_ = event->reason() != Qt::MouseFocusReason;
    if (keyboardFocus_)
        ShowWholeCaption();
}

void PaintedButton::focusOutEvent(QFocusEvent* event)
{
    QPushButton::focusOutEvent(event);
    HideWholeCaption();
    keyboardFocus_ = false;
}

void PaintedButton::ShowWholeCaption()
{
    if (!isVisible() || !fit_.Get().cut) {
        HideWholeCaption();
        return;
    }
    if (whole_ == nullptr) {
        whole_ = new QLabel(this, Qt::ToolTip);
        whole_->setObjectName(QStringLiteral("wholeCaption"));
        whole_->setTextFormat(Qt::PlainText); // an answer may hold "<"
        whole_->setWordWrap(true);
        whole_->setFrameStyle(QFrame::Box | QFrame::Plain);
        whole_->setMargin(2);
        whole_->setPalette(QToolTip::palette());
        whole_->setForegroundRole(QPalette::ToolTipText);
        whole_->setBackgroundRole(QPalette::ToolTipBase);
        whole_->setAutoFillBackground(true);
    }
    whole_->setFont(font());
    whole_->setText(caption_);
    // As wide as the text, up to the window's width, under the button and
    // on its screen.
    const int widest = window()->width();
    whole_->setFixedWidth(qMin(widest, whole_->fontMetrics().horizontalAdvance(caption_) + 2 * whole_->margin() +
                                           2 * whole_->frameWidth() + 2));
    whole_->setFixedHeight(whole_->heightForWidth(whole_->width()));
    QRect place(mapToGlobal(QPoint(0, height())), whole_->size());
    if (const QScreen* shown = screen()) {
        const QRect room = shown->availableGeometry();
        place.moveLeft(qBound(room.left(), place.left(), qMax(room.left(), room.right() - place.width())));
        if (place.bottom() > room.bottom())
            place.moveBottom(mapToGlobal(QPoint(0, 0)).y() - 1);
    }
    whole_->move(place.topLeft());
    whole_->show();
}

void PaintedButton::HideWholeCaption()
{
    if (whole_ != nullptr)
        whole_->hide();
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
