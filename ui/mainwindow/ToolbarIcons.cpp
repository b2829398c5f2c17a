#include "ToolbarIcons.h"

#include "ImageList.h"
#include "QtText.h"

#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPainterPathStroker>
#include <QPolygonF>
#include <QString>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <initializer_list>

namespace ordavia::ui {

namespace {

// The sixteen colours the pictures are drawn in, one letter each. The mask
// colour '.' is the background.
QRgb Colour(char letter)
{
    switch (letter) {
    case 'k': return qRgb(0x00, 0x00, 0x00);
    case 'r': return qRgb(0x80, 0x00, 0x00);
    case 'G': return qRgb(0x00, 0x80, 0x00);
    case 'o': return qRgb(0x80, 0x80, 0x00);
    case 'b': return qRgb(0x00, 0x00, 0x80);
    case 'p': return qRgb(0x80, 0x00, 0x80);
    case 't': return qRgb(0x00, 0x80, 0x80);
    case 'g': return qRgb(0x80, 0x80, 0x80);
    case 'R': return qRgb(0xFF, 0x00, 0x00);
    case 'L': return qRgb(0x00, 0xFF, 0x00);
    case 'y': return qRgb(0xFF, 0xFF, 0x00);
    case 'B': return qRgb(0x00, 0x00, 0xFF);
    case 'm': return qRgb(0xFF, 0x00, 0xFF);
    case 'c': return qRgb(0x00, 0xFF, 0xFF);
    case 'w': return qRgb(0xFF, 0xFF, 0xFF);
    default: return ToolbarMask;
    }
}

// Pictures drawn row by row, one letter a pixel.
// clang-format off
// A folder opened on a question sheet.
constexpr std::array<std::string_view, 16> OpenRows{
    "................",
    "................",
    "........kkkkk...",
    ".......kwwwwwk..",
    ".kkkk..kwbbbwk..",
    "kooook.kwwwwwk..",
    "koooookkwbbwwk..",
    "kooooookwwwwwk..",
    "kooookkkkkkkkkkk",
    "koookyyyyyyyyyyk",
    "kookyyyyyyyyyyk.",
    "kokyyyyyyyyyyk..",
    "kkyyyyyyyyyyk...",
    "kkkkkkkkkkkk....",
    "................",
    "................",
};

// A disk with its label and shutter.
constexpr std::array<std::string_view, 16> SaveRows{
    "................",
    ".kkkkkkkkkkkkk..",
    ".kbbwwwwwwwwbbk.",
    ".kbbwwwwwwwwbbk.",
    ".kbbwggggggwbbk.",
    ".kbbwwwwwwwwbbk.",
    ".kbbwggggggwbbk.",
    ".kbbwwwwwwwwbbk.",
    ".kbbbbbbbbbbbbk.",
    ".kbbbbbbbbbbbbk.",
    ".kbbbwwwwwwbbbk.",
    ".kbbbwkkwwwbbbk.",
    ".kbbbwkkwwwbbbk.",
    ".kbbbwwwwwwbbbk.",
    ".kkkkkkkkkkkkkk.",
    "................",
};

// A printer with a sheet going in at the top and one coming out below.
constexpr std::array<std::string_view, 16> PrintRows{
    "................",
    "....kkkkkkkk....",
    "....kwwwwwwk....",
    "....kwggggwk....",
    "....kwwwwwwk....",
    "....kwggggwk....",
    "..kkkkkkkkkkkk..",
    ".kwwwwwwwwwwwwk.",
    ".kggggggggggLgk.",
    ".kggggggggggggk.",
    ".kgkkkkkkkkkkgk.",
    ".kggwwwwwwwwggk.",
    ".kkkwggggggwkkk.",
    "....wwwwwwww....",
    "....kkkkkkkk....",
    "................",
};
// clang-format on

// A 16 x 16 picture in the sixteen colours, from rows of colour letters.
QImage PixelPicture(const std::array<std::string_view, 16>& rows)
{
    QImage picture(16, 16, QImage::Format_RGB32);
    for (int y = 0; y < 16; ++y) {
        const std::string_view row = rows[static_cast<std::size_t>(y)];
        for (int x = 0; x < 16; ++x)
            picture.setPixel(x, y,
                             Colour(static_cast<std::size_t>(x) < row.size() ? row[static_cast<std::size_t>(x)] : '.'));
    }
    return picture;
}

// The same pictures for any other size, drawn in their 16 x 16 cells from
// shapes: every corner on a whole device pixel, so that straight edges stay
// sharp, slanted ones smooth, and outlines as fine as the size allows, never
// finer than a device pixel. At twice the density an outline is one device
// pixel where the 16 x 16 picture has a whole cell.
class Shapes {
public:
    Shapes(QPainter& painter, int side)
        : painter_(painter), unit_(side / 16.0), line_(std::max(1.0, std::round(unit_ / 2)))
    {
        painter_.setRenderHint(QPainter::Antialiasing);
        painter_.setPen(Qt::NoPen);
    }

    // A shape of one colour with a black outline inside its edge, and what
    // lies on it, kept within the outline.
    void Outlined(std::initializer_list<QPointF> corners, char colour, const std::function<void()>& onIt = {})
    {
        QPolygonF polygon;
        for (const QPointF& corner : corners)
            polygon << At(corner.x(), corner.y());
        QPainterPath outer;
        outer.addPolygon(polygon);
        outer.closeSubpath();
        QPainterPathStroker stroker;
        stroker.setWidth(2 * line_);
        stroker.setJoinStyle(Qt::MiterJoin);
        const QPainterPath inner = outer.subtracted(stroker.createStroke(outer)).simplified();
        painter_.fillPath(outer, QColor::fromRgb(Colour('k')));
        painter_.fillPath(inner, QColor::fromRgb(Colour(colour)));
        if (onIt) {
            painter_.save();
            painter_.setClipPath(inner);
            onIt();
            painter_.restore();
        }
    }

    // Whole cells of one colour.
    void Fill(double x, double y, double width, double height, char colour)
    {
        painter_.fillRect(QRectF(At(x, y), At(x + width, y + height)), QColor::fromRgb(Colour(colour)));
    }

    // A line of print or a slot: as thick as an outline, in the middle of its
    // row of cells.
    void Bar(double x, double y, double width, char colour)
    {
        const double top = std::round((y + 0.5) * unit_ - line_ / 2);
        painter_.fillRect(QRectF(QPointF(At(x, 0).x(), top), QPointF(At(x + width, 0).x(), top + line_)),
                          QColor::fromRgb(Colour(colour)));
    }

    // An outline at the foot of a row of cells.
    void Foot(double x, double y, double width)
    {
        const double bottom = At(0, y + 1).y();
        painter_.fillRect(QRectF(QPointF(At(x, 0).x(), bottom - line_), QPointF(At(x + width, 0).x(), bottom)),
                          QColor::fromRgb(Colour('k')));
    }

private:
    QPointF At(double x, double y) const { return {std::round(x * unit_), std::round(y * unit_)}; }

    QPainter& painter_;
    double unit_; // device pixels a cell
    double line_; // an outline's thickness in device pixels
};

void DrawOpen(QPainter& painter, int side)
{
    Shapes shapes(painter, side);
    // The folder's back, the question sheet in it, and its front.
    shapes.Outlined({{0, 5}, {1, 4}, {5, 4}, {9, 8}, {9, 14}, {0, 14}}, 'o');
    shapes.Outlined({{8, 2}, {13, 2}, {14, 3}, {14, 9}, {7, 9}, {7, 3}}, 'w', [&shapes] {
        shapes.Bar(9, 4, 3, 'b');
        shapes.Bar(9, 6, 2, 'b');
    });
    shapes.Outlined({{5, 8}, {16, 8}, {16, 10}, {12, 14}, {0, 14}, {0, 13}}, 'y');
}

void DrawSave(QPainter& painter, int side)
{
    Shapes shapes(painter, side);
    shapes.Outlined({{1, 1}, {14, 1}, {15, 2}, {15, 15}, {1, 15}}, 'b', [&shapes] {
        // The label, and the shutter with its window.
        shapes.Fill(4, 1, 8, 7, 'w');
        shapes.Bar(5, 4, 6, 'g');
        shapes.Bar(5, 6, 6, 'g');
        shapes.Fill(5, 10, 6, 5, 'w');
        shapes.Fill(6, 11, 2, 2, 'k');
    });
}

void DrawPrint(QPainter& painter, int side)
{
    Shapes shapes(painter, side);
    // The sheet going in, the printer, and the sheet coming out.
    shapes.Outlined({{4, 1}, {12, 1}, {12, 7}, {4, 7}}, 'w', [&shapes] {
        shapes.Bar(6, 3, 4, 'g');
        shapes.Bar(6, 5, 4, 'g');
    });
    shapes.Outlined({{2, 6}, {14, 6}, {15, 7}, {15, 13}, {1, 13}, {1, 7}}, 'g', [&shapes] {
        shapes.Fill(1, 7, 14, 1, 'w');
        shapes.Fill(12, 8, 1, 1, 'L');
        shapes.Bar(3, 10, 10, 'k');
    });
    shapes.Fill(4, 11, 8, 4, 'w');
    shapes.Bar(5, 12, 6, 'g');
    shapes.Foot(4, 14, 8);
}

} // namespace

void AddToolbarPictures(ImageList& list)
{
    list.Add(FromUtf8(pictures::Open), PixelPicture(OpenRows), &DrawOpen);
    list.Add(FromUtf8(pictures::Save), PixelPicture(SaveRows), &DrawSave);
    list.Add(FromUtf8(pictures::Print), PixelPicture(PrintRows), &DrawPrint);
}

} // namespace ordavia::ui
