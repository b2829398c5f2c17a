#pragma once

#include <string_view>

namespace ordavia::ui {

// The application title: the caption of a box given none, and the name under
// which settings are kept.
inline constexpr std::string_view ApplicationTitle = "ordavia";

} // namespace ordavia::ui
