#pragma once

#include "GameState.h"

#include <array>
#include <string_view>

namespace ordavia {

// Index by index: the level title and the comment shown under the score.
inline constexpr std::array<std::string_view, LevelCount> LevelTitleTable = {
    "小学生",     "中学生",           "高校生",           "大学生",           "専業主婦",       "社会人",
    "法律事務員", "地方裁判所裁判官", "高等裁判所裁判官", "最高裁判所裁判官", "最高裁判所長官",
};

inline constexpr std::array<std::string_view, LevelCount> LevelCommentTable = {
    "あなたには公平な判断力が欠けています。人を裁くのはやめた方が良いでしょう。",
    "公平に判断するには私情が入ってしまうようです。もっと公平の目を持ちましょう。",
    "受験勉強もいいですが、判断力も養いましょう。",
    "合コンばかりしてないで、社会に出るためにもっと勉強しましょう。",
    "マスメディアに意見を左右されないために、ワイドショーを見るのを控えましょう。",
    "一般的な判断力はあります。問題なく日常生活を送れるでしょう",
    "さらなるキャリアアップを目指してもっと法律を勉強しましょう。",
    "かなりの判断力はありますが、まだまだ判断の公平性にムラがあるようです。もっと精進しましょう。",
    "判断力は一流の域に達しています。しかし最高裁に行くにはさらなる努力が必要です。",
    "この国のトップレベルの判断力を有しています。あと一歩でNo1の座になれるでしょう。",
    "この国で最高の判断力を有してます。まだ法曹界に入っていないのなら司法試験を受けることをお勧めします。",
};

// Fills the level titles and comments and returns the level index 0-10 of
// the score. A score above 100 gets level 0, as a score below 10 does.
int Rate(double score, LevelTexts& levelTitles, LevelTexts& levelComments);

} // namespace ordavia
