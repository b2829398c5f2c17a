#include "FixedSizeWindows.h"

#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QHash>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#ifdef ORDAVIA_HAVE_WAYLAND
#include <qpa/qplatformnativeinterface.h>
#include <qpa/qplatformwindow.h>

#include "xdg-shell-client-protocol.h"
#endif

namespace ordavia::ui {

namespace {

constexpr Qt::WindowStates Enlarged = Qt::WindowMaximized | Qt::WindowFullScreen;

#ifdef ORDAVIA_HAVE_WAYLAND
bool OnWayland()
{
    return QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
}

xdg_toplevel* Toplevel(QWindow& window)
{
    QPlatformNativeInterface* native = QGuiApplication::platformNativeInterface();
    return native != nullptr
               ? static_cast<xdg_toplevel*>(native->nativeResourceForWindow(QByteArrayLiteral("xdg_toplevel"), &window))
               : nullptr;
}
#endif

// A request to enlarge the window has gone to the compositor unanswered:
// it is taken back before the compositor reads it, in the same batch of
// requests, so that no enlarged state is ever configured. The toolkit
// offers no way: it takes back only a state the compositor has confirmed.
void TakeBackEnlarging(QWindow& window, Qt::WindowStates states)
{
#ifdef ORDAVIA_HAVE_WAYLAND
    xdg_toplevel* toplevel = OnWayland() ? Toplevel(window) : nullptr;
    if (toplevel == nullptr)
        return;
    if (states & Qt::WindowMaximized)
        xdg_toplevel_unset_maximized(toplevel);
    if (states & Qt::WindowFullScreen)
        xdg_toplevel_unset_fullscreen(toplevel);
#else
    (void)window;
    (void)states;
#endif
}

// Where the toolkit's Wayland window takes the compositor's configurations:
// each is applied in a call posted to it, which this sees first.
QObject* ConfiguredObject(QWindow& window)
{
#ifdef ORDAVIA_HAVE_WAYLAND
    if (OnWayland() && window.handle() != nullptr)
        return dynamic_cast<QObject*>(window.handle());
#else
    (void)window;
#endif
    return nullptr;
}

// The size the toolkit's window has now, which it sets as it applies a
// configuration, before the window hears of it.
QSize PlatformSize(QWindow& window)
{
#ifdef ORDAVIA_HAVE_WAYLAND
    if (window.handle() != nullptr)
        return window.handle()->geometry().size();
#endif
    return window.size();
}

// A compositor may maximize or fullscreen any window by its own keys
// (weston's Super+Shift+M and F), whatever sizes the window allows, and
// requires a maximized one to be exactly as large as it says: the toolkit
// acknowledges the state at once and would keep the window at its fixed
// size, and the compositor would end the program. The toolkit applies a
// configuration in a call posted to its Wayland window, or, when that comes
// while the window paints, as the window's paint ends. So before either, a
// fixed window's largest size is set free; a window the configuration left
// at its size is fixed again at once, and one the compositor enlarged is
// answered at the size it asked for, asked at once to take the state back,
// and fixed again once it has: the window keeps its size but for the
// moment between, and the connection lives.
class FixedSizeWindows : public QObject {
public:
    explicit FixedSizeWindows(QObject* application) : QObject(application) { application->installEventFilter(this); }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show && watched->isWidgetType()) {
            auto* widget = static_cast<QWidget*>(watched);
            if (QWindow* window = widget->isWindow() ? widget->windowHandle() : nullptr)
                Watch(*window);
        } else if (event->type() == QEvent::MetaCall) {
            if (const auto found = configured_.constFind(watched); found != configured_.constEnd() && *found)
                BeforeConfiguring(**found);
        } else if ((event->type() == QEvent::UpdateRequest || event->type() == QEvent::Expose) &&
                   !configured_.isEmpty()) {
            // A paint of the window, or of its widget.
            QWindow* window = nullptr;
            if (watched->isWindowType())
                window = static_cast<QWindow*>(watched);
            else if (watched->isWidgetType() && static_cast<QWidget*>(watched)->isWindow())
                window = static_cast<QWidget*>(watched)->windowHandle();
            if (window != nullptr && watched_.contains(window) && ConfiguredObject(*window) != nullptr)
                BeforeConfiguring(*window);
        }
        return false;
    }

private:
    void Watch(QWindow& window)
    {
        if (!watched_.contains(&window)) {
            watched_.insert(&window);
            connect(&window, &QObject::destroyed, this, [this, window = &window] {
                watched_.remove(window);
                freed_.remove(window);
            });
            connect(&window, &QWindow::windowStateChanged, this, [this, window = &window] { StateChanged(*window); });
        }
        // The toolkit makes it anew when the window shows again.
        if (QObject* configured = ConfiguredObject(window);
            configured != nullptr && !configured_.contains(configured)) {
            configured_.insert(configured, &window);
            connect(configured, &QObject::destroyed, this, [this, configured] { configured_.remove(configured); });
        }
    }

    bool IsFixedSize(const QWindow& window) const
    {
        return freed_.contains(&window) || window.minimumSize() == window.maximumSize();
    }

    void BeforeConfiguring(QWindow& window)
    {
        if (freed_.contains(&window) || window.minimumSize() != window.maximumSize())
            return;
        const QSize before = PlatformSize(window);
        // The largest size only: a configuration that enlarges the window is
        // all there is to answer, and each change is a commit of the window.
        freed_.insert(&window, window.maximumSize());
        window.setMaximumSize(QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX));
        // After the configuration, posted behind it: a window it left at its
        // size is fixed again at once.
        QMetaObject::invokeMethod(
            this,
            [this, window = QPointer<QWindow>(&window), before] {
                if (window != nullptr && PlatformSize(*window) == before)
                    FixAgain(*window);
            },
            Qt::QueuedConnection);
    }

    void FixAgain(QWindow& window)
    {
        const QSize size = freed_.take(&window);
        if (size.isValid())
            window.setMaximumSize(size);
    }

    // Read from the window, whose states may be maximized and fullscreen at
    // once; the signal gives only one.
    void StateChanged(QWindow& window)
    {
        if (!IsFixedSize(window))
            return;
        const Qt::WindowStates states = window.windowStates();
        if (!(states & Enlarged)) {
            FixAgain(window);
            return;
        }
        TakeBackEnlarging(window, states);
        if (freed_.contains(&window)) {
            // The compositor's own: its state stands until it takes it back.
            AskUntilTakenBack(window);
            return;
        }
        window.setWindowStates(states & ~Enlarged);
    }

    // A compositor answers a request to take a state back only once the
    // window has shown in that state: it is asked again until it has.
    void AskUntilTakenBack(QWindow& window)
    {
        QTimer::singleShot(100, &window, [this, window = &window] {
            const Qt::WindowStates states = window->windowStates();
            if (!freed_.contains(window) || !(states & Enlarged))
                return;
            TakeBackEnlarging(*window, states);
            AskUntilTakenBack(*window);
        });
    }

    QSet<QWindow*> watched_;
    QHash<QObject*, QPointer<QWindow>> configured_; // the toolkit's window, by its window
    QHash<const QWindow*, QSize> freed_;            // fixed windows set free to grow, and their size
};

} // namespace

void KeepFixedSizeWindowsUnmaximized()
{
    static QPointer<FixedSizeWindows> program;
    if (program == nullptr)
        program = new FixedSizeWindows(QCoreApplication::instance());
}

} // namespace ordavia::ui
