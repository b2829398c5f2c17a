#pragma once

#include <QScreen>
#include <QVariant>
#include <QWidget>
#include <QWindow>

namespace ordavia::ui {

// Runs `rescale` on the window now and again whenever the window moves to
// another screen or its screen's logical DPI changes, so that twip places
// follow the screen. Call it from showEvent: it connects once per native
// window, and again if the toolkit makes the native window anew.
template <typename Window>
void FollowScreenDpi(Window& window, void (Window::*rescale)())
{
    QWindow* handle = window.windowHandle();
    constexpr const char* Following = "ordaviaFollowsScreenDpi";
    if (handle == nullptr || handle->property(Following).toBool())
        return;
    handle->setProperty(Following, true);
    const auto follow = [&window, rescale](QScreen* screen) {
        if (screen == nullptr)
            return;
        QObject::connect(screen, &QScreen::logicalDotsPerInchChanged, &window, rescale, Qt::UniqueConnection);
        (window.*rescale)();
    };
    QObject::connect(handle, &QWindow::screenChanged, &window, follow);
    follow(handle->screen());
}

} // namespace ordavia::ui
