#include "Totals.h"

#include "Cell.h"
#include "Filled.h"
#include "Rating.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstddef>
#include <limits>
#include <string>

namespace ordavia::dat {

// Rounded addition never reverses an order: s <= t gives s + p <= t + p. So
// for one way of answering the last questions, the final total grows with
// the total of the first ones, and the totals of the first questions that
// end below a given score are a leading run of them in sorted order. The
// first questions are added up exactly, distinct total by distinct total
// with the sheets that reach each; for every way of answering the rest, a
// binary search finds for each cut how many sheets end below it. The split
// keeps both halves small, so even a quiz whose 3^20 sheets all end on
// totals of their own is counted in a few hundredths of a second.

namespace {

struct Partial {
    double total = 0;
    std::uint64_t sheets = 0;
};

// One question's distinct points, each with the answers that score it.
struct Choice {
    double point = 0;
    std::uint64_t answers = 0;
};
using Choices = std::vector<Choice>;

Choices ChoicesOf(const QuestionTable& table, int record)
{
    Choices choices;
    for (int answer = 0; answer < AnswersPerQuestion; ++answer) {
        const double point = NumberOrZero(table(record, FirstPointsColumn + answer));
        const auto same =
            std::find_if(choices.begin(), choices.end(), [point](const Choice& c) { return c.point == point; });
        if (same != choices.end())
            ++same->answers;
        else
            choices.push_back({point, 1});
    }
    return choices;
}

int LevelOf(double score)
{
    LevelTexts titles;
    LevelTexts comments;
    return Rate(score, titles, comments);
}

// Positive doubles are ordered as their bit patterns are.
double FirstShownAs(double threshold)
{
    const std::string shown = FormatNumber(threshold);
    auto below = std::bit_cast<std::uint64_t>(threshold * (1 - 1e-12)); // shows as something else
    auto at = std::bit_cast<std::uint64_t>(threshold);
    while (at - below > 1) {
        const std::uint64_t middle = below + (at - below) / 2;
        (FormatNumber(std::bit_cast<double>(middle)) == shown ? at : below) = middle;
    }
    return std::bit_cast<double>(at);
}

double LastShownAs(double threshold)
{
    const std::string shown = FormatNumber(threshold);
    auto at = std::bit_cast<std::uint64_t>(threshold);
    auto above = std::bit_cast<std::uint64_t>(threshold * (1 + 1e-12));
    while (above - at > 1) {
        const std::uint64_t middle = at + (above - at) / 2;
        (FormatNumber(std::bit_cast<double>(middle)) == shown ? at : above) = middle;
    }
    return std::bit_cast<double>(at);
}

// The scores below which sheets are counted: for each threshold the least
// total that shows as it, then the threshold; past the top, the least total
// above 100, and the least that no longer shows as 100.
struct Cuts {
    static constexpr std::size_t Count = 2 * LevelThresholds.size() + 2;
    std::array<double, Count> below{};

    Cuts()
    {
        for (std::size_t t = 0; t < LevelThresholds.size(); ++t) {
            below[2 * t] = FirstShownAs(LevelThresholds[t]);
            below[2 * t + 1] = LevelThresholds[t];
        }
        const double top = LevelThresholds.back();
        below[Count - 2] = std::nextafter(top, std::numeric_limits<double>::infinity());
        below[Count - 1] = std::nextafter(LastShownAs(top), std::numeric_limits<double>::infinity());
    }
};

// The totals after one more question, lowest first, equal ones together.
std::vector<Partial> Advance(const std::vector<Partial>& from, const Choices& choices)
{
    std::vector<Partial> to;
    to.reserve(from.size() * choices.size());
    std::array<std::size_t, AnswersPerQuestion> next{};
    const std::size_t ways = choices.size();
    for (;;) {
        std::size_t best = ways;
        double lowest = 0;
        for (std::size_t way = 0; way < ways; ++way) {
            if (next[way] == from.size())
                continue;
            const double total = from[next[way]].total + choices[way].point;
            if (best == ways || total < lowest) {
                best = way;
                lowest = total;
            }
        }
        if (best == ways)
            return to;
        const std::uint64_t sheets = from[next[best]++].sheets * choices[best].answers;
        if (!to.empty() && to.back().total == lowest)
            to.back().sheets += sheets;
        else
            to.push_back({lowest, sheets});
    }
}

// %1 the sheets, %2 the total shown, %3 Above or Below, %4 the level they
// rate, %5 the level the shown total would rate.
constexpr std::string_view Grazing =
    "%1通りの答え方で、合計点は%2点と表示されますが、小数の足し算の丸めの誤差で実際には%2点をわずかに%3ため、"
    "「%4」になります（表示どおりなら「%5」）。";
constexpr std::string_view Above = "超えている";
constexpr std::string_view Below = "下回っている";

// Past this many distinct totals (4 MiB) the first half stops growing: a
// larger one leaves the processor's caches, and its searches slow down.
constexpr std::size_t MostPartials = std::size_t{1} << 18;

} // namespace

std::string GrazingMessage(const GrazingSheets& graze)
{
    const auto title = [](int level) { return LevelTitleTable.at(static_cast<std::size_t>(level)); };
    return Filled(Grazing, {std::to_string(graze.sheets), FormatNumber(graze.shown), graze.above ? Above : Below,
                            title(graze.ratedLevel), title(graze.shownLevel)});
}

std::uint64_t SheetCounts::GrazingTotal() const
{
    std::uint64_t total = 0;
    for (const GrazingSheets& graze : grazing)
        total += graze.sheets;
    return total;
}

std::optional<SheetCounts> CountSheets(const QuestionTable& table, std::stop_token stop)
{
    SheetCounts counts;
    std::array<Choices, QuestionRecords> choices;
    for (int record = 1; record <= QuestionRecords; ++record) {
        Choices& those = choices[static_cast<std::size_t>(record - 1)];
        those = ChoicesOf(table, record);
        const auto [low, high] = std::minmax_element(
            those.begin(), those.end(), [](const Choice& a, const Choice& b) { return a.point < b.point; });
        counts.lowest = counts.lowest + low->point;
        counts.highest = counts.highest + high->point;
    }

    // The first half grows while the second would cost more than one step
    // more of it.
    std::vector<Partial> partials{{0.0, 1}};
    int split = 0;
    for (; split < QuestionRecords; ++split) {
        const Choices& next = choices[static_cast<std::size_t>(split)];
        const double grown = static_cast<double>(partials.size() * next.size());
        if (grown > static_cast<double>(MostPartials))
            break;
        double rest = 1;
        for (int question = split; question < QuestionRecords; ++question)
            rest *= static_cast<double>(choices[static_cast<std::size_t>(question)].size());
        const double searches = rest * Cuts::Count * std::log2(static_cast<double>(partials.size()) + 1) *
                                static_cast<double>(QuestionRecords - split);
        if (searches < 4 * grown)
            break;
        partials = Advance(partials, next);
        if (stop.stop_requested())
            return std::nullopt;
    }
    std::vector<std::uint64_t> before(partials.size() + 1); // sheets of the partials ahead of each
    for (std::size_t i = 0; i < partials.size(); ++i)
        before[i + 1] = before[i] + partials[i].sheets;

    // The ways of answering the second half, in the order of what they add
    // (roughly: the order only speeds the search), so that each cut's place
    // among the partials moves little from one to the next.
    const auto rest = static_cast<std::size_t>(QuestionRecords - split);
    const auto choiceOf = [&](std::size_t question, std::size_t pick) -> const Choice& {
        return choices[static_cast<std::size_t>(split) + question][pick];
    };
    struct Finish {
        double adds = 0;
        std::uint64_t picks = 0; // the answer of each question, a digit in base AnswersPerQuestion
    };
    std::vector<Finish> finishes{{0.0, 0}};
    for (std::size_t question = 0; question < rest; ++question) {
        std::vector<Finish> longer;
        longer.reserve(finishes.size() * AnswersPerQuestion);
        for (const Finish& finish : finishes)
            for (std::size_t pick = 0; pick < choices[static_cast<std::size_t>(split) + question].size(); ++pick)
                longer.push_back(
                    {finish.adds + choiceOf(question, pick).point, finish.picks * AnswersPerQuestion + pick});
        finishes.swap(longer);
        if (stop.stop_requested())
            return std::nullopt;
    }
    std::sort(finishes.begin(), finishes.end(), [](const Finish& a, const Finish& b) { return a.adds < b.adds; });

    static const Cuts cuts;
    // Each band's level, rated by a score in it.
    std::array<std::size_t, LevelThresholds.size() + 2> bandLevels{};
    bandLevels[0] = static_cast<std::size_t>(LevelOf(-std::numeric_limits<double>::infinity()));
    for (std::size_t t = 0; t < LevelThresholds.size(); ++t)
        bandLevels[t + 1] = static_cast<std::size_t>(LevelOf(LevelThresholds[t]));
    bandLevels.back() = static_cast<std::size_t>(LevelOf(cuts.below[Cuts::Count - 2]));
    std::array<std::uint64_t, Cuts::Count> below{};
    std::array<bool, LevelCount> reached{};
    std::array<std::size_t, Cuts::Count> ends{}; // the first partial that ends at or above each cut
    std::vector<double> points(rest);
    for (std::size_t done = 0; done < finishes.size(); ++done) {
        std::uint64_t ways = 1;
        for (std::uint64_t picks = finishes[done].picks, question = rest; question-- > 0; picks /= AnswersPerQuestion) {
            const Choice& choice = choiceOf(question, picks % AnswersPerQuestion);
            points[question] = choice.point;
            ways *= choice.answers;
        }
        const auto final = [&](std::size_t partial) {
            double total = partials[partial].total;
            for (const double point : points)
                total = total + point;
            return total;
        };
        const auto endsBelow = [&](std::size_t partial, double cut) { return final(partial) < cut; };

        // From the place of the last way, in steps that double, then
        // halving: exact wherever it starts.
        for (std::size_t cut = 0; cut < Cuts::Count; ++cut) {
            const double at = cuts.below[cut];
            std::size_t low = cut > 0 ? ends[cut - 1] : 0; // the partials before it end below
            std::size_t high = partials.size();            // those from it on do not
            std::size_t guess = std::max(low, ends[cut]);
            for (std::size_t step = 1;; step *= 2) {
                if (guess >= high)
                    break;
                if (endsBelow(guess, at)) {
                    low = guess + 1;
                    guess = low + step;
                } else {
                    high = guess;
                    if (guess - low <= step)
                        break;
                    guess -= step;
                }
            }
            while (low < high) {
                const std::size_t middle = low + (high - low) / 2;
                if (endsBelow(middle, at))
                    low = middle + 1;
                else
                    high = middle;
            }
            ends[cut] = low;
            below[cut] += ways * before[low];
        }

        // The runs of partials that end in one level: below 10, each band of
        // ten, 100 itself and above 100.
        std::array<std::size_t, LevelThresholds.size() + 3> edges{};
        for (std::size_t t = 0; t < LevelThresholds.size(); ++t)
            edges[t + 1] = ends[2 * t + 1];
        edges[LevelThresholds.size() + 1] = ends[Cuts::Count - 2];
        edges[LevelThresholds.size() + 2] = partials.size();
        for (std::size_t band = 0; band + 1 < edges.size(); ++band) {
            if (edges[band] == edges[band + 1])
                continue;
            const double lowest = final(edges[band]);
            const double highest = final(edges[band + 1] - 1);
            const std::size_t level = bandLevels[band];
            LevelSheets& sheets = counts.levels[level];
            if (!reached[level]) {
                reached[level] = true;
                sheets.lowest = lowest;
                sheets.highest = highest;
            }
            sheets.lowest = std::min(sheets.lowest, lowest);
            sheets.highest = std::max(sheets.highest, highest);
            sheets.sheets += ways * (before[edges[band + 1]] - before[edges[band]]);
        }
        if (done % 256 == 255 && stop.stop_requested())
            return std::nullopt;
    }

    for (std::size_t t = 0; t < LevelThresholds.size(); ++t)
        if (const std::uint64_t sheets = below[2 * t + 1] - below[2 * t])
            counts.grazing.push_back(
                {LevelThresholds[t], false, LevelOf(LevelThresholds[t]), LevelOf(cuts.below[2 * t]), sheets});
    if (const std::uint64_t sheets = below[Cuts::Count - 1] - below[Cuts::Count - 2])
        counts.grazing.push_back({LevelThresholds.back(), true, LevelOf(LevelThresholds.back()),
                                  LevelOf(cuts.below[Cuts::Count - 2]), sheets});
    return counts;
}

} // namespace ordavia::dat
