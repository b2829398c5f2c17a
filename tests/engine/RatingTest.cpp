/*
 * Checks how a score becomes one of eleven levels, and that a rating fills the caller's two tables
 * with the title and comment of every level. The returned level is the index into both. Bands are
 * ten points wide, 100 alone is the top level, and scores outside 0 to 100 get level 0.
 */
#include "Rating.h"

#include <gtest/gtest.h>

#include <iterator>
#include <limits>

namespace ordavia {
namespace {

struct Band {
    double score;
    int level;
};

TEST(Rating, ScoreBands)
{
    // A fraction stays in the band it started in: 9.99 is still 0 and 19.5 still 1. The top level
    // takes 100 exactly, so 100.5 falls to 0 just as -1 does.
    const Band bands[] = {
        {0, 0},    {9, 0},    {9.99, 0},  {10, 1},  {19, 1},  {19.5, 1}, {20, 2},   {30, 3},
        {40, 4},   {50, 5},   {60, 6},    {70, 7},  {80, 8},  {89.9, 8}, {90, 9},   {99, 9},
        {99.5, 9}, {100, 10}, {100.5, 0}, {101, 0}, {250, 0}, {-1, 0},   {-100, 0},
    };
    for (const Band& band : bands) {
        SCOPED_TRACE(band.score);
        LevelTexts titles, comments;
        EXPECT_EQ(Rate(band.score, titles, comments), band.level);
    }
}

// The eleven levels word for word, each rated from a score of its band.
TEST(Rating, NamesEveryLevelAndCommentsOnIt)
{
    const struct {
        double score;
        const char* title;
        const char* comment;
    } levels[] = {
        {0, "小学生", "あなたには公平な判断力が欠けています。人を裁くのはやめた方が良いでしょう。"},
        {10, "中学生", "公平に判断するには私情が入ってしまうようです。もっと公平の目を持ちましょう。"},
        {20, "高校生", "受験勉強もいいですが、判断力も養いましょう。"},
        {30, "大学生", "合コンばかりしてないで、社会に出るためにもっと勉強しましょう。"},
        {40, "専業主婦", "マスメディアに意見を左右されないために、ワイドショーを見るのを控えましょう。"},
        {50, "社会人", "一般的な判断力はあります。問題なく日常生活を送れるでしょう"},
        {60, "法律事務員", "さらなるキャリアアップを目指してもっと法律を勉強しましょう。"},
        {70, "地方裁判所裁判官",
         "かなりの判断力はありますが、まだまだ判断の公平性にムラがあるようです。もっと精進しましょう。"},
        {80, "高等裁判所裁判官", "判断力は一流の域に達しています。しかし最高裁に行くにはさらなる努力が必要です。"},
        {90, "最高裁判所裁判官", "この国のトップレベルの判断力を有しています。あと一歩でNo1の座になれるでしょう。"},
        {100, "最高裁判所長官",
         "この国で最高の判断力を有してます。まだ法曹界に入っていないのなら司法試験を受けることをお勧めします。"},
    };
    // The index into `levels` is also the expected level, so the entries have to stay in order,
    // one for each level.
    static_assert(std::size(levels) == LevelCount);
    for (int level = 0; level < LevelCount; ++level) {
        const auto& expected = levels[level];
        SCOPED_TRACE(expected.title);
        LevelTexts titles, comments;
        ASSERT_EQ(Rate(expected.score, titles, comments), level);
        EXPECT_EQ(titles[level], expected.title);
        EXPECT_EQ(comments[level], expected.comment);
        // Every rating fills both whole tables, whatever the score.
        for (int other = 0; other < LevelCount; ++other) {
            EXPECT_EQ(titles[other], levels[other].title);
            EXPECT_EQ(comments[other], levels[other].comment);
        }
    }
}

TEST(Rating, FillsBothTablesTheSameEveryTime)
{
    LevelTexts titles, comments;
    Rate(55, titles, comments);

    // A second rating (a second quiz in the same run) overwrites, never appends.
    LevelTexts again = titles, againComments = comments;
    // The scores 55 and 100 have different levels, yet the tables must come out equal.
    Rate(100, again, againComments);
    EXPECT_EQ(again, titles);
    EXPECT_EQ(againComments, comments);
}

TEST(Rating, NotANumberIsTheLowestLevel)
{
    LevelTexts titles, comments;
    // Ordered comparisons with NaN are false, so it fits no band; the result must still be a
    // usable index.
    EXPECT_EQ(Rate(std::numeric_limits<double>::quiet_NaN(), titles, comments), 0);
}

} // namespace
} // namespace ordavia
