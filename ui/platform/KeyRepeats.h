#pragma once

#include <QHash>
#include <QObject>

class QEvent;
class QKeyEvent;

namespace ordavia::ui {

// Tells the repeats of a held key from the player's presses by what the
// display server sends, not by the toolkit's flag alone. An X server repeats
// a held key as a release and a press with the same time, and the toolkit's
// X11 plugin flags the pair only when the press is already queued behind the
// release, which on a busy machine it seldom is; a server that repeats by
// presses alone sends them while the key is still down.
//
// Which keys are down is the program's, whichever window has them, so there
// is one for the program; it watches every key event from its making, and
// whoever keeps an event from the others asks it first. A key counts as down
// only while the keyboard stays with one window, as releases are lost where
// it moves. One event is seen
// more than once, as it passes its window and then its widgets, and a press
// first as its shortcut override: a press seen again is judged as it was the
// first time.
class KeyRepeats : public QObject {
public:
    // Made on first use.
    static KeyRepeats& OfProgram();

    // A key press, its shortcut override or a key release.
    static bool IsKeyEvent(const QEvent& event);
    // A key press or its shortcut override.
    static bool IsPress(const QEvent& event);

    // For a press: whether it repeats a key held down. A release is noted, and
    // is no repeat.
    bool IsRepeat(const QKeyEvent& event);

protected:
    bool eventFilter(QObject*, QEvent* event) override;

private:
    explicit KeyRepeats(QObject* application);

    struct KeyState {
        bool down = false;
        unsigned long pressedAt = 0;
        bool pressRepeats = false;
        bool released = false;
        unsigned long releasedAt = 0;
    };
    // The key by its scan code where the event has one, else by its code:
    // a modifier pressed while the key is held changes the code.
    static qint64 KeyOf(const QKeyEvent& event);

    QHash<qint64, KeyState> keys_;
};

} // namespace ordavia::ui
