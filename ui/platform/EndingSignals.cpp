/*
 * Watches the pipe's read end from the event loop and emits Ending for each number taken.
 */
#include "EndingSignals.h"

#include <QSocketNotifier>

namespace ordavia::ui {

EndingSignals::EndingSignals(QObject* parent) : QObject(parent)
{
    if (pipe_.ReadEnd() < 0)
        return;
    notifier_ = new QSocketNotifier(pipe_.ReadEnd(), QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, [this] {
        for (const int number : pipe_.Take())
            emit Ending(number);
    });
}

EndingSignals::~EndingSignals()
{
    // QObject deletes children only after members are destroyed, which would be after pipe_ is
    // gone.
    delete notifier_;
}

} // namespace ordavia::ui
