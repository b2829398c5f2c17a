#pragma once

// What a key held down looks like by the time it reaches the program, as
// rows of a data-driven test: the events of one key, each with the time the
// display server gave it and the toolkit's repeat flag.

#include <QApplication>
#include <QKeyEvent>
#include <QList>
#include <QTest>
#include <QWidget>

namespace ordavia::uitest {

struct KeyStroke {
    QEvent::Type type;
    ulong time; // ms
    bool flagged = false;
};

} // namespace ordavia::uitest

Q_DECLARE_METATYPE(ordavia::uitest::KeyStroke)

namespace ordavia::uitest {

// Columns "strokes" and "presses" (how many times the player pressed the
// key). An X server repeats a held key as a release and a press with one
// time; the toolkit's X11 plugin flags such a pair only when the press is
// already queued behind the release, which on a busy machine it seldom is.
// A server that repeats by presses alone sends them while the key is down;
// where the keyboard moves to another window after the first press (the box
// it opened), whether the key is still down is no longer known, and those
// rows are left out.
inline void AddHeldKeyRows(bool keyboardMoves = false)
{
    QTest::addColumn<QList<KeyStroke>>("strokes");
    QTest::addColumn<int>("presses");
    const QEvent::Type press = QEvent::KeyPress;
    const QEvent::Type release = QEvent::KeyRelease;
    QTest::newRow("held, every repeat flagged")
        << QList<KeyStroke>{{press, 1000},       {release, 1500, true}, {press, 1500, true}, {release, 1540, true},
                            {press, 1540, true}, {release, 1580, true}, {press, 1580, true}, {release, 1610}}
        << 1;
    QTest::newRow("held, no repeat flagged")
        << QList<KeyStroke>{{press, 1000}, {release, 1500}, {press, 1500}, {release, 1540},
                            {press, 1540}, {release, 1580}, {press, 1580}, {release, 1610}}
        << 1;
    QTest::newRow("held, the first repeat flagged")
        << QList<KeyStroke>{{press, 1000}, {release, 1500, true}, {press, 1500, true}, {release, 1540},
                            {press, 1540}, {release, 1580},       {press, 1580},       {release, 1610}}
        << 1;
    if (!keyboardMoves)
        QTest::newRow("held, repeated by presses alone")
            << QList<KeyStroke>{{press, 1000}, {press, 1500}, {press, 1540}, {press, 1580}, {release, 1610}} << 1;
    QTest::newRow("pressed twice") << QList<KeyStroke>{{press, 1000}, {release, 1080}, {press, 1300}, {release, 1380}}
                                   << 2;
}

// Sends the strokes of one key to a widget, as the toolkit hands them on.
inline void SendStrokes(QWidget& to, Qt::Key key, const QString& text, const QList<KeyStroke>& strokes)
{
    for (const KeyStroke& stroke : strokes) {
        QKeyEvent event(stroke.type, key, Qt::NoModifier, text, stroke.flagged);
        event.setTimestamp(stroke.time);
        QApplication::sendEvent(&to, &event);
    }
}

} // namespace ordavia::uitest
