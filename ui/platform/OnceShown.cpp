/*
 * Runs the work at once or hands it to a OnceExposed, which filters the window's events until it
 * is exposed, then queues the work.
 */
#include "OnceShown.h"

#include <QEvent>
#include <QWidget>
#include <QWindow>

#include <utility>

namespace ordavia::ui {

namespace {

// Runs its work once, after the window is first exposed.
class OnceExposed : public QObject {
public:
    // As the window's child it goes with the window, and work not yet run is dropped.
    OnceExposed(QWindow& window, std::function<void()> work) : QObject(&window), work_(std::move(work))
    {
        window.installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // An expose event also comes when a window stops being exposed.
        if (event->type() != QEvent::Expose || !static_cast<QWindow*>(watched)->isExposed() || !work_)
            return false;
        watched->removeEventFilter(this);
        // Once the window has handled its expose.
        QMetaObject::invokeMethod(
            this,
            [this] {
                // The work may destroy the window and this object with it, so it runs from a
                // local, last.
                const std::function<void()> work = std::move(work_);
                deleteLater();
                work();
            },
            Qt::QueuedConnection);
        return false;
    }

private:
    std::function<void()> work_;
};

} // namespace

void RunOnceShown(QWidget& window, std::function<void()> work)
{
    QWindow* shown = window.windowHandle();
    if (shown == nullptr || !window.isVisible() || shown->isExposed()) {
        work();
        return;
    }
    new OnceExposed(*shown, std::move(work));
}

} // namespace ordavia::ui
