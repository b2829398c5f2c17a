#pragma once

#include <string_view>

namespace ordavia::ui {

// What the title screen and the About dialog both say about the program.
namespace ProgramTexts {
inline constexpr std::string_view Name = "オルダヴィア"; // also the main window's caption
inline constexpr std::string_view Version = "Version 1.1";
inline constexpr std::string_view Credits = "制作：ordavia 開発チーム";
} // namespace ProgramTexts

} // namespace ordavia::ui
