/*
 * Keeps pictures by key and hands them out as icons that stay sharp at other sizes. Add clears the
 * mask colour and stores the picture with its optional drawing, and Icon wraps copies of both in a
 * PictureIconEngine. When Qt asks that engine for a size, it either runs the drawing or falls back
 * on ScaleToGrid.
 */
#include "ImageList.h"

#include <QIconEngine>
#include <QPainter>
#include <QPixmap>

#include <cmath>

namespace ordavia::ui {

namespace {

class PictureIconEngine : public QIconEngine {
public:
    PictureIconEngine(QImage picture, PictureDrawing drawing)
        : picture_(std::move(picture)), drawing_(std::move(drawing))
    {
    }

    QIconEngine* clone() const override { return new PictureIconEngine(picture_, drawing_); }

    // Any size asked for is granted, so an icon is not held to the size of its stored picture.
    QSize actualSize(const QSize& size, QIcon::Mode, QIcon::State) override { return size; }

    // Asked for in device pixels.
    QPixmap pixmap(const QSize& size, QIcon::Mode, QIcon::State) override
    {
        // The drawing takes a single side length, so a size that is not square is scaled from the
        // picture instead. At the picture's own size ScaleToGrid copies it pixel for pixel.
        if (size == picture_.size() || !drawing_ || size.width() != size.height())
            return QPixmap::fromImage(ScaleToGrid(picture_, size));
        QImage drawn(size, QImage::Format_ARGB32_Premultiplied);
        drawn.fill(Qt::transparent);
        QPainter painter(&drawn);
        drawing_(painter, size.width());
        // Painting has to end before the image it paints on is converted.
        painter.end();
        return QPixmap::fromImage(drawn.convertToFormat(QImage::Format_ARGB32));
    }

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override
    {
        // At a ratio of 1.5 a rect 16 wide asks for 24 device pixels; marking the pixmap with the
        // same ratio makes it cover 16 again, with no further scaling.
        const qreal ratio = painter->device() != nullptr ? painter->device()->devicePixelRatioF() : 1.0;
        QPixmap drawn = pixmap(QSize(qRound(rect.width() * ratio), qRound(rect.height() * ratio)), mode, state);
        drawn.setDevicePixelRatio(ratio);
        painter->drawPixmap(rect.topLeft(), drawn);
    }

private:
    QImage picture_;
    PictureDrawing drawing_;
};

} // namespace

QImage ScaleToGrid(const QImage& picture, QSize size)
{
    QImage scaled(size, QImage::Format_ARGB32);
    scaled.fill(Qt::transparent);
    if (picture.isNull() || size.isEmpty())
        return scaled;
    const QImage source = picture.convertToFormat(QImage::Format_ARGB32);
    // Each cell ends where the next begins, so there are no gaps or overlaps. With 16 cells on 24
    // pixels, cell 0 covers pixels 0 and 1, and cell 1 only pixel 2. When shrinking, some cells
    // get no pixel at all and are dropped.
    const auto edge = [](int cell, int cells, int pixels) {
        return static_cast<int>(std::lround(static_cast<double>(cell) * pixels / cells));
    };
    for (int y = 0; y < source.height(); ++y) {
        const int top = edge(y, source.height(), size.height());
        const int bottom = edge(y + 1, source.height(), size.height());
        for (int x = 0; x < source.width(); ++x) {
            const int left = edge(x, source.width(), size.width());
            const int right = edge(x + 1, source.width(), size.width());
            const QRgb colour = source.pixel(x, y);
            for (int py = top; py < bottom; ++py)
                for (int px = left; px < right; ++px)
                    scaled.setPixel(px, py, colour);
        }
    }
    return scaled;
}

void ImageList::Add(const QString& key, const QImage& picture, PictureDrawing drawing)
{
    QImage masked = picture.convertToFormat(QImage::Format_ARGB32);
    // This value is fully opaque, and only an exact match is cleared: a shade one step away stays
    // visible.
    const QRgb mask = maskColor_.rgb();
    for (int y = 0; y < masked.height(); ++y)
        for (int x = 0; x < masked.width(); ++x)
            if (masked.pixel(x, y) == mask)
                masked.setPixel(x, y, qRgba(0, 0, 0, 0));
    pictures_.insert(key, masked);
    // Stored even when empty, so that replacing a picture also drops the drawing of the old one.
    drawings_.insert(key, std::move(drawing));
}

QIcon ImageList::Icon(const QString& key) const
{
    const auto found = pictures_.constFind(key);
    if (found == pictures_.constEnd())
        return {};
    // The icon owns the engine and its copies, so a later Add under the same key does not change
    // icons already given out.
    return QIcon(new PictureIconEngine(*found, drawings_.value(key)));
}

} // namespace ordavia::ui
