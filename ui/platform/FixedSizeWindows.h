#pragma once

namespace ordavia::ui {

// Keeps every window of fixed size from being maximized, whatever asks: the
// maximise button of a title bar that the toolkit draws itself (Wayland),
// which it shows on every window, or the window's own code. Under Wayland a
// window that keeps its size while the compositor has it maximized breaks
// the protocol, and the compositor ends the program. Watches the program's
// windows from the first call on; after the application object.
void KeepFixedSizeWindowsUnmaximized();

} // namespace ordavia::ui
