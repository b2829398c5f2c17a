/*
 * Paints the two severity marks as vector shapes and supplies the word and cell tint that go with
 * them. MarkIcon calls Painted once per icon size, so strokes are drawn for that size and not
 * scaled from another. Nothing is cached here: a caller that needs an icon often should keep the
 * one it gets.
 */
#include "Marks.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace ordavia::editor {

namespace {

QPixmap Painted(dat::Severity severity, int size)
{
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    // Coordinates and pen widths are fractions of the size, so the shape keeps its proportions. At
    // 16 pixels the disc starts at 0.96 and is 14.08 wide, which leaves the same margin on the far
    // side.
    const qreal s = size;
    if (severity == dat::Severity::Problem) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(0xC6, 0x28, 0x28));
        painter.drawEllipse(QRectF(s * 0.06, s * 0.06, s * 0.88, s * 0.88));
        painter.setPen(QPen(Qt::white, s * 0.14, Qt::SolidLine, Qt::RoundCap));
        painter.drawLine(QPointF(s * 0.33, s * 0.33), QPointF(s * 0.67, s * 0.67));
        painter.drawLine(QPointF(s * 0.67, s * 0.33), QPointF(s * 0.33, s * 0.67));
    } else {
        QPainterPath triangle;
        triangle.moveTo(s * 0.5, s * 0.06);
        triangle.lineTo(s * 0.96, s * 0.9);
        triangle.lineTo(s * 0.04, s * 0.9);
        triangle.closeSubpath();
        painter.setPen(QPen(QColor(0x80, 0x5A, 0x00), s * 0.06, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter.setBrush(QColor(0xF2, 0xB6, 0x00));
        painter.drawPath(triangle);
        painter.setPen(QPen(Qt::black, s * 0.12, Qt::SolidLine, Qt::RoundCap));
        painter.drawLine(QPointF(s * 0.5, s * 0.36), QPointF(s * 0.5, s * 0.6));
        // With the round cap, this single point comes out as a dot as wide as the stroke above it.
        painter.drawPoint(QPointF(s * 0.5, s * 0.76));
    }
    return pixmap;
}

} // namespace

QIcon MarkIcon(dat::Severity severity)
{
    QIcon icon;
    for (int size : {16, 20, 24, 32, 40, 48, 64}) {
        const QPixmap pixmap = Painted(severity, size);
        icon.addPixmap(pixmap);
        icon.addPixmap(pixmap, QIcon::Selected); // on a chosen cell too, in its own colours
    }
    return icon;
}

std::string_view SeverityName(dat::Severity severity)
{
    return severity == dat::Severity::Problem ? "誤り" : "警告";
}

QColor CellTint(dat::Severity severity)
{
    return severity == dat::Severity::Problem ? QColor(0xFF, 0xDD, 0xDD) : QColor(0xFF, 0xF3, 0xC4);
}

} // namespace ordavia::editor
