#pragma once

#include "Totals.h"

#include <QLabel>
#include <QString>
#include <QTimer>
#include <QWidget>

#include <string_view>

namespace ordavia::editor {

namespace OutcomePanelTexts {
inline constexpr std::string_view Title = "クイズの結果";
inline constexpr std::string_view Lowest = "最低";
inline constexpr std::string_view Highest = "最高";
// %1 a score as the game shows it.
inline constexpr std::string_view Points = "%1点";
// %1 a number of answer sheets.
inline constexpr std::string_view Sheets = "%1通り";
// %1 Lowest or Highest, %2 the total, %3 the level it rates.
inline constexpr std::string_view TotalWithLevel = "%1 %2（%3）";
// %1 every way of answering.
inline constexpr std::string_view ChartCaption = "1問に1つずつ答えを選ぶ答え方が、どのレベルになるか（全部で%1）";
inline constexpr std::string_view ChartName = "レベルごとの答え方の割合";
inline constexpr std::string_view Unreachable = "到達できません";
inline constexpr std::string_view BelowShown = "0.1%未満";
// The scores a level takes: %1 the threshold below it, %2 the one above.
inline constexpr std::string_view Between = "%1〜%2点未満";
// %1 the lowest threshold, %2 the highest.
inline constexpr std::string_view BelowOrAbove = "%1点未満か%2点超";
// %1 the highest threshold.
inline constexpr std::string_view Exactly = "%1点ちょうど";
// A level's row at length: %1 its title, %2 its scores, %3 its share;
// %4 its sheets, %5 the lowest total they end on, %6 the highest.
inline constexpr std::string_view RowUnreached = "%1（%2）：%3";
inline constexpr std::string_view RowReached = "%1（%2）：%3、%4、合計点 %5";
inline constexpr std::string_view RowReachedRange = "%1（%2）：%3、%4、合計点 %5〜%6";
inline constexpr std::string_view Counting = "数えています…";
// %1 a level's title, %2 its share.
inline constexpr std::string_view NamedLevel = "「%1」（%2）";
// %1 the level that most sheets reach, %2 the one that fewest reach, each a NamedLevel.
inline constexpr std::string_view MostAndLeastLikely = "いちばん多いのは%1、いちばん少ないのは%2。";
// %1 the one level, a NamedLevel.
inline constexpr std::string_view OneLevel = "どの答え方でも同じレベルになります：%1";
// %1 the levels' titles.
inline constexpr std::string_view UnreachableLevels = "どの答え方でも到達できないレベル：%1";
inline constexpr std::string_view EveryLevel = "どのレベルにも到達できます。";
// %1 the warning.
inline constexpr std::string_view Warning = "警告：%1";
inline constexpr std::string_view UnreadPoints = "数値として読めない点数は、ゲームと同じく0点として数えています。";
// Between the items of a list.
inline constexpr std::string_view ListSeparator = "、";
} // namespace OutcomePanelTexts

// "50〜60点未満", "10点未満か100点超", "100点ちょうど": the scores a level
// takes.
QString LevelRangeText(int level);

// How the answer sheets fall across the eleven levels: a row for each
// level, its title and the scores it takes, a bar as long as its share of
// the most common level's, and the share; levels that no sheet reaches are
// said in words. Pointing at a row tells its exact count.
class LevelChart : public QWidget {
    Q_OBJECT
public:
    explicit LevelChart(QWidget* parent = nullptr);

    void SetCounts(const dat::SheetCounts& counts);
    // What a level's row says at length (its tooltip): its title and range,
    // its share or why it has none, the number of sheets and the totals
    // they end on.
    QString RowText(int level) const;
    QString ShareText(int level) const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    bool event(QEvent* event) override;

private:
    int RowHeight() const;
    int LabelWidth() const;
    int RangeWidth() const;
    int ValueWidth() const;
    int LevelAt(QPoint point) const;

    dat::SheetCounts counts_;
};

// What the quiz will do to its players: the lowest and highest total, the
// chart, the most and least likely levels, and the scores the game shows
// otherwise than it rates them. A count takes a moment on a large quiz:
// while it runs the chart stays as it was, and soon says that it counts.
class OutcomePanel : public QWidget {
    Q_OBJECT
public:
    explicit OutcomePanel(QWidget* parent = nullptr);

    // A new count has begun.
    void Counting();
    // `unreadPoints`: some point cannot be read, and counts as 0.
    void Show(const dat::SheetCounts& counts, bool unreadPoints);

    const dat::SheetCounts& Counts() const { return counts_; }
    LevelChart* Chart() const { return chart_; }
    QString TotalsText() const { return totals_->text(); }
    QString SummaryText() const { return summary_->text(); }
    QString NoteText() const { return note_->text(); }
    // Shown once a count has taken longer than a moment.
    bool SaysCounting() const { return !busy_->isHidden(); }

private:
    dat::SheetCounts counts_;
    QLabel* totals_ = nullptr;
    QLabel* caption_ = nullptr;
    LevelChart* chart_ = nullptr;
    QLabel* busy_ = nullptr;
    QLabel* summary_ = nullptr;
    QLabel* note_ = nullptr;
    QTimer busyAfter_;
};

} // namespace ordavia::editor
