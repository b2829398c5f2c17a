#include "Totals.h"

#include "QuestionFile.h"
#include "Rating.h"

#include <algorithm>
#include <vector>

namespace ordavia::dat {

namespace {

int LevelOf(double score)
{
    LevelTexts titles;
    LevelTexts comments;
    return Rate(score, titles, comments);
}

} // namespace

TotalsReport ReachableTotals(const QuestionTable& table, std::size_t limit)
{
    return CountSheets(table, limit).reach;
}

SheetCounts CountSheets(const QuestionTable& table, std::size_t limit)
{
    SheetCounts counts;
    TotalsReport& report = counts.reach;

    // Rounded addition never reverses an order, so the per-question
    // extremes give the extreme scores, and a sorted set stays sorted when
    // one point is added to all of it.
    for (int record = 1; record <= QuestionRecords; ++record) {
        double low = NumberOrZero(table(record, FirstPointsColumn));
        double high = low;
        for (int answer = 1; answer < AnswersPerQuestion; ++answer) {
            low = std::min(low, NumberOrZero(table(record, FirstPointsColumn + answer)));
            high = std::max(high, NumberOrZero(table(record, FirstPointsColumn + answer)));
        }
        report.lowest = report.lowest + low;
        report.highest = report.highest + high;
    }

    // The exact set of scores, kept as the doubles the game would hold, so
    // that 0.1 + 0.2 is not taken for 0.3 near a level's edge; sheets that
    // meet on one score are counted together.
    std::vector<TotalSheets> totals{{0.0, 1}};
    std::vector<TotalSheets> next;
    std::vector<TotalSheets> merged;
    const auto append = [&merged](const TotalSheets& entry) {
        if (!merged.empty() && merged.back().total == entry.total)
            merged.back().sheets += entry.sheets;
        else
            merged.push_back(entry);
    };
    for (int record = 1; record <= QuestionRecords && report.complete; ++record) {
        next.clear();
        for (int answer = 0; answer < AnswersPerQuestion; ++answer) {
            const double point = NumberOrZero(table(record, FirstPointsColumn + answer));
            merged.clear();
            auto earlier = next.begin();
            for (const TotalSheets& entry : totals) {
                const TotalSheets shifted{entry.total + point, entry.sheets};
                for (; earlier != next.end() && earlier->total < shifted.total; ++earlier)
                    append(*earlier);
                append(shifted);
            }
            for (; earlier != next.end(); ++earlier)
                append(*earlier);
            next.swap(merged);
        }
        totals.swap(next);
        if (totals.size() > limit)
            report.complete = false;
    }

    if (!report.complete) {
        report.levels.fill(Reach::Unknown);
        report.levels[static_cast<std::size_t>(LevelOf(report.lowest))] = Reach::Reachable;
        report.levels[static_cast<std::size_t>(LevelOf(report.highest))] = Reach::Reachable;
        return counts;
    }
    report.levels.fill(Reach::Unreachable);
    for (const TotalSheets& entry : totals) {
        const auto level = static_cast<std::size_t>(LevelOf(entry.total));
        report.levels[level] = Reach::Reachable;
        counts.levels[level] += entry.sheets;
    }
    report.distinctTotals = totals.size();
    counts.totals = std::move(totals);
    return counts;
}

} // namespace ordavia::dat
