/*
 * Raises and activates a window on the xcb platform alone, testing for null before it asks the
 * window anything.
 */
#include "KeyboardReturn.h"

#include <QGuiApplication>
#include <QWidget>

namespace ordavia::ui {

void GiveKeyboardBack(QWidget* window)
{
    if (QGuiApplication::platformName() != QLatin1String("xcb") || window == nullptr || !window->isVisible() ||
        window->isMinimized())
        return;
    window->raise();
    window->activateWindow();
}

} // namespace ordavia::ui
