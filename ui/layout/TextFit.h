#pragma once

#include <QFont>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QStringList>

class QPainter;
class QPaintDevice;

namespace ordavia::ui {

// A text is shown at its font's size when it fits its box; otherwise the
// size steps down to a floor that is still easy to read, and only a text
// that does not fit even there is cut, its last line ending in "…" so that
// the player sees that something is missing.
inline constexpr double FloorPoints = 7.0;
inline constexpr double StepPoints = 0.5;

struct TextBox {
    QRectF rect;
    Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignTop;
    // Lines break between words, and inside a word longer than the box (a
    // long number or a web address); else the text keeps to one line.
    bool wrap = true;
};

struct FittedText {
    double pointSize = 0;
    QStringList lines; // as drawn, the last one ending in "…" when cut
    QSizeF size;       // of the block of lines
    bool shrunk = false;
    bool cut = false;
};

// The text laid out at the font's own size, as DrawFitted draws it, so that
// what is measured here is what is drawn: lines break as QPainter::drawText
// breaks them, and each takes the room of the faces that draw it, a face's
// typographic box where its own line holds more room than its glyphs use.
// `device` gives the DPI; none means the screen's.
FittedText LayOut(const QString& text, const QFont& font, const TextBox& box, const QPaintDevice* device = nullptr);

// The largest size from the font's own down to FloorPoints, in steps of
// StepPoints, at which the whole text fits the box, in width and in height,
// one line as well as many; else the text at the floor, cut. The font must
// be sized in points.
FittedText FitText(const QString& text, const QFont& font, const TextBox& box, const QPaintDevice* device = nullptr);

// How far below the box's top DrawFitted puts the first line's baseline. A
// text kept to one line keeps the baseline of its font's own size when it
// is made smaller, so that it stands on one line with its neighbours (a
// score shrunk to fit beside its "点"), as far as the box holds it there.
qreal FirstBaseline(const FittedText& fitted, const QFont& font, const TextBox& box,
                    const QPaintDevice* device = nullptr);

// Draws a fitted text in the painter's pen. A bold that the face does not
// have is drawn as glyph outlines on a scaled screen: the toolkit's cached
// glyphs get the synthetic bold at the unscaled size only, so it would all
// but vanish at twice the pixel density.
void DrawFitted(QPainter& painter, const FittedText& fitted, const QFont& font, const TextBox& box);

// Where DrawFitted draws the character at `column` of line `line` of a
// fitted text, in the box's coordinates: as wide as its advance, as tall as
// its line's room; at the end of a line, none wide. Empty for a line the
// text does not have.
QRectF CharacterBox(const FittedText& fitted, const QFont& font, const TextBox& box, qsizetype line, qsizetype column,
                    const QPaintDevice* device = nullptr);

// The font asks for bold, and the face chosen has none of its own.
bool IsSyntheticBold(const QFont& font);

} // namespace ordavia::ui
