#include "Rating.h"

#include <gtest/gtest.h>

#include <limits>

namespace ordavia {
namespace {

struct Band {
    double score;
    int level;
};

TEST(Rating, ScoreBands)
{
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

TEST(Rating, FillsBothTablesTheSameEveryTime)
{
    LevelTexts titles, comments;
    Rate(55, titles, comments);
    EXPECT_EQ(titles[0], "小学生");
    EXPECT_EQ(titles[5], "社会人");
    EXPECT_EQ(titles[10], "最高裁判所長官");
    EXPECT_EQ(comments[5], "一般的な判断力はあります。問題なく日常生活を送れるでしょう");
    for (int i = 0; i < LevelCount; ++i) {
        EXPECT_EQ(titles[i], LevelTitleTable[i]);
        EXPECT_EQ(comments[i], LevelCommentTable[i]);
        EXPECT_FALSE(titles[i].empty());
        EXPECT_FALSE(comments[i].empty());
    }

    // A second rating (a second quiz in the same run) overwrites, never appends.
    LevelTexts again = titles, againComments = comments;
    Rate(100, again, againComments);
    EXPECT_EQ(again, titles);
    EXPECT_EQ(againComments, comments);
}

TEST(Rating, NotANumberIsTheLowestLevel)
{
    LevelTexts titles, comments;
    EXPECT_EQ(Rate(std::numeric_limits<double>::quiet_NaN(), titles, comments), 0);
}

} // namespace
} // namespace ordavia
