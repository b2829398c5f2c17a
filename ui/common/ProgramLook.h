#pragma once

class QApplication;

namespace ordavia::ui {

// How every window of the program looks, set once before the first one is
// made: the program icon, Japanese throughout, and the program's style. False when the toolkit's Japanese texts could not be found.
bool SetUpProgramLook(QApplication& application);

} // namespace ordavia::ui
