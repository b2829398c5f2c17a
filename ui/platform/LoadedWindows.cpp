/*
 * Keeps a list of windows without owning them; each is dropped after a close that succeeds or when
 * it is destroyed.
 */
#include "LoadedWindows.h"

#include <algorithm>

namespace ordavia::ui {

void LoadedWindows::Load(QWidget* window)
{
    if (window == nullptr || IsLoaded(window))
        return;
    windows_.append(window);
    connect(window, &QObject::destroyed, this, [this](QObject* gone) { Forget(gone); });
}

bool LoadedWindows::Unload(QWidget* window)
{
    // A null or unlisted window counts as unloaded, and is not closed.
    if (!IsLoaded(window))
        return true;
    // A window that deletes itself on close is forgotten through destroyed.
    QPointer<QWidget> guard(window);
    const bool closed = window->close();
    if (closed && guard) {
        // Without this, loading the window again would connect `destroyed` a second time.
        disconnect(window, nullptr, this, nullptr);
        Forget(window);
    }
    return closed;
}

bool LoadedWindows::IsLoaded(const QWidget* window) const
{
    return std::find(windows_.cbegin(), windows_.cend(), window) != windows_.cend();
}

void LoadedWindows::Forget(const QObject* window)
{
    windows_.removeIf([window](const QWidget* loaded) { return loaded == window; });
}

} // namespace ordavia::ui
