#pragma once

#include <QRgb>

#include <string_view>

namespace ordavia::ui {

class ImageList;

// The keys of the toolbar's pictures.
namespace pictures {
inline constexpr std::string_view Open = "Open";
inline constexpr std::string_view Save = "Save";
inline constexpr std::string_view Print = "Print";
} // namespace pictures

// The colour that the pictures are drawn on and that is left out.
inline constexpr QRgb ToolbarMask = qRgb(0xC0, 0xC0, 0xC0);

// Our three toolbar pictures, under their keys.
void AddToolbarPictures(ImageList& list);

} // namespace ordavia::ui
