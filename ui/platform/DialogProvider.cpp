#include "DialogProvider.h"

#include "KeyRepeats.h"
#include "KeyboardReturn.h"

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
    // The box's owner has the keyboard again.
    GiveKeyboardBack(dialog.parentWidget() != nullptr ? dialog.parentWidget()->window() : nullptr);
    return result;
}

} // namespace ordavia::ui
