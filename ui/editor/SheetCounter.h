#pragma once

#include "QuestionTable.h"
#include "Totals.h"

#include <QObject>

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <stop_token>
#include <thread>

namespace ordavia::editor {

// Counts a quiz's answer sheets away from the window's thread, so that no
// key and no paint waits for a count. Only the latest quiz counts: a newer
// one stops the count of an older, whose result, should it end all the
// same, is dropped.
class SheetCounter : public QObject {
    Q_OBJECT
public:
    using CountFunction = std::function<std::optional<dat::SheetCounts>(const QuestionTable&, std::stop_token)>;

    explicit SheetCounter(QObject* parent = nullptr);
    // Stops the count in hand and waits for its thread.
    ~SheetCounter() override;

    // Counts the points of `table` (its texts are not needed, nor kept).
    void Count(const QuestionTable& table);
    // From a count asked for until its result is handed over.
    bool Counting() const { return counting_; }

    // How a count is made: dat::CountSheets, or a test's own.
    void SetCountFunction(CountFunction count);

signals:
    // On the window's thread, for the latest quiz only.
    void Counted(const dat::SheetCounts& counts);

private:
    void Work(std::stop_token stop);

    CountFunction count_;
    bool counting_ = false;
    std::uint64_t asked_ = 0; // the window's thread's own

    std::mutex mutex_;
    std::condition_variable_any wake_;
    std::optional<QuestionTable> pending_;
    std::uint64_t pendingNumber_ = 0;
    std::stop_source current_; // the count in hand
    std::jthread worker_;      // last, so that it stops before the rest goes
};

} // namespace ordavia::editor
