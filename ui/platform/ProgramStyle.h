#pragma once

class QStyle;

namespace ordavia::ui {

// The buttons of message boxes, input boxes and file dialogs carry their
// text only, as the desktop's own boxes do, whatever the style would put on
// them. `base` (taken over) is the style to start from; none means the
// application's. Before the first dialog is made.
void UsePlainDialogButtons(QStyle* base = nullptr);

} // namespace ordavia::ui
