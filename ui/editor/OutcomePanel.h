#pragma once

#include "Totals.h"

#include <QLabel>
#include <QString>
#include <QWidget>

#include <string_view>

namespace ordavia::editor {

namespace OutcomePanelTexts {
inline constexpr std::string_view Title = "クイズの結果";
inline constexpr std::string_view Lowest = "最低";
inline constexpr std::string_view Highest = "最高";
inline constexpr std::string_view Points = "点";
inline constexpr std::string_view Sheets = "通り";
inline constexpr std::string_view ChartCaption = "1問に1つずつ答えを選ぶ答え方が、どのレベルになるか（全部で";
inline constexpr std::string_view ChartName = "レベルごとの答え方の割合";
inline constexpr std::string_view Unreachable = "到達できません";
inline constexpr std::string_view NotCounted = "数えていません";
inline constexpr std::string_view ReachedUncounted = "到達できます（数は数えていません）";
inline constexpr std::string_view BelowShown = "0.1%未満";
inline constexpr std::string_view TooMany = "答え方で変わる合計点が多すぎるため、レベルごとの答え方は数えていません。到"
                                            "達できると分かっているのは、最低点と最高点のレベルだけです。";
inline constexpr std::string_view UnreachableLevels = "どの答え方でも到達できないレベル：";
inline constexpr std::string_view EveryLevel = "どのレベルにも到達できます。";
inline constexpr std::string_view UnreadPoints = "数値として読めない点数は、ゲームと同じく0点として数えています。";
} // namespace OutcomePanelTexts

// How the answer sheets fall across the eleven levels: a bar for each
// level, labelled with its title, as long as its share of the most common
// level's; the share and the exact count beside it, and levels that no sheet
// reaches said in words.
class LevelChart : public QWidget {
    Q_OBJECT
public:
    explicit LevelChart(QWidget* parent = nullptr);

    void SetCounts(const dat::SheetCounts& counts);
    // What a level's row says: its title, its share or why it has none, and
    // the number of sheets.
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
    int LevelAt(QPoint point) const;

    dat::SheetCounts counts_;
};

// What the quiz will do to its players: the lowest and highest total and
// the chart, updated as the quiz changes.
class OutcomePanel : public QWidget {
    Q_OBJECT
public:
    explicit OutcomePanel(QWidget* parent = nullptr);

    // `unreadPoints`: some point cannot be read, and counts as 0. The
    // distinct totals are not shown, and are not kept.
    void Show(dat::SheetCounts counts, bool unreadPoints);

    const dat::SheetCounts& Counts() const { return counts_; }
    LevelChart* Chart() const { return chart_; }
    QString TotalsText() const { return totals_->text(); }
    QString NoteText() const { return note_->text(); }

private:
    dat::SheetCounts counts_;
    QLabel* totals_ = nullptr;
    QLabel* caption_ = nullptr;
    LevelChart* chart_ = nullptr;
    QLabel* note_ = nullptr;
};

} // namespace ordavia::editor
