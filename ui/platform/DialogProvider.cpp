#include "DialogProvider.h"

#include <QCoreApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QSet>

namespace ordavia::ui {

namespace {

// While a modal dialog runs, a key held down since before it opened does not
// reach it, neither its repeats nor its release: the press that opened the
// dialog must not type into it or press its buttons. Keys pressed in the
// dialog itself repeat as usual.
class HeldKeyGuard : public QObject {
public:
    HeldKeyGuard() { QCoreApplication::instance()->installEventFilter(this); }
    ~HeldKeyGuard() override { QCoreApplication::instance()->removeEventFilter(this); }
    HeldKeyGuard(const HeldKeyGuard&) = delete;
    HeldKeyGuard& operator=(const HeldKeyGuard&) = delete;

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        const bool press = event->type() == QEvent::KeyPress;
        if ((!press && event->type() != QEvent::KeyRelease) || !watched->isWidgetType())
            return false; // a key event passes its window first, then a widget
        const auto* key = static_cast<QKeyEvent*>(event);
        if (press && !key->isAutoRepeat()) {
            pressedHere_.insert(key->key());
            return false;
        }
        return !pressedHere_.contains(key->key());
    }

private:
    QSet<int> pressedHere_;
};

} // namespace

int ModalDialogProvider::Run(QDialog& dialog)
{
    const HeldKeyGuard guard;
    return dialog.exec();
}

} // namespace ordavia::ui
