#include "BoardLayout.h"

#include "BoardFonts.h"

#include <QFontMetricsF>
#include <QMargins>

#include <algorithm>
#include <cmath>

namespace ordavia::ui {

namespace {

bool IsButton(BoardElement element)
{
    return element == BoardElement::LeftButton || element == BoardElement::MiddleButton ||
           element == BoardElement::RightButton;
}

// The widest a one-line element can grow, and where it then starts, keeping
// the edge its text is aligned to (both edges alike when centred) and
// staying on the board.
struct Span {
    int left;
    int width;
};

Span Grow(const QRect& own, const QRect& bounds, Qt::Alignment alignment, int wanted)
{
    const int ownLeft = own.x();
    const int ownRight = own.x() + own.width();
    const int boundsLeft = bounds.x();
    const int boundsRight = bounds.x() + bounds.width();
    if (alignment & Qt::AlignRight) {
        const int width = std::clamp(wanted, 0, ownRight - boundsLeft);
        return {ownRight - width, width};
    }
    if (alignment & Qt::AlignHCenter) {
        const int doubleCentre = ownLeft + ownRight;
        const int width =
            std::clamp(wanted, 0, std::min(doubleCentre - 2 * boundsLeft, 2 * boundsRight - doubleCentre));
        return {(doubleCentre - width) / 2, width};
    }
    return {ownLeft, std::clamp(wanted, 0, boundsRight - ownLeft)};
}

} // namespace

ElementLook LookOf(BoardElement element)
{
    const Qt::Alignment left = Qt::AlignLeft;
    const Qt::Alignment centre = Qt::AlignHCenter;
    switch (element) {
    case BoardElement::LeftButton: return {{240, 2880, 1335, 495}, 0, false, false, Qt::AlignCenter, TextLines::Many};
    case BoardElement::MiddleButton:
        return {{1680, 2880, 1335, 495}, 0, false, false, Qt::AlignCenter, TextLines::Many};
    case BoardElement::RightButton: return {{3120, 2880, 1215, 495}, 0, false, false, Qt::AlignCenter, TextLines::Many};
    case BoardElement::Title: return {{600, 720, 3285, 360}, 18, true, true, left, TextLines::SizedToText};
    case BoardElement::Version: return {{1680, 1320, 1215, 255}, 9, true, false, centre, TextLines::One};
    case BoardElement::Credits: return {{600, 1920, 3255, 495}, 0, false, false, centre, TextLines::Many};
    case BoardElement::Question: return {{480, 600, 3615, 1815}, 9.75, false, false, left, TextLines::Many};
    case BoardElement::ResultHeading: return {{1560, 600, 1815, 495}, 20.25, true, false, left, TextLines::One};
    case BoardElement::Score: return {{1800, 1080, 615, 375}, 15.75, true, false, Qt::AlignRight, TextLines::One};
    case BoardElement::PointsMark: return {{2400, 1080, 495, 375}, 15.75, true, false, left, TextLines::One};
    case BoardElement::Level: return {{720, 1440, 3135, 255}, 12, true, false, centre, TextLines::One};
    case BoardElement::Comment: return {{480, 1800, 3615, 615}, 9.75, true, false, left, TextLines::Many};
    }
    return {};
}

QFont FontOf(BoardElement element)
{
    const ElementLook look = LookOf(element);
    return look.points > 0 ? BoardFont(look.points, look.bold, look.italic) : DefaultFont();
}

QRect ButtonFocusFrame(QSize size)
{
    // Where the focused button's bevel has its inner strip, inside the black
    // outline and the bevel's outer strip: two lines of the button's font
    // fill the face's height inside it, so that any nearer the caption it
    // would cross their glyphs at some pixel density.
    constexpr int Inset = 2;
    return QRect(Inset, Inset, size.width() - 2 * Inset - 1, size.height() - 2 * Inset - 1);
}

TextBox ButtonCaptionBox(QSize size)
{
    // All of the face inside the frame's outline (which covers the frame
    // rectangle's edges, the right and bottom ones at left + width and top
    // + height) above and below, where two lines of the button's font fit
    // without being made smaller; at the sides three pixels more, where a
    // glyph reaches the edge of its advance.
    const QRect frame = ButtonFocusFrame(size);
    constexpr int Aside = 3;
    const int left = frame.left() + 1 + Aside;
    const int right = frame.left() + frame.width() - Aside;
    const int top = frame.top() + 1;
    const int bottom = frame.top() + frame.height();
    return {QRectF(left, top, right - left, bottom - top), Qt::AlignCenter, true};
}

TextPlace PlaceOf(BoardElement element, const QString& text, double dpiX, double dpiY, const QPaintDevice* device)
{
    const ElementLook look = LookOf(element);
    const QRect own = look.place.ToPixels(dpiX, dpiY);
    TextPlace placed;
    placed.geometry = own;
    const QRectF whole(QPointF(0, 0), QSizeF(own.size()));

    if (IsButton(element)) {
        placed.box = ButtonCaptionBox(own.size());
    } else if (text.isEmpty() && look.lines != TextLines::SizedToText) {
        // Nothing to make room for: the element's own place, as laying out an
        // empty text would find it, without the font's engine.
        placed.box = {whole, look.alignment | Qt::AlignTop, look.lines == TextLines::Many};
    } else if (look.lines == TextLines::Many) {
        // Lines the element's own place leaves a pixel short of room take the
        // board below, down to the strip, before anything is made smaller.
        const QFont font = FontOf(element);
        const QRect strip = StripPlace.ToPixels(dpiX, dpiY);
        const FittedText natural = LayOut(text, font, {whole, look.alignment, true}, device);
        const int needed = static_cast<int>(std::ceil(natural.size.height()));
        if (needed > own.height())
            placed.geometry.setHeight(std::min(needed, strip.y() - own.y()));
        placed.box = {QRectF(QPointF(0, 0), QSizeF(placed.geometry.size())), look.alignment | Qt::AlignTop, true};
    } else {
        // One line, as wide as the text needs: at least the element's own width
        // unless sized to the text, at most what the board leaves it.
        const QFont font = FontOf(element);
        const FittedText natural = LayOut(text, font, {QRectF(0, 0, 1e6, 1e6), look.alignment, false}, device);
        // A slanted last glyph reaches past its advance.
        const qreal ink = QFontMetricsF(font, device).tightBoundingRect(text).right();
        int wanted = static_cast<int>(std::ceil(std::max(natural.size.width(), ink)));
        if (look.lines == TextLines::One)
            wanted = std::max(wanted, own.width());
        const Span span = Grow(own, BoardPlace.ToPixels(dpiX, dpiY), look.alignment, wanted);
        placed.geometry = QRect(span.left, own.y(), span.width, own.height());
        if (look.lines == TextLines::SizedToText)
            placed.geometry.setHeight(std::max(own.height(), static_cast<int>(std::ceil(natural.size.height()))));
        placed.box = {QRectF(QPointF(0, 0), QSizeF(placed.geometry.size())), look.alignment | Qt::AlignTop, false};
    }
    return placed;
}

PlacedText PlaceText(BoardElement element, const QString& text, double dpiX, double dpiY, const QPaintDevice* device)
{
    const TextPlace place = PlaceOf(element, text, dpiX, dpiY, device);
    return {place.geometry, place.box, FitText(text, FontOf(element), place.box, device)};
}

} // namespace ordavia::ui
