#pragma once

#include "BoardInterface.h"
#include "TextFit.h"
#include "Twips.h"

#include <QFont>
#include <QRect>
#include <QSize>
#include <QString>

class QPaintDevice;

namespace ordavia::ui {

// The main window's client area, from which every board place is measured.
inline constexpr TwipRect ClientArea{0, 0, 4575, 3735};
// The dark green board behind the texts, and the strip under it.
inline constexpr TwipRect BoardPlace{360, 480, 3855, 2295};
inline constexpr TwipRect StripPlace{240, 2520, 4095, 255};

// How an element's text is laid out.
enum class TextLines {
    Many,        // wrapped; shrunk, then cut, when it does not fit
    One,         // one line that grows away from its aligned edge
    SizedToText, // one line, exactly as wide as its text
};

// Where an element sits and how its text looks.
struct ElementLook {
    TwipRect place;
    double points; // 0 for the window's default font
    bool bold;
    bool italic;
    Qt::Alignment alignment; // horizontal; texts start at the top
    TextLines lines;
};

ElementLook LookOf(BoardElement element);
QFont FontOf(BoardElement element);

// The dotted frame that a painted button of this size draws while it has the
// keyboard focus: the rectangle whose one-pixel outline is drawn.
QRect ButtonFocusFrame(QSize size);

// Where a painted button of this size lays out its caption: centred, on as
// many lines as it needs, inside its focus frame, so that the frame never
// crosses a glyph.
TextBox ButtonCaptionBox(QSize size);

// An element with a text on a screen of the given logical DPI: where its
// widget goes and where in the widget the text is laid out. One-line texts
// widen their element within the board as far as they need and keep to the
// element's own place when they fit it.
struct TextPlace {
    QRect geometry;
    TextBox box; // in the widget's own coordinates
};

TextPlace PlaceOf(BoardElement element, const QString& text, double dpiX, double dpiY,
                  const QPaintDevice* device = nullptr);

// The same, and at what size the text shows there.
struct PlacedText {
    QRect geometry;
    TextBox box;
    FittedText fitted;
};

PlacedText PlaceText(BoardElement element, const QString& text, double dpiX, double dpiY,
                     const QPaintDevice* device = nullptr);

} // namespace ordavia::ui
