#include "FixedSizeWindows.h"

#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QPointer>
#include <QWidget>
#include <QWindow>

#ifdef ORDAVIA_HAVE_WAYLAND
#include <qpa/qplatformnativeinterface.h>

#include "xdg-shell-client-protocol.h"
#endif

namespace ordavia::ui {

namespace {

bool IsFixedSize(const QWindow& window)
{
    return window.minimumSize() == window.maximumSize();
}

// The request to maximize has gone to the compositor unanswered: it is
// taken back before the compositor reads it, in the same batch of
// requests, so that no maximized state is ever configured. The toolkit
// offers no way: it takes back only a state the compositor has confirmed.
void TakeBackMaximizing(QWindow& window)
{
#ifdef ORDAVIA_HAVE_WAYLAND
    if (QGuiApplication::platformName().startsWith(QLatin1String("wayland"))) {
        QPlatformNativeInterface* native = QGuiApplication::platformNativeInterface();
        auto* toplevel = native != nullptr ? static_cast<xdg_toplevel*>(native->nativeResourceForWindow(
                                                 QByteArrayLiteral("xdg_toplevel"), &window))
                                           : nullptr;
        if (toplevel != nullptr)
            xdg_toplevel_unset_maximized(toplevel);
    }
#else
    (void)window;
#endif
}

class FixedSizeWindows : public QObject {
public:
    explicit FixedSizeWindows(QObject* application) : QObject(application) { application->installEventFilter(this); }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show && watched->isWidgetType()) {
            auto* widget = static_cast<QWidget*>(watched);
            QWindow* window = widget->isWindow() ? widget->windowHandle() : nullptr;
            if (window != nullptr && !watched_.contains(window)) {
                watched_.insert(window);
                connect(window, &QObject::destroyed, this, [this, window] { watched_.remove(window); });
                connect(window, &QWindow::windowStateChanged, this,
                        [window](Qt::WindowState state) { Unmaximize(*window, state); });
            }
        }
        return false;
    }

private:
    static void Unmaximize(QWindow& window, Qt::WindowState state)
    {
        if (state != Qt::WindowMaximized || !IsFixedSize(window))
            return;
        TakeBackMaximizing(window);
        window.setWindowStates(window.windowStates() & ~Qt::WindowMaximized);
    }

    QSet<QWindow*> watched_;
};

} // namespace

void KeepFixedSizeWindowsUnmaximized()
{
    static QPointer<FixedSizeWindows> program;
    if (program == nullptr)
        program = new FixedSizeWindows(QCoreApplication::instance());
}

} // namespace ordavia::ui
