#pragma once

#include <string_view>

class QApplication;
class QWidget;

namespace ordavia::ui {

// How every window of the program looks, set once before the first one is
// made: Japanese throughout and the program's style. False when the
// toolkit's Japanese texts could not be found.
bool SetUpProgramLook(QApplication& application);
// What a program says on standard error when that is false.
void WarnOfMissingTranslations(std::string_view program);

// Shows the program's first window with the program icon, which every later
// window and box then takes from the application. Given to the window before
// it shows and to the application only after, the icon is converted and sent
// to an X11 server once instead of twice.
void ShowFirstWindow(QWidget& window);

} // namespace ordavia::ui
