#include "Totals.h"

#include "QuestionFile.h"
#include "Rating.h"

#include <algorithm>
#include <iterator>
#include <vector>

namespace ordavia::dat {

namespace {

constexpr int FirstPointColumn = 4;
constexpr int Answers = 3;

// As the game flow scores an answer: a cell that is not a number adds
// nothing.
double PointOf(const Cell& cell)
{
    return cell.isNumber() ? cell.number() : 0.0;
}

int LevelOf(double score)
{
    LevelTexts titles;
    LevelTexts comments;
    return Rate(score, titles, comments);
}

} // namespace

TotalsReport ReachableTotals(const QuestionTable& table, std::size_t limit)
{
    TotalsReport report;

    // Rounded addition never reverses an order, so the per-question
    // extremes give the extreme scores, and a sorted set stays sorted when
    // one point is added to all of it.
    for (int record = 1; record <= QuestionRecords; ++record) {
        double low = PointOf(table(record, FirstPointColumn));
        double high = low;
        for (int answer = 1; answer < Answers; ++answer) {
            low = std::min(low, PointOf(table(record, FirstPointColumn + answer)));
            high = std::max(high, PointOf(table(record, FirstPointColumn + answer)));
        }
        report.lowest = report.lowest + low;
        report.highest = report.highest + high;
    }

    // The exact set of scores, kept as the doubles the game would hold, so
    // that 0.1 + 0.2 is not taken for 0.3 near a level's edge.
    std::vector<double> totals{0.0};
    std::vector<double> next;
    std::vector<double> shifted;
    std::vector<double> merged;
    for (int record = 1; record <= QuestionRecords && report.complete; ++record) {
        next.clear();
        for (int answer = 0; answer < Answers; ++answer) {
            const double point = PointOf(table(record, FirstPointColumn + answer));
            shifted.clear();
            for (double total : totals)
                shifted.push_back(total + point);
            merged.clear();
            std::merge(next.begin(), next.end(), shifted.begin(), shifted.end(), std::back_inserter(merged));
            next.swap(merged);
        }
        next.erase(std::unique(next.begin(), next.end()), next.end());
        totals.swap(next);
        if (totals.size() > limit)
            report.complete = false;
    }

    if (!report.complete) {
        report.levels.fill(Reach::Unknown);
        report.levels[static_cast<std::size_t>(LevelOf(report.lowest))] = Reach::Reachable;
        report.levels[static_cast<std::size_t>(LevelOf(report.highest))] = Reach::Reachable;
        return report;
    }
    report.levels.fill(Reach::Unreachable);
    for (double total : totals)
        report.levels[static_cast<std::size_t>(LevelOf(total))] = Reach::Reachable;
    report.distinctTotals = totals.size();
    return report;
}

} // namespace ordavia::dat
