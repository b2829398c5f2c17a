#pragma once

#include <QApplication>
#include <QTest>
#include <QWidget>

namespace ordavia::uitest {

// Waits until the window system has made the window the active one, so
// keys and focus reach it as they would from the keyboard. Where a program
// cannot ask for activation (Wayland), qWaitForWindowActive waits only for
// the window to show, and the compositor's word comes a moment later.
inline bool WaitActive(QWidget& window)
{
    return QTest::qWaitFor([&window] { return QApplication::activeWindow() == &window; });
}

} // namespace ordavia::uitest
