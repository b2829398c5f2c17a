#pragma once

class QWidget;

namespace ordavia::ui {

// An X11 window manager may give the keyboard back to no window when one of
// the program's windows goes: one that gives it only to windows in the task
// bar leaves the main window, which keeps out of it there, without keys
// until it is clicked. The window is raised and activated, so that the
// player goes on by the keyboard; elsewhere the window system gives it back
// itself. Nothing is done for a window that is hidden, minimized or none.
void GiveKeyboardBack(QWidget* window);

} // namespace ordavia::ui
