#include "Announcer.h"

#include <QAccessible>
#include <QWidget>

namespace ordavia::ui {

Announcer::Announcer(QWidget& window) : window_(window) {}

void Announcer::Announce(const QString& text)
{
    if (text.isEmpty())
        return;
    // A reader speaks the object its focus moves to, never the one it is
    // on: the same object with a new text would stay unspoken.
    delete last_;
    // A bare widget: a reader names the role of a label after its text.
    auto* holder = new QWidget(&window_);
    holder->setObjectName(QStringLiteral("announcement"));
    holder->setFocusPolicy(Qt::NoFocus);
    holder->setAccessibleName(text);
    holder->hide();
    last_ = holder;
    QAccessibleEvent focus(holder, QAccessible::Focus);
    QAccessible::updateAccessibility(&focus);
}

} // namespace ordavia::ui
