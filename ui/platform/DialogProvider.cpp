#include "DialogProvider.h"

#include "KeyRepeats.h"

#include <QCoreApplication>
#include <QDialog>
#include <QGuiApplication>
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
    HeldKeyGuard() : repeats_(KeyRepeats::OfProgram()) { QCoreApplication::instance()->installEventFilter(this); }
    ~HeldKeyGuard() override { QCoreApplication::instance()->removeEventFilter(this); }
    HeldKeyGuard(const HeldKeyGuard&) = delete;
    HeldKeyGuard& operator=(const HeldKeyGuard&) = delete;

    bool eventFilter(QObject*, QEvent* event) override
    {
        if (!KeyRepeats::IsKeyEvent(*event))
            return false;
        const auto* key = static_cast<QKeyEvent*>(event);
        if (!repeats_.IsRepeat(*key) && KeyRepeats::IsPress(*event))
            pressedHere_.insert(key->key());
        if (pressedHere_.contains(key->key()))
            return false;
        // Taken: no shortcut of the dialog runs for it either.
        event->accept();
        return true;
    }

private:
    KeyRepeats& repeats_;
    QSet<int> pressedHere_;
};

// An X11 window manager may give the keyboard back to no window when a box
// closes: one that gives it only to windows in the task bar leaves the main
// window, which keeps out of it there, without keys until it is clicked. The
// box's owner is raised and activated, so that the player goes on by the
// keyboard. Elsewhere the window system gives it back itself.
void GiveActivationBack(const QDialog& dialog)
{
    QWidget* owner = dialog.parentWidget() != nullptr ? dialog.parentWidget()->window() : nullptr;
    if (QGuiApplication::platformName() != QLatin1String("xcb") || owner == nullptr || !owner->isVisible() ||
        owner->isMinimized())
        return;
    owner->raise();
    owner->activateWindow();
}

} // namespace

ModalDialogProvider::ModalDialogProvider()
{
    // From the start, so that a key held when a box opens is known as down.
    KeyRepeats::OfProgram();
}

int ModalDialogProvider::Run(QDialog& dialog)
{
    int result = 0;
    {
        const HeldKeyGuard guard;
        result = dialog.exec();
    }
    GiveActivationBack(dialog);
    return result;
}

} // namespace ordavia::ui
