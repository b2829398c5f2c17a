#include "KeyRepeats.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QWindow>

namespace ordavia::ui {

KeyRepeats& KeyRepeats::OfProgram()
{
    static QPointer<KeyRepeats> program;
    if (program == nullptr)
        program = new KeyRepeats(QCoreApplication::instance());
    return *program;
}

KeyRepeats::KeyRepeats(QObject* application) : QObject(application)
{
    application->installEventFilter(this);
    // A release is lost where the keyboard moves: the toolkit drops the keys
    // a window gets while a box blocks it, and another program's window gets
    // its own. Every key counts as up once another window has the keyboard.
    connect(qGuiApp, &QGuiApplication::focusWindowChanged, this, [this] { keys_.clear(); });
}

bool KeyRepeats::IsKeyEvent(const QEvent& event)
{
    return IsPress(event) || event.type() == QEvent::KeyRelease;
}

bool KeyRepeats::IsPress(const QEvent& event)
{
    return event.type() == QEvent::KeyPress || event.type() == QEvent::ShortcutOverride;
}

qint64 KeyRepeats::KeyOf(const QKeyEvent& event)
{
    if (event.nativeScanCode() != 0)
        return (qint64{1} << 32) | event.nativeScanCode();
    return event.key();
}

bool KeyRepeats::IsRepeat(const QKeyEvent& event)
{
    KeyState& key = keys_[KeyOf(event)];
    const unsigned long time = event.timestamp();
    if (!IsPress(event)) {
        key.down = false;
        key.released = true;
        key.releasedAt = time;
        return false;
    }
    if (!event.isAutoRepeat() && key.down && key.pressedAt == time)
        return key.pressRepeats; // the same press, at its next stop
    // A time of 0 is none at all: events made by hand carry no time.
    const bool releasedJustNow = key.released && time != 0 && key.releasedAt == time;
    const bool repeats = event.isAutoRepeat() || key.down || releasedJustNow;
    key.down = true;
    key.pressedAt = time;
    key.pressRepeats = repeats;
    return repeats;
}

bool KeyRepeats::eventFilter(QObject*, QEvent* event)
{
    if (IsKeyEvent(*event))
        IsRepeat(*static_cast<QKeyEvent*>(event));
    return false;
}

} // namespace ordavia::ui
