#include "ToolbarIcons.h"

#include "ImageList.h"
#include "QtText.h"

#include <QImage>
#include <QString>

#include <array>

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

} // namespace

void AddToolbarPictures(ImageList& list)
{
    list.Add(FromUtf8(pictures::Open), PixelPicture(OpenRows));
    list.Add(FromUtf8(pictures::Save), PixelPicture(SaveRows));
    list.Add(FromUtf8(pictures::Print), PixelPicture(PrintRows));
}

} // namespace ordavia::ui
