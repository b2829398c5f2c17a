#pragma once

#include <QRect>

#include <cmath>

namespace ordavia::ui {

// Board places are kept in twips, as the board was drawn: 1440 to an inch.
inline constexpr double TwipsPerInch = 1440.0;

// A twip length in device-independent pixels at the given logical DPI.
inline int TwipsToPixels(int twips, double dpi)
{
    return static_cast<int>(std::lround(twips * dpi / TwipsPerInch));
}

inline double PixelsToTwips(int pixels, double dpi)
{
    return std::round(pixels * TwipsPerInch / dpi);
}

// Left, top, width and height in twips.
struct TwipRect {
    int left;
    int top;
    int width;
    int height;

    // Edges are rounded rather than sizes, so neighbours that touch in twips
    // still touch in pixels.
    QRect ToPixels(double dpiX, double dpiY) const
    {
        const int x = TwipsToPixels(left, dpiX);
        const int y = TwipsToPixels(top, dpiY);
        return QRect(x, y, TwipsToPixels(left + width, dpiX) - x, TwipsToPixels(top + height, dpiY) - y);
    }
};

} // namespace ordavia::ui
