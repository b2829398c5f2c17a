#pragma once

#include <QPointer>
#include <QString>

class QWidget;

namespace ordavia::ui {

// Tells a screen reader a text the moment a window shows it. The toolkit's
// own notice of a changed text reaches a reader without the text (a changed
// name arrives as a reference to its object) or is dropped for a label's
// role, so each text goes to a new object of the window, out of sight, that
// takes the reader's focus: the reader speaks it whole and, asked where it
// is, speaks it again. The keyboard focus stays where it was. The object
// is made whether a reader listens or not, so that a window shows the same
// to both; only the latest is kept.
class Announcer {
public:
    explicit Announcer(QWidget& window);

    void Announce(const QString& text);

private:
    QWidget& window_;
    QPointer<QWidget> last_; // what the reader's focus is on
};

} // namespace ordavia::ui
