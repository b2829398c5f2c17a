#include "Totals.h"

#include "QuestionFileMaker.h"
#include "QuizSource.h"

#include "Cell.h"
#include "FakeDialogs.h"
#include "FakeFileDialog.h"
#include "FakeProgram.h"
#include "FieldReader.h"
#include "GameFlow.h"
#include "MemoryFiles.h"
#include "QuestionLoader.h"
#include "Rating.h"
#include "RecordingBoard.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <map>
#include <set>
#include <string>

namespace ordavia::dat {
namespace {

using Points = std::array<double, 3>;
using Levels = std::array<std::uint64_t, LevelCount>;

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

SheetCounts Count(const QuestionTable& table)
{
    const std::optional<SheetCounts> counts = CountSheets(table);
    if (!counts)
        throw std::logic_error("a count without a stop ends");
    return *counts;
}

Levels SheetsByLevel(const SheetCounts& counts)
{
    Levels levels{};
    for (std::size_t level = 0; level < levels.size(); ++level)
        levels[level] = counts.levels[level].sheets;
    return levels;
}

int LevelOf(double score)
{
    LevelTexts titles;
    LevelTexts comments;
    return Rate(score, titles, comments);
}

// The witness: a count by level, with none of CountSheets' method. Partial
// totals are kept as the game holds them; one is settled as soon as every
// way of finishing it ends in one band of the rating and shows in one band
// too, which rounded addition's order makes certain once its lowest and
// highest finish do. A sheet grazes a threshold when the score it shows
// rates another level than the score it holds.
struct Witnessed {
    Levels levels{};
    std::uint64_t grazing = 0;
};

int Band(double score)
{
    int band = 0;
    for (const double cut : {10.0, 20.0, 30.0, 40.0, 50.0, 60.0, 70.0, 80.0, 90.0, 100.0})
        band += score >= cut ? 1 : 0;
    return band + (score > 100 ? 1 : 0);
}

double Shown(double score)
{
    return ParseNumber(FormatNumber(score)).value();
}

Witnessed CountBySettling(const QuestionTable& table)
{
    std::array<Points, 20> points{};
    for (int r = 1; r <= 20; ++r)
        for (int a = 0; a < 3; ++a)
            points[static_cast<std::size_t>(r - 1)][static_cast<std::size_t>(a)] = NumberOrZero(table(r, 4 + a));
    Witnessed witnessed;
    std::map<double, std::uint64_t> partials{{0.0, 1}};
    std::uint64_t finishes = AnswerSheets; // ways of answering what is left
    for (std::size_t q = 0; q < 20; ++q) {
        finishes /= 3;
        std::map<double, std::uint64_t> next;
        for (const auto& [total, sheets] : partials)
            for (const double point : points[q])
                next[total + point] += sheets;
        partials.clear();
        for (const auto& [total, sheets] : next) {
            double low = total;
            double high = total;
            for (std::size_t later = q + 1; later < 20; ++later) {
                low = low + *std::min_element(points[later].begin(), points[later].end());
                high = high + *std::max_element(points[later].begin(), points[later].end());
            }
            if (Band(low) == Band(high) && Band(Shown(low)) == Band(Shown(high))) {
                witnessed.levels[static_cast<std::size_t>(LevelOf(low))] += sheets * finishes;
                if (LevelOf(low) != LevelOf(Shown(low)))
                    witnessed.grazing += sheets * finishes;
            } else {
                partials.emplace(total, sheets);
            }
        }
    }
    EXPECT_TRUE(partials.empty());
    return witnessed;
}

TEST(CountSheets, AgreesWithACountByLevelOnEveryKindOfQuiz)
{
    const struct {
        const char* name;
        std::function<Points(int)> points;
        std::uint64_t grazing; // when known beforehand; else whatever the witness finds
    } cases[] = {
        {"integer points",
         [](int r) {
             return Points{0, 5, static_cast<double>(r % 4)};
         },
         0},
        {"tenths",
         [](int r) {
             return Points{0.1, 2.4, r % 2 == 0 ? 4.9 : 3.7};
         },
         std::uint64_t(-1)},
        // 0.1 then nine times 1.1 end a hair below 10 on every sheet: each
        // shows 10点 and rates 小学生.
        {"every sheet just below ten",
         [](int r) {
             if (r == 1)
                 return Points{0.1, 0.1, 0.1};
             return r <= 10 ? Points{1.1, 1.1, 1.1} : Points{0, 0, 0};
         },
         AnswerSheets},
        // Each of the 3^20 sheets ends on a total of its own; the heaviest
        // questions first, so that the witness settles early.
        {"a total for every sheet",
         [](int r) {
             const double weight = 1e-8 * std::pow(3.0, 20 - r);
             return Points{0, weight, 2 * weight};
         },
         std::uint64_t(-1)},
        {"negative and fractional",
         [](int r) {
             return Points{-2.5, 0.75, r < 10 ? 9.5 : 1.25};
         },
         std::uint64_t(-1)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QuestionTable quiz = QuizWith(c.points);
        const SheetCounts counts = Count(quiz);
        const Witnessed witnessed = CountBySettling(quiz);
        EXPECT_EQ(SheetsByLevel(counts), witnessed.levels);
        EXPECT_EQ(counts.GrazingTotal(), witnessed.grazing);
        if (c.grazing != std::uint64_t(-1)) {
            EXPECT_EQ(counts.GrazingTotal(), c.grazing);
        }
        std::uint64_t all = 0;
        for (const LevelSheets& level : counts.levels)
            all += level.sheets;
        EXPECT_EQ(all, AnswerSheets);
    }
}

TEST(CountSheets, CountsAQuizOfIntegerPowersWhoseEverySheetEndsApart)
{
    // Question k offers 0, 3^k and 2 * 3^k: the sheets write every total
    // from 0 to 3^20 - 1 in base three, once each.
    const SheetCounts counts = Count(QuizWith([](int r) {
        const double power = std::pow(3.0, r - 1);
        return Points{0, power, 2 * power};
    }));
    Levels expected{};
    expected.fill(10);
    expected[0] = 10 + (AnswerSheets - 101);
    expected[10] = 1;
    EXPECT_EQ(SheetsByLevel(counts), expected);
    EXPECT_EQ(counts.levels[5].lowest, 50);
    EXPECT_EQ(counts.levels[5].highest, 59);
    EXPECT_EQ(counts.levels[0].lowest, 0);
    EXPECT_EQ(counts.levels[0].highest, static_cast<double>(AnswerSheets - 1));
    EXPECT_EQ(counts.highest, static_cast<double>(AnswerSheets - 1));
    EXPECT_TRUE(counts.grazing.empty());
}

TEST(CountSheets, NamesTheThresholdEachGrazingSheetShowsAs)
{
    // Questions 1-10 hold tenths that add up to a hair below 50 or 100 on
    // some sheets; the rest score nothing.
    const QuestionTable quiz = QuizWith([](int r) {
        if (r == 1)
            return Points{0.1, 0.1, 50.1};
        return r <= 10 ? Points{1.1, 4.9, 4.9} : Points{0, 0, 0};
    });
    const SheetCounts counts = Count(quiz);
    ASSERT_FALSE(counts.grazing.empty());
    std::uint64_t witnessed = 0;
    for (int sheet = 0; sheet < 59049; ++sheet) { // 3^10; the rest triple each
        double total = 0;
        for (int q = 0, rest = sheet; q < 10; ++q, rest /= 3)
            total = total + NumberOrZero(quiz(q + 1, 4 + rest % 3));
        if (LevelOf(total) != LevelOf(Shown(total)))
            witnessed += 59049;
    }
    EXPECT_EQ(counts.GrazingTotal(), witnessed);
    for (const GrazingSheets& graze : counts.grazing) {
        SCOPED_TRACE(graze.shown);
        EXPECT_EQ(std::fmod(graze.shown, 10), 0);
        EXPECT_EQ(graze.shownLevel, LevelOf(graze.shown));
        EXPECT_NE(graze.ratedLevel, graze.shownLevel);
    }
}

TEST(CountSheets, FindsTheLevelsAQuizCannotReachAndTheTotalsOfEach)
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
        const SheetCounts counts = Count(QuizWith(c.points));
        EXPECT_EQ(counts.lowest, c.lowest);
        EXPECT_EQ(counts.highest, c.highest);
        for (int level = 0; level < LevelCount; ++level) {
            SCOPED_TRACE(level);
            const LevelSheets& sheets = counts.levels[static_cast<std::size_t>(level)];
            EXPECT_EQ(sheets.sheets == 0, c.unreachable.count(level) == 1);
            if (sheets.sheets > 0) {
                EXPECT_EQ(LevelOf(sheets.lowest), level);
                EXPECT_EQ(LevelOf(sheets.highest), level);
                EXPECT_LE(sheets.lowest, sheets.highest);
            }
        }
    }
}

TEST(CountSheets, AgreesWithEveryWayOfPlayingTheQuizInTheGame)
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

    std::map<std::string, std::uint64_t> playsByTitle;
    std::uint64_t grazing = 0;
    double lowest = 1e9;
    double highest = -1e9;
    for (int sheet = 0; sheet < 729; ++sheet) {
        flow.Reset();
        ASSERT_EQ(loader.LoadPath("/q/quiz.dat"), QuestionLoader::Outcome::Loaded);
        flow.ButtonPressed(BoardButton::Left); // start
        for (int q = 0, rest = sheet; q < 20; ++q, rest /= 3)
            flow.ButtonPressed(BoardButtons[q < 6 ? rest % 3 : 0]);
        ASSERT_EQ(state.screen, Screen::Result);
        ++playsByTitle[state.levelTitle];
        const double score = state.score.number();
        lowest = std::min(lowest, score);
        highest = std::max(highest, score);
        // The score as the board shows it, rated.
        const double shown = ParseNumber(board[BoardElement::Score].caption).value();
        grazing += LevelOf(shown) != LevelOf(score) ? 1 : 0;
    }

    // Each of the fourteen questions that score nothing triples the sheets
    // of every score.
    constexpr std::uint64_t same = 4782969; // 3^14
    const SheetCounts counts = Count(table);
    EXPECT_EQ(counts.lowest, lowest);
    EXPECT_EQ(counts.highest, highest);
    for (int level = 0; level < LevelCount; ++level) {
        const std::string title(LevelTitleTable[static_cast<std::size_t>(level)]);
        SCOPED_TRACE(title);
        EXPECT_EQ(counts.levels[static_cast<std::size_t>(level)].sheets, playsByTitle[title] * same);
    }
    EXPECT_EQ(counts.GrazingTotal(), grazing * same);
}

TEST(CountSheets, CountsSheetsThatMeetOnOneScore)
{
    // Every question offers 0, 5 and 5: a score of 5k is reached by the
    // C(20, k) * 2^k sheets that pick a five k times.
    std::array<std::uint64_t, 21> atScore{};
    std::uint64_t choose = 1; // C(20, k)
    for (std::uint64_t k = 0; k <= 20; ++k) {
        atScore[k] = choose << k;
        choose = choose * (20 - k) / (k + 1);
    }
    Levels expected{};
    for (std::size_t level = 0; level < 10; ++level)
        expected[level] = atScore[2 * level] + atScore[2 * level + 1];
    expected[10] = atScore[20];
    EXPECT_EQ(SheetsByLevel(Count(QuizWith([](int) { return Points{0, 5, 5}; }))), expected);
}

TEST(CountSheets, EndsEarlyWhenAskedToStop)
{
    std::stop_source stop;
    stop.request_stop();
    EXPECT_FALSE(CountSheets(QuizWith([](int r) { return Points{0, 1e-8 * r, 2e-8 * r}; }), stop.get_token()));
}

} // namespace
} // namespace ordavia::dat
