// How long the exact count of a quiz's 3^20 answer sheets takes, on quizzes
// from the easiest (integer points that meet on few totals) to the worst
// (every sheet on a total of its own, the lightest questions first, so that
// no partial total settles early). Run by hand: totals_bench.

#include "Totals.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <functional>
#include <string>

namespace {

using ordavia::QuestionTable;

QuestionTable QuizWith(const std::function<std::array<double, 3>(int)>& points)
{
    QuestionTable table;
    for (int r = 1; r <= 20; ++r) {
        const auto p = points(r);
        for (int a = 0; a < 3; ++a)
            table(r, 4 + a) = p[static_cast<std::size_t>(a)];
    }
    return table;
}

void Count(benchmark::State& state, const QuestionTable& quiz)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(ordavia::dat::CountSheets(quiz));
}

const QuestionTable IntegerPoints = QuizWith([](int r) { return std::array<double, 3>{0, 5, double(r % 4)}; });
const QuestionTable Tenths = QuizWith([](int r) { return std::array<double, 3>{0.1, 2.4, r % 2 ? 3.7 : 4.9}; });
const QuestionTable IntegerPowers = QuizWith([](int r) {
    const double power = std::pow(3.0, r - 1);
    return std::array<double, 3>{0, power, 2 * power};
});
// 3^20 distinct totals spread over the levels below 40.
const QuestionTable EverySheetApart = QuizWith([](int r) {
    const double weight = 1e-8 * std::pow(3.0, r - 1);
    return std::array<double, 3>{0, weight, 2 * weight};
});
// Three unrelated points a question: 3^20 distinct totals across every level.
const QuestionTable Unrelated = QuizWith([](int r) {
    return std::array<double, 3>{-0.37 * r, 1.0 / (r + 2), 5.0 + std::sqrt(double(r)) / 3};
});

BENCHMARK_CAPTURE(Count, integer_points, IntegerPoints)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Count, tenths, Tenths)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Count, integer_powers, IntegerPowers)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Count, every_sheet_apart, EverySheetApart)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Count, unrelated_points, Unrelated)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
