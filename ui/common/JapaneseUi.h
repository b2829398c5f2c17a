#pragma once

class QApplication;

namespace ordavia::ui {

// Japanese throughout, whatever the system's language: the toolkit's own
// buttons and dialogs, number and date forms, and the board's typeface.
// False when the toolkit's Japanese texts could not be found.
bool UseJapanese(QApplication& application);

} // namespace ordavia::ui
