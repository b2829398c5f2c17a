#pragma once

class QApplication;

namespace ordavia::ui {

// Japanese throughout, whatever the system's language: the toolkit's own
// buttons and dialogs, number and date forms, and the board's typeface.
// False when the toolkit's Japanese texts could not be found.
bool UseJapanese(QApplication& application);

// Japanese as the language by which the font system picks a face for a
// character that the board's faces lack, so that kanji never fall back to
// Chinese forms. Before the application object is made: it is read once.
void PreferJapaneseFallbackFonts();

} // namespace ordavia::ui
