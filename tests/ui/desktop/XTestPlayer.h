#pragma once

// A person at the keyboard of the X server that the test runs on: keys go
// in through XTEST (xdotool), so they come back from the server as a
// person's do, with the server's own repeats of a held key and to the
// window the window manager gave the keyboard. The player plays from a
// thread of its own, so that the program's thread runs its modal dialogs as
// it does for a person; what the player waits to see is looked at on the
// program's thread. It waits for what it sees, never for a set time, so a
// slow machine only takes longer.

#include <QApplication>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QKeyEvent>
#include <QPoint>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <atomic>
#include <chrono>
#include <functional>
#include <thread>

namespace ordavia::uitest {

// The box on show, when it has the keyboard.
template <typename Box>
Box* ActiveBox()
{
    auto* box = qobject_cast<Box*>(QApplication::activeModalWidget());
    return box != nullptr && QApplication::activeWindow() == box ? box : nullptr;
}

class XTestPlayer : public QObject {
public:
    using Script = std::function<void(XTestPlayer&)>;

    // Plays the script to its end or its first failure, handling the
    // program's events meanwhile; what failed, or nothing.
    static QString Play(const Script& script, std::chrono::seconds timeout = std::chrono::seconds(600))
    {
        XTestPlayer player;
        std::atomic<bool> done = false;
        std::thread thread([&] {
            try {
                script(player);
            } catch (const Failed& failed) {
                player.failure_ = failed.why + QStringLiteral("; the steps before: ") +
                                  player.steps_.mid(qMax(0, player.steps_.size() - 8)).join(QStringLiteral(", "));
            }
            done = true;
        });
        // An event loop rather than QTest::qWaitFor, which sleeps between
        // its rounds: a screen reader that asks the program about each of
        // its objects waits for the program's answer to every question.
        QEventLoop loop;
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
            if (done)
                loop.quit();
        });
        poll.start(20);
        QTimer::singleShot(timeout, &loop, &QEventLoop::quit);
        loop.exec();
        const bool finished = done.load();
        if (!finished) {
            // Stopped at its next step; its thread is joined only once it has
            // ended, as it may be waiting on the program's thread.
            player.stopped_ = true;
            while (!done)
                QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        }
        thread.join();
        if (!finished && player.failure_.isEmpty())
            return QStringLiteral("the player did not finish within %1 s").arg(timeout.count());
        return player.failure_;
    }

    // Presses and releases each key in turn, as xdotool names them ("1",
    // "Return", "alt+a").
    void Keys(const QStringList& keys)
    {
        Run(QStringList{QStringLiteral("key"), QStringLiteral("--delay"), QStringLiteral("120")} + keys);
    }

    void Type(const QString& text)
    {
        Run({QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("60"), text});
    }

    // A click of the pointer's first button at a place of the screen.
    void Click(QPoint where)
    {
        Run({QStringLiteral("mousemove"), QString::number(where.x()), QString::number(where.y()),
             QStringLiteral("click"), QStringLiteral("1")});
    }

    // Holds a key down for a while: the X server repeats it meanwhile.
    void Hold(const QString& key, std::chrono::milliseconds held)
    {
        Run({QStringLiteral("keydown"), key, QStringLiteral("sleep"), QString::number(held.count() / 1000.0),
             QStringLiteral("keyup"), key});
    }

    // Waits until the window has the keyboard, as the X server and the
    // toolkit both tell: the next key goes to it.
    void AwaitKeyboard(QWidget& window, const QString& what)
    {
        const auto id = OnProgramThread<quint64>([&window] { return quint64{window.winId()}; });
        Await(what, [&window] { return QApplication::activeWindow() == &window; });
        QElapsedTimer clock;
        clock.start();
        while (Run({QStringLiteral("getwindowfocus"), QStringLiteral("-f")}).toULongLong() != id) {
            if (stopped_ || clock.elapsed() > 60000)
                throw Failed{QStringLiteral("waited in vain for the X server's focus on %1").arg(what)};
            QThread::msleep(50);
        }
    }

    // Waits until the condition holds, looked at on the program's thread.
    void Await(const QString& what, const std::function<bool()>& condition,
               std::chrono::seconds timeout = std::chrono::seconds(60))
    {
        QElapsedTimer clock;
        clock.start();
        while (!OnProgramThread(condition)) {
            if (stopped_ || clock.elapsed() > std::chrono::milliseconds(timeout).count())
                throw Failed{QStringLiteral("waited in vain for %1").arg(what)};
            QThread::msleep(50);
        }
        steps_.append(QStringLiteral("saw %1").arg(what));
    }

    // Sends a key that nothing in the program takes, and waits until it has
    // come through: every key sent before it has been handled by then.
    void Settle()
    {
        const int before = passed_;
        Keys({QStringLiteral("F12")});
        Await(QStringLiteral("the keys sent to come through"), [this, before] { return passed_ > before; });
    }

    // Fails the script with a reason.
    [[noreturn]] void Fail(const QString& why) { throw Failed{why}; }

    // Looks at something on the program's thread.
    template <typename Result>
    static Result OnProgramThread(const std::function<Result()>& look)
    {
        Result result{};
        QMetaObject::invokeMethod(
            QCoreApplication::instance(), [&] { result = look(); }, Qt::BlockingQueuedConnection);
        return result;
    }
    static bool OnProgramThread(const std::function<bool()>& look) { return OnProgramThread<bool>(look); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // Each key event from the X server comes to its window once, before
        // its widgets.
        if (event->type() == QEvent::KeyRelease && watched->isWindowType() &&
            static_cast<QKeyEvent*>(event)->key() == Qt::Key_F12)
            ++passed_;
        return false;
    }

private:
    struct Failed {
        QString why;
    };

    XTestPlayer() { QCoreApplication::instance()->installEventFilter(this); }

    // What xdotool printed.
    QByteArray Run(const QStringList& arguments)
    {
        if (stopped_)
            throw Failed{QStringLiteral("stopped")};
        steps_.append(arguments.join(QLatin1Char(' ')));
        QProcess xdotool;
        xdotool.start(QStringLiteral("xdotool"), arguments);
        if (!xdotool.waitForFinished(120000) || xdotool.exitStatus() != QProcess::NormalExit || xdotool.exitCode() != 0)
            throw Failed{
                QStringLiteral("xdotool %1 failed: %2")
                    .arg(arguments.join(QLatin1Char(' ')), QString::fromLocal8Bit(xdotool.readAllStandardError()))};
        return xdotool.readAllStandardOutput().trimmed();
    }

    std::atomic<bool> stopped_ = false;
    std::atomic<int> passed_ = 0;
    QString failure_;
    QStringList steps_; // on the player's thread
};

} // namespace ordavia::uitest
