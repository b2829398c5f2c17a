#pragma once

// The moment a Windows child's window is first painted, on the system's
// performance counter, which every process of the machine (of one wine
// session) reads alike: the child prints it and quits, and the parent holds
// it against the counter's value before it started the child.

#include <QApplication>
#include <QEvent>
#include <QWidget>

#include <cstdio>

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

namespace ordavia::bench {

inline long long Counter()
{
    LARGE_INTEGER now{};
    ::QueryPerformanceCounter(&now);
    return now.QuadPart;
}

// Once the first paint of `widget` is done, prints the counter and quits.
class FirstPaint : public QObject {
public:
    explicit FirstPaint(QWidget& widget) { widget.installEventFilter(this); }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && !seen_) {
            seen_ = true;
            QMetaObject::invokeMethod(
                qApp,
                [] {
                    std::printf("%lld\n", Counter());
                    std::fflush(stdout);
                    QCoreApplication::quit();
                },
                Qt::QueuedConnection);
        }
        return false;
    }

private:
    bool seen_ = false;
};

} // namespace ordavia::bench
