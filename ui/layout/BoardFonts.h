#pragma once

#include <QFont>
#include <QStringList>

namespace ordavia::ui {

// The board's typeface, first choice first; the IPA families stand in where
// the Windows one is missing, and on Windows the system's own Japanese faces
// where those are missing too. All are Japanese, so no kanji takes a Chinese
// form.
QStringList BoardFamilies();

// The same from the first family this machine has: one it lacks in front
// would cost a fallback search for every style and script before the next
// were tried, to end on the same face. After the application object.
const QStringList& InstalledBoardFamilies();

// The typeface at a size in points.
QFont BoardFont(double pointSize, bool bold = false, bool italic = false);

// The window's default font, for everything that names no font of its own.
QFont DefaultFont();

// Japanese as the language by which the font system picks a face for a
// character that the board's faces lack, so that kanji never fall back to
// Chinese forms. Before the application object is made: it is read once.
void PreferJapaneseFallbackFonts();

} // namespace ordavia::ui
