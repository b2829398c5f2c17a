#pragma once

#include <QObject>

#include <memory>

namespace ordavia::ui {

// The signals by which a session or a person ends the program before it
// ends itself: SIGTERM (what a logout or a shutdown sends), SIGHUP (a
// terminal that closes) and SIGINT (Ctrl+C). Their handler only writes
// the signal's number to a pipe; the program's thread reads it there as
// any other event (Ending), does what must be done first, and then ends as
// the signal would have ended it (EndAsSignalled). Windows has no such
// signals: its session's end comes through the toolkit's commit-data
// request, which the programs answer themselves. One at a time in a
// program.
class EndingSignals : public QObject {
    Q_OBJECT
public:
    explicit EndingSignals(QObject* parent = nullptr);
    ~EndingSignals() override;

    // Ends the program as the signal `number` ends it, without its exit's
    // handlers, as the signal would have.
    [[noreturn]] static void EndAsSignalled(int number);

signals:
    // On the program's thread, after one of the signals came.
    void Ending(int number);

private:
    struct Pipe;
    std::unique_ptr<Pipe> pipe_;
};

} // namespace ordavia::ui
