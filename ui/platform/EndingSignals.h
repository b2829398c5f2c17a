#pragma once

#include "EndingSignalPipe.h"

#include <QObject>

class QSocketNotifier;

namespace ordavia::ui {

// The signals that end the program (EndingSignalPipe) as an event on the
// program's thread: Ending comes once one came, the program does what must
// be done first, and then ends as the signal would have (EndAsSignalled).
// Windows has no such signals: its session's end comes through the
// toolkit's commit-data request, which the programs answer themselves.
class EndingSignals : public QObject {
    Q_OBJECT
public:
    explicit EndingSignals(QObject* parent = nullptr);
    ~EndingSignals() override;

    [[noreturn]] static void EndAsSignalled(int number) { EndingSignalPipe::EndAsSignalled(number); }

signals:
    // On the program's thread, after one of the signals came.
    void Ending(int number);

private:
    EndingSignalPipe pipe_;
    QSocketNotifier* notifier_ = nullptr; // gone before the pipe closes
};

} // namespace ordavia::ui
