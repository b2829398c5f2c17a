#pragma once

#include <QString>

namespace ordavia::ui {

// Text from a question file, a quiz source, a file name, a folder or the
// player is shown as it stands, never as markup. A label left to decide for
// itself reads a text that looks like markup (Qt::mightBeRichText) as
// markup, and so does every tooltip and every message box of the toolkit's
// own; markup loads what it names ("<img src=…>": a named pipe blocks the
// program for good, /dev/zero fills its memory).

// From this call on, every label of the program shows its text as plain
// text: the tooltips, the message and input boxes, and the toolkit's own
// boxes in its file dialog included. A label is made plain when it is
// polished, before it first lays out its text. Each program's composition
// (GameProgram, EditorProgram) sets it up before it makes its first window,
// so that whatever starts a program has it.
void KeepLabelsPlain();

// Whether KeepLabelsPlain holds for this application.
bool LabelsKeptPlain();

// A text from outside as a part of a window title, where the toolkit takes
// "[*]" for the place of the modified mark: it shows as "[*]", and its
// control characters as their bytes (utf8::Printable).
QString TitlePart(const QString& text);

} // namespace ordavia::ui
