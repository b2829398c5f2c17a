#pragma once

#include <QIcon>

namespace ordavia::ui {

// The program's icon, the same for every window, at every size it is drawn.
QIcon ProgramIcon();

} // namespace ordavia::ui
