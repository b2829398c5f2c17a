#pragma once

#include <functional>

class QWidget;

namespace ordavia::ui {

// Runs `work` once the window shows: at once where it shows already, or
// where it is not to be shown at all, else after it is first exposed. A
// box centred on the window needs it placed, which an X11 window manager
// does only as it maps it: before that the box would show in a corner of
// the screen.
void RunOnceShown(QWidget& window, std::function<void()> work);

} // namespace ordavia::ui
