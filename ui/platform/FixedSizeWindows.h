#pragma once

namespace ordavia::ui {

// Keeps every window of fixed size from being maximized or made fullscreen,
// whatever asks: the maximise button of a title bar that the toolkit draws
// itself (Wayland), which it shows on every window, the window's own code,
// or the compositor itself, by its own keys (weston's Super+Shift+M and F).
// Under Wayland a window that keeps its size while the compositor has it
// maximized breaks the protocol, and the compositor ends the program; one
// the compositor enlarges by itself takes the size it is given for a moment
// and asks at once to be given its own back. Watches the program's windows
// from the first call on; after the application object.
void KeepFixedSizeWindowsUnmaximized();

} // namespace ordavia::ui
