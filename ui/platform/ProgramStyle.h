#pragma once

class QStyle;

namespace ordavia::ui {

// The style every window of the program is drawn in: `base` (taken over),
// or the application's when none is given, with two changes. The buttons of
// message boxes, input boxes and file dialogs carry their text only, as the
// desktop's own boxes do, whatever the style would put on them. And the
// pictures that widgets take from the style when they are made, and may
// never show, are read only once something draws them. Before the first
// window is made.
void UseProgramStyle(QStyle* base = nullptr);

} // namespace ordavia::ui
