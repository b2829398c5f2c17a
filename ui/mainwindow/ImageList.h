#pragma once

#include <QColor>
#include <QHash>
#include <QIcon>
#include <QImage>
#include <QString>

#include <functional>

class QPainter;

namespace ordavia::ui {

// Draws a picture anew at a size of `side` device pixels, on a transparent
// ground.
using PictureDrawing = std::function<void(QPainter& painter, int side)>;

// Pictures kept by key, each drawn on a background of the mask colour,
// which is left out when a picture is shown. A picture shows as it is drawn
// at its own size; at another, its drawing for any size draws it anew, so
// that it is as sharp as the pixels allow. One without such a drawing is
// scaled cell by cell, every cell on whole device pixels, so it never
// blurs.
class ImageList {
public:
    explicit ImageList(QColor maskColor) : maskColor_(maskColor) {}

    // Replaces a picture of the same key.
    void Add(const QString& key, const QImage& picture, PictureDrawing drawing = {});

    bool Contains(const QString& key) const { return pictures_.contains(key); }
    // With the mask colour made transparent; a null image for an unknown key.
    QImage Image(const QString& key) const { return pictures_.value(key); }
    // A null icon for an unknown key.
    QIcon Icon(const QString& key) const;

    QColor MaskColor() const { return maskColor_; }

private:
    QColor maskColor_;
    QHash<QString, QImage> pictures_;
    QHash<QString, PictureDrawing> drawings_;
};

// A picture scaled to the device pixel grid: cell x of n spans the device
// pixels from round(x * size / n) to round((x + 1) * size / n).
QImage ScaleToGrid(const QImage& picture, QSize size);

} // namespace ordavia::ui
