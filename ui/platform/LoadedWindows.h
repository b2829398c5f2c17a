#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QWidget>

namespace ordavia::ui {

// The program's loaded windows in load order, the main window first. A
// window leaves the list when it is unloaded or destroyed.
class LoadedWindows : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    // Adds the window at the end; a window already loaded keeps its place.
    void Load(QWidget* window);

    // Closes the window, running its close handler; it leaves the list if the
    // handler let it close.
    bool Unload(QWidget* window);

    bool IsLoaded(const QWidget* window) const;
    int Count() const { return static_cast<int>(windows_.size()); }
    QWidget* At(int position) const { return windows_.at(position); }

private:
    void Forget(const QObject* window);

    QList<QWidget*> windows_;
};

} // namespace ordavia::ui
