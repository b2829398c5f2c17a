#include "Totals.h"

#include "QuestionFileMaker.h"
#include "QuizSource.h"

#include "Cell.h"
#include "FakeDialogs.h"
#include "FakeFileDialog.h"
#include "FakeProgram.h"
#include "GameFlow.h"
#include "MemoryFiles.h"
#include "QuestionLoader.h"
#include "Rating.h"
#include "RecordingBoard.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <string>

namespace ordavia::dat {
namespace {

using Points = std::array<double, 3>;

QuestionTable QuizWith(const std::function<Points(int)>& points)
{
    QuestionTable table;
    for (int r = 1; r <= 20; ++r) {
        table(r, 0) = "問題" + std::to_string(r);
        const Points p = points(r);
        for (int a = 0; a < 3; ++a) {
            table(r, 1 + a) = "答え" + std::to_string(a + 1);
            table(r, 4 + a) = p[static_cast<std::size_t>(a)];
        }
    }
    return table;
}

std::set<int> Levels(const TotalsReport& report, Reach reach)
{
    std::set<int> levels;
    for (int level = 0; level < LevelCount; ++level)
        if (report.levels[static_cast<std::size_t>(level)] == reach)
            levels.insert(level);
    return levels;
}

TEST(ReachableTotals, FindsTheLevelsAQuizCannotReach)
{
    const struct {
        const char* name;
        std::function<Points(int)> points;
        double lowest;
        double highest;
        std::set<int> unreachable;
    } cases[] = {
        {"at most forty points",
         [](int) {
             return Points{0, 1, 2};
         },
         0,
         40,
         {5, 6, 7, 8, 9, 10}},
        {"at least sixty points",
         [](int) {
             return Points{3, 4, 5};
         },
         60,
         100,
         {0, 1, 2, 3, 4, 5}},
        {"every level",
         [](int) {
             return Points{0, 5, 2};
         },
         0,
         100,
         {}},
        // Steps of 5.5 land in every band of ten but jump from 99 to 104.5.
        {"a hundred jumped over",
         [](int) {
             return Points{0, 5.5, 11};
         },
         0,
         220,
         {10}},
        {"one way through",
         [](int r) {
             return r == 7 ? Points{55, 55, 55} : Points{0, 0, 0};
         },
         55,
         55,
         {0, 1, 2, 3, 4, 6, 7, 8, 9, 10}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const TotalsReport report = ReachableTotals(QuizWith(c.points));
        EXPECT_TRUE(report.complete);
        EXPECT_EQ(report.lowest, c.lowest);
        EXPECT_EQ(report.highest, c.highest);
        EXPECT_EQ(Levels(report, Reach::Unreachable), c.unreachable);
        EXPECT_EQ(Levels(report, Reach::Reachable).size() + c.unreachable.size(), std::size_t{LevelCount});
    }
}

TEST(ReachableTotals, AddsInTheGamesOrderAndPrecision)
{
    // 0.1 and nine times 1.1 make ten on paper, but the game's running
    // score ends just below: it shows "10" and rates the lowest level.
    const QuestionTable quiz = QuizWith([](int r) {
        if (r == 1)
            return Points{0.1, 0.1, 0.1};
        return r <= 10 ? Points{1.1, 1.1, 1.1} : Points{0, 0, 0};
    });
    const TotalsReport report = ReachableTotals(quiz);
    EXPECT_LT(report.highest, 10.0);
    EXPECT_EQ(report.lowest, report.highest);
    EXPECT_EQ(FormatNumber(report.highest), "10");
    EXPECT_EQ(Levels(report, Reach::Reachable), std::set<int>{0});
    EXPECT_EQ(report.distinctTotals, 1u);
}

TEST(ReachableTotals, AgreesWithEveryWayOfPlayingTheQuizInTheGame)
{
    // Six questions with choices, some near the edges of the levels; the
    // rest score nothing, so 729 plays cover every answer sheet.
    const QuestionTable quiz = QuizWith([](int r) {
        switch (r) {
        case 1: return Points{0.1, 0.2, 0.3};
        case 2: return Points{1.1, 2.2, 3.3};
        case 3: return Points{0.7, 1.4, 2.1};
        case 4: return Points{4.4, 5.5, 6.6};
        case 5: return Points{0.01, 0.02, -0.03};
        case 6: return Points{0, 30, 60};
        default: return Points{0, 0, 0};
        }
    });
    const auto bytes = QuestionFileBytes(quiz);
    ASSERT_TRUE(bytes.has_value());

    testing::MemoryFiles files;
    files.Add("/q/quiz.dat", *bytes);
    testing::FakeFileDialog dialog;
    testing::FakeDialogs dialogs;
    testing::FakeProgram program;
    testing::RecordingBoard board;
    GameState state;
    QuestionTable table;
    QuestionLoader loader(state, table, dialog, files, dialogs, program);
    GameFlow flow(state, table, board, dialogs, loader, {});

    std::set<std::string> titles;
    std::map<std::string, std::uint64_t> playsByTitle;
    std::map<double, std::uint64_t> playsByScore;
    double lowest = 1e9;
    double highest = -1e9;
    for (int sheet = 0; sheet < 729; ++sheet) {
        flow.Reset();
        ASSERT_EQ(loader.LoadPath("/q/quiz.dat"), QuestionLoader::Outcome::Loaded);
        flow.ButtonPressed(BoardButton::Left); // start
        for (int q = 0, rest = sheet; q < 20; ++q, rest /= 3)
            flow.ButtonPressed(BoardButtons[q < 6 ? rest % 3 : 0]);
        ASSERT_EQ(state.screen, Screen::Result);
        titles.insert(state.levelTitle);
        ++playsByTitle[state.levelTitle];
        ++playsByScore[state.score.number()];
        lowest = std::min(lowest, state.score.number());
        highest = std::max(highest, state.score.number());
    }

    const TotalsReport report = ReachableTotals(table);
    ASSERT_TRUE(report.complete);
    EXPECT_EQ(report.lowest, lowest);
    EXPECT_EQ(report.highest, highest);
    for (int level = 0; level < LevelCount; ++level) {
        SCOPED_TRACE(LevelTitleTable[static_cast<std::size_t>(level)]);
        const bool played = titles.count(std::string(LevelTitleTable[static_cast<std::size_t>(level)])) > 0;
        EXPECT_EQ(report.levels[static_cast<std::size_t>(level)], played ? Reach::Reachable : Reach::Unreachable);
    }

    // Each of the fourteen questions that score nothing triples the sheets
    // of every score.
    constexpr std::uint64_t same = 4782969; // 3^14
    const SheetCounts counts = CountSheets(table);
    ASSERT_EQ(counts.totals.size(), playsByScore.size());
    std::uint64_t all = 0;
    for (const TotalSheets& entry : counts.totals) {
        SCOPED_TRACE(entry.total);
        EXPECT_EQ(entry.sheets, playsByScore[entry.total] * same);
        all += entry.sheets;
    }
    EXPECT_EQ(all, AnswerSheets);
    for (int level = 0; level < LevelCount; ++level) {
        const std::string title(LevelTitleTable[static_cast<std::size_t>(level)]);
        SCOPED_TRACE(title);
        EXPECT_EQ(counts.levels[static_cast<std::size_t>(level)], playsByTitle[title] * same);
    }
}

TEST(CountSheets, CountsSheetsThatMeetOnOneScore)
{
    // Every question offers 0, 5 and 5: a score of 5k is reached by the
    // C(20, k) * 2^k sheets that pick a five k times.
    const SheetCounts counts = CountSheets(QuizWith([](int) { return Points{0, 5, 5}; }));
    ASSERT_EQ(counts.totals.size(), 21u);
    std::uint64_t choose = 1; // C(20, k)
    for (std::uint64_t k = 0; k <= 20; ++k) {
        EXPECT_EQ(counts.totals[k].total, 5.0 * static_cast<double>(k));
        EXPECT_EQ(counts.totals[k].sheets, choose << k);
        choose = choose * (20 - k) / (k + 1);
    }
    // Two steps of five to a band of ten; 100 alone is the top level.
    for (std::size_t level = 0; level < 10; ++level)
        EXPECT_EQ(counts.levels[level], counts.totals[2 * level].sheets + counts.totals[2 * level + 1].sheets);
    EXPECT_EQ(counts.levels[10], counts.totals[20].sheets);
}

TEST(ReachableTotals, PastTheLimitVouchesOnlyForTheLowestAndHighestLevels)
{
    // Every answer sheet gives its own total: 3^20 of them.
    const QuestionTable quiz = QuizWith([](int r) {
        double weight = 1e-8;
        for (int k = 1; k < r; ++k)
            weight *= 3;
        return Points{0, weight, 2 * weight};
    });
    const TotalsReport report = ReachableTotals(quiz, 1000);
    EXPECT_FALSE(report.complete);
    EXPECT_EQ(report.lowest, 0);
    EXPECT_NEAR(report.highest, 34.86784400, 1e-6);
    EXPECT_EQ(Levels(report, Reach::Reachable), (std::set<int>{0, 3}));
    EXPECT_TRUE(Levels(report, Reach::Unreachable).empty());
    // Nothing is counted that was not enumerated.
    const SheetCounts counts = CountSheets(quiz, 1000);
    EXPECT_FALSE(counts.reach.complete);
    EXPECT_TRUE(counts.totals.empty());
    EXPECT_EQ(counts.levels, (std::array<std::uint64_t, LevelCount>{}));
}

} // namespace
} // namespace ordavia::dat
