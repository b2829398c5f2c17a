#pragma once

class QWidget;

namespace ordavia::ui {

// Asks the window manager to leave a shown window out of the task bar. Only
// X11 offers a way; elsewhere, and where the window manager ignores the
// request, the window stays in the task bar.
void KeepOutOfTaskbar(QWidget& window);

} // namespace ordavia::ui
