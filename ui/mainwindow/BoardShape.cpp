#include "BoardShape.h"

#include <QPainter>
#include <QPen>

#include <algorithm>

namespace ordavia::ui {

BoardShape::BoardShape(QColor border, QColor fill, QWidget* parent) : QWidget(parent), border_(border), fill_(fill)
{
    // Scenery: clicks go to what lies beneath, and a screen reader skips it.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
}

void BoardShape::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Half a pixel in, so the one-pixel border lies inside the bounds.
    const QRectF bounds = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    const double radius = std::min(bounds.width(), bounds.height()) / 6.0;
    painter.setPen(QPen(border_, 1.0));
    painter.setBrush(fill_);
    painter.drawRoundedRect(bounds, radius, radius);
}

} // namespace ordavia::ui
