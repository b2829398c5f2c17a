/*
 * Runs one worker thread that counts answer sheets and posts each result back to the window's
 * thread. Count leaves the quiz's points in pending_, stops the count in hand and wakes Work,
 * which takes them under mutex_ and counts with the lock released. Each request has a number, by
 * which a late result is known. counting_ is touched by the window's thread alone, so Work changes
 * it only through queued calls.
 */
#include "SheetCounter.h"

#include <QMetaObject>

#include <exception>

namespace ordavia::editor {

SheetCounter::SheetCounter(QObject* parent)
    : QObject(parent),
      count_([](const QuestionTable& table, std::stop_token stop) { return dat::CountSheets(table, stop); }),
      worker_([this](std::stop_token stop) { Work(stop); })
{
}

SheetCounter::~SheetCounter()
{
    {
        const std::lock_guard lock(mutex_);
        current_.request_stop();
    }
    worker_.request_stop();
    worker_.join();
}

void SheetCounter::SetCountFunction(CountFunction count)
{
    const std::lock_guard lock(mutex_);
    // Work copies count_ as it takes a quiz, so a count in hand ends with the function it began
    // with.
    count_ = std::move(count);
}

void SheetCounter::Count(const QuestionTable& table)
{
    QuestionTable points;
    for (int record = 1; record <= QuestionRecords; ++record)
        for (int column = FirstPointsColumn; column < QuestionTable::Columns; ++column)
            points(record, column) = table(record, column);
    {
        const std::lock_guard lock(mutex_);
        current_.request_stop();
        pending_ = std::move(points);
        pendingNumber_ = ++asked_;
    }
    counting_ = true;
    wake_.notify_one();
}

void SheetCounter::Work(std::stop_token stop)
{
    for (;;) {
        QuestionTable table;
        std::uint64_t number = 0;
        std::stop_token mine;
        CountFunction count;
        {
            std::unique_lock lock(mutex_);
            if (!wake_.wait(lock, stop, [this] { return pending_.has_value(); }))
                return;
            table = std::move(*pending_);
            pending_.reset();
            number = pendingNumber_;
            // A fresh source for each quiz, since a stopped one stays stopped. It is set under the
            // lock that empties pending_, so a later Count stops this very count.
            current_ = std::stop_source();
            mine = current_.get_token();
            count = count_;
        }
        std::optional<dat::SheetCounts> counts;
        try {
            counts = count(table, mine);
        } catch (const std::exception&) {
            // Out of memory, say: the chart keeps what it showed, and the
            // next change counts again.
            QMetaObject::invokeMethod(
                this,
                [this, number] {
                    if (number == asked_)
                        counting_ = false;
                },
                Qt::QueuedConnection);
            continue;
        }
        // counting_ is left alone: if a newer quiz stopped this count, the flag waits for that
        // quiz's result.
        if (!counts)
            continue;
        // Handed to the window's thread, which drops it if a newer quiz
        // was asked for meanwhile.
        QMetaObject::invokeMethod(
            this,
            [this, number, counts = std::move(*counts)] {
                if (number != asked_)
                    return;
                counting_ = false;
                emit Counted(counts);
            },
            Qt::QueuedConnection);
    }
}

} // namespace ordavia::editor
