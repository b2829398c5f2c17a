/*
 * Puts a count of answer sheets into words and into a bar chart of the levels they reach. Counting
 * starts a single-shot timer, and unless Show comes first the panel says that it counts and greys
 * the chart; Show stops the timer and fills the labels and the chart from one SheetCounts. The
 * panel and the chart keep a copy each, so that the chart can repaint and answer tooltips on its
 * own. Titles and shares come from the same helpers in the summary, the rows and the tooltips, so
 * that they agree.
 */
#include "OutcomePanel.h"

#include "Cell.h"
#include "Filled.h"
#include "QtText.h"
#include "Rating.h"

#include <QEvent>
#include <QHelpEvent>
#include <QLocale>
#include <QPainter>
#include <QToolTip>
#include <QVBoxLayout>

#include <algorithm>

namespace ordavia::editor {

namespace {

using ui::FromUtf8;

// Room between the chart's columns.
constexpr int Gap = 8;

const QColor BarColour(0x3D, 0x6F, 0xB6);
// Dark enough to read, apart from the counted levels by its slant as well.
const QColor NoBarText(0x55, 0x55, 0x55);

// A busy note for a count that ends within a moment would only flicker.
constexpr int BusyAfterMs = 200;

using Parts = std::initializer_list<std::string_view>;

// A template of OutcomePanelTexts filled.
QString Said(std::string_view text, Parts parts)
{
    // The parts are views, some of them of temporaries such as CountText's result, which live
    // until the caller's statement ends: the filling must be done here and no view kept.
    return FromUtf8(Filled(text, parts));
}

std::string_view TitleText(int level)
{
    return LevelTitleTable.at(static_cast<std::size_t>(level));
}

QString Title(int level)
{
    return FromUtf8(TitleText(level));
}

std::string CountText(std::uint64_t sheets)
{
    return Filled(OutcomePanelTexts::Sheets, {QLocale().toString(static_cast<qulonglong>(sheets)).toStdString()});
}

std::string ScoreText(double score)
{
    return Filled(OutcomePanelTexts::Points, {FormatNumber(score)});
}

QString ScoreWithLevel(std::string_view which, double score)
{
    LevelTexts titles;
    LevelTexts comments;
    const int level = Rate(score, titles, comments);
    return Said(OutcomePanelTexts::TotalWithLevel, {which, ScoreText(score), TitleText(level)});
}

double Share(std::uint64_t sheets)
{
    return 100.0 * static_cast<double>(sheets) / static_cast<double>(dat::AnswerSheets);
}

std::string SharePhrase(std::uint64_t sheets)
{
    const double share = Share(sheets);
    // Below 0.05 one decimal would round to 0.0% and read as unreached: 0.04 becomes "0.1%未満",
    // while 0.06 becomes 0.1%. A count of zero must be caught earlier, as ShareText does.
    if (share < 0.05)
        return std::string(OutcomePanelTexts::BelowShown);
    return (QLocale().toString(share, 'f', 1) + QLatin1Char('%')).toStdString();
}

QString ShareOf(std::uint64_t sheets)
{
    return FromUtf8(SharePhrase(sheets));
}

} // namespace

QString LevelRangeText(int level)
{
    // Level 0 lies on both sides of the thresholds, and the last level is the top threshold
    // itself. In between, a level takes the entries before and at its own index: with thresholds
    // 10, 20 and so on up to 100, level 5 reads entries 4 and 5 and gives "50〜60点未満".
    const auto& thresholds = dat::LevelThresholds;
    if (level == 0)
        return Said(OutcomePanelTexts::BelowOrAbove,
                    {FormatNumber(thresholds.front()), FormatNumber(thresholds.back())});
    if (level == LevelCount - 1)
        return Said(OutcomePanelTexts::Exactly, {FormatNumber(thresholds.back())});
    const auto index = static_cast<std::size_t>(level);
    return Said(OutcomePanelTexts::Between,
                {FormatNumber(thresholds.at(index - 1)), FormatNumber(thresholds.at(index))});
}

LevelChart::LevelChart(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("levelChart"));
    setAccessibleName(FromUtf8(OutcomePanelTexts::ChartName));
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    // Pointing at a row tells its count.
    setMouseTracking(true);
}

void LevelChart::SetCounts(const dat::SheetCounts& counts)
{
    // Stored first, because RowText reads counts_. The rows go into the accessible description
    // since a screen reader can tell nothing from a painted chart.
    counts_ = counts;
    QStringList rows;
    for (int level = 0; level < LevelCount; ++level)
        rows.append(RowText(level));
    setAccessibleDescription(rows.join(FromUtf8(OutcomePanelTexts::ListSeparator)));
    update();
}

QString LevelChart::ShareText(int level) const
{
    const std::uint64_t sheets = counts_.levels.at(static_cast<std::size_t>(level)).sheets;
    if (sheets == 0)
        return FromUtf8(OutcomePanelTexts::Unreachable);
    return ShareOf(sheets);
}

QString LevelChart::RowText(int level) const
{
    const dat::LevelSheets& reached = counts_.levels.at(static_cast<std::size_t>(level));
    const std::string title(TitleText(level));
    const std::string range = LevelRangeText(level).toStdString();
    const std::string share = ShareText(level).toStdString();
    if (reached.sheets == 0)
        return Said(OutcomePanelTexts::RowUnreached, {title, range, share});
    if (reached.highest != reached.lowest)
        return Said(OutcomePanelTexts::RowReachedRange, {title, range, share, CountText(reached.sheets),
                                                         ScoreText(reached.lowest), ScoreText(reached.highest)});
    return Said(OutcomePanelTexts::RowReached,
                {title, range, share, CountText(reached.sheets), ScoreText(reached.lowest)});
}

int LevelChart::RowHeight() const
{
    // Painting, hit testing, the tooltip's area and the size hints take their row height from
    // here, so that they stay aligned when the font changes.
    return fontMetrics().height() + 5;
}

int LevelChart::LabelWidth() const
{
    int width = 0;
    for (int level = 0; level < LevelCount; ++level)
        width = std::max(width, fontMetrics().horizontalAdvance(Title(level)));
    return width;
}

int LevelChart::RangeWidth() const
{
    int width = 0;
    for (int level = 0; level < LevelCount; ++level)
        width = std::max(width, fontMetrics().horizontalAdvance(LevelRangeText(level)));
    return width;
}

// The widest share a row can show: a full one, one too small to show, or
// "到達できません" in its italic face, with the room its slant takes.
int LevelChart::ValueWidth() const
{
    QFont slanted = font();
    slanted.setItalic(true);
    const QFontMetrics italic(slanted);
    return std::max(
        {fontMetrics().horizontalAdvance(QStringLiteral("100.0%")),
         fontMetrics().horizontalAdvance(FromUtf8(OutcomePanelTexts::BelowShown)),
         italic.horizontalAdvance(FromUtf8(OutcomePanelTexts::Unreachable)) + italic.averageCharWidth() / 2});
}

QSize LevelChart::sizeHint() const
{
    return {minimumSizeHint().width() + 120, RowHeight() * LevelCount + 2};
}

// Each column whole beside the least bar.
QSize LevelChart::minimumSizeHint() const
{
    // The sum follows the layout in paintEvent: title, gap, range, gap, the least bar of 2 pixels,
    // half a gap, value. A change to one needs the other, or the value is cut off at the least
    // width.
    return {LabelWidth() + Gap + RangeWidth() + Gap + 2 + Gap / 2 + ValueWidth(), RowHeight() * LevelCount + 2};
}

int LevelChart::LevelAt(QPoint point) const
{
    // Integer division gives the row: at a row height of 20, y = 45 is row 2. It rounds towards
    // zero, so y = -3 would give 0, and the sign is tested on its own. The strip below the last
    // row gives -1.
    const int level = point.y() / RowHeight();
    return point.y() >= 0 && level < LevelCount ? level : -1;
}

bool LevelChart::event(QEvent* event)
{
    if (event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
        const int level = LevelAt(help->pos());
        // The rectangle given is the row's, so that the tip goes away once the pointer leaves it
        // and the next row can show its own.
        if (level >= 0)
            QToolTip::showText(help->globalPos(), RowText(level), this,
                               QRect(0, level * RowHeight(), width(), RowHeight()));
        else
            QToolTip::hideText();
        return true;
    }
    return QWidget::event(event);
}

void LevelChart::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const int rowHeight = RowHeight();
    const int labelWidth = LabelWidth();
    const int rangeLeft = labelWidth + Gap;
    const int valueWidth = ValueWidth() + Gap; // after the longest bar
    const int barLeft = rangeLeft + RangeWidth() + Gap;
    // At the least width this would be negative, 2 + Gap / 2 - Gap = -2; held at 0, the bars keep
    // their 2 pixels and the value still fits.
    const int barRoom = std::max(0, width() - barLeft - valueWidth);
    // The bars are scaled to the largest level, which fills barRoom: with 200 pixels of room and a
    // largest count of 1000, 250 sheets give 50 pixels, and 3 sheets, 0.6 of a pixel, are raised
    // to 2. `most` stays 0 when no level is reached, but the division is made for reached levels
    // alone.
    std::uint64_t most = 0;
    for (const dat::LevelSheets& level : counts_.levels)
        most = std::max(most, level.sheets);
    const QColor text = palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::WindowText);

    for (int level = 0; level < LevelCount; ++level) {
        const std::uint64_t sheets = counts_.levels[static_cast<std::size_t>(level)].sheets;
        const QRect row(0, level * rowHeight, width(), rowHeight);
        painter.setPen(text);
        painter.drawText(QRect(0, row.top(), labelWidth, rowHeight), Qt::AlignRight | Qt::AlignVCenter, Title(level));
        painter.setPen(NoBarText);
        painter.drawText(QRect(rangeLeft, row.top(), barLeft - rangeLeft, rowHeight), Qt::AlignLeft | Qt::AlignVCenter,
                         LevelRangeText(level));

        int valueLeft = barLeft;
        if (sheets > 0) {
            // Every reached level keeps a sliver, however few its sheets.
            const double length =
                static_cast<double>(barRoom) * static_cast<double>(sheets) / static_cast<double>(most);
            const QRectF bar(barLeft, row.top() + 3, std::max(2.0, length), rowHeight - 6);
            painter.setPen(Qt::NoPen);
            painter.setBrush(isEnabled() ? BarColour : BarColour.lighter(160));
            painter.drawRect(bar);
            valueLeft = static_cast<int>(bar.right()) + Gap / 2;
        }
        QFont font = painter.font();
        font.setItalic(sheets == 0);
        painter.setFont(font);
        painter.setPen(sheets > 0 ? text : NoBarText);
        painter.drawText(QRect(valueLeft, row.top(), width() - valueLeft, rowHeight), Qt::AlignLeft | Qt::AlignVCenter,
                         ShareText(level));
        // Put back upright, or the next row's title and range would be drawn slanted after an
        // unreached level.
        font.setItalic(false);
        painter.setFont(font);
    }
}

OutcomePanel::OutcomePanel(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("outcomePanel"));
    setAccessibleName(FromUtf8(OutcomePanelTexts::Title));
    auto* layout = new QVBoxLayout(this);
    totals_ = new QLabel(this);
    totals_->setObjectName(QStringLiteral("totals"));
    caption_ = new QLabel(this);
    chart_ = new LevelChart(this);
    busy_ = new QLabel(FromUtf8(OutcomePanelTexts::Counting), this);
    busy_->setObjectName(QStringLiteral("countingNote"));
    // Hidden explicitly, or it would appear together with the panel; Counting and SaysCounting
    // read this same state.
    busy_->hide();
    summary_ = new QLabel(this);
    summary_->setObjectName(QStringLiteral("outcomeSummary"));
    note_ = new QLabel(this);
    note_->setObjectName(QStringLiteral("outcomeNote"));
    for (QLabel* label : {totals_, caption_, busy_, summary_, note_}) {
        // Left to detect the format, a label could take text with tags in it for markup.
        label->setTextFormat(Qt::PlainText);
        label->setWordWrap(true);
    }
    caption_->setText(Said(OutcomePanelTexts::ChartCaption, {CountText(dat::AnswerSheets)}));
    layout->addWidget(totals_);
    layout->addWidget(caption_);
    layout->addWidget(chart_);
    layout->addWidget(busy_);
    layout->addWidget(summary_);
    layout->addWidget(note_);
    layout->addStretch(1);

    busyAfter_.setSingleShot(true);
    busyAfter_.setInterval(BusyAfterMs);
    connect(&busyAfter_, &QTimer::timeout, this, [this] {
        busy_->show();
        chart_->setEnabled(false);
    });
}

void OutcomePanel::Counting()
{
    // A further call while the timer runs leaves it alone, so calls at 0 and 150 ms still bring
    // the note at 200 ms. isHidden tells whether the label itself is hidden, whatever the
    // visibility of the panel around it.
    if (!busyAfter_.isActive() && busy_->isHidden())
        busyAfter_.start();
}

void OutcomePanel::Show(const dat::SheetCounts& counts, bool unreadPoints)
{
    // Stopped first, so that no late timeout greys the chart over a finished count.
    busyAfter_.stop();
    busy_->hide();
    chart_->setEnabled(true);
    counts_ = counts;
    totals_->setText(ScoreWithLevel(OutcomePanelTexts::Lowest, counts.lowest) + QLatin1Char('\n') +
                     ScoreWithLevel(OutcomePanelTexts::Highest, counts.highest));
    chart_->SetCounts(counts);

    // The reached levels, most and fewest sheets first in the rating's
    // order where two tie.
    int most = -1;
    // -1 stands for none found yet. `named` below indexes with both, so the counts must hold at
    // least one reached level. With sheets 5, 0, 9, 3 and no others, `most` ends at 2, `fewest` at
    // 3, and level 1 is among the unreachable.
    int fewest = -1;
    QStringList unreachable;
    for (int level = 0; level < LevelCount; ++level) {
        const std::uint64_t sheets = counts.levels[static_cast<std::size_t>(level)].sheets;
        if (sheets == 0) {
            unreachable.append(Title(level));
            continue;
        }
        if (most < 0 || sheets > counts.levels[static_cast<std::size_t>(most)].sheets)
            most = level;
        if (fewest < 0 || sheets < counts.levels[static_cast<std::size_t>(fewest)].sheets)
            fewest = level;
    }
    const auto named = [&counts](int level) {
        return Filled(OutcomePanelTexts::NamedLevel,
                      {TitleText(level), SharePhrase(counts.levels[static_cast<std::size_t>(level)].sheets)});
    };
    if (most == fewest)
        summary_->setText(Said(OutcomePanelTexts::OneLevel, {named(most)}));
    else
        summary_->setText(Said(OutcomePanelTexts::MostAndLeastLikely, {named(most), named(fewest)}));

    // One note to a line: which levels are out of reach, then the grazing warnings, then the
    // unread points.
    QStringList notes;
    notes.append(unreachable.isEmpty()
                     ? FromUtf8(OutcomePanelTexts::EveryLevel)
                     : Said(OutcomePanelTexts::UnreachableLevels,
                            {unreachable.join(FromUtf8(OutcomePanelTexts::ListSeparator)).toStdString()}));
    for (const dat::GrazingSheets& graze : counts.grazing)
        notes.append(Said(OutcomePanelTexts::Warning, {dat::GrazingMessage(graze)}));
    if (unreadPoints)
        notes.append(FromUtf8(OutcomePanelTexts::UnreadPoints));
    note_->setText(notes.join(QLatin1Char('\n')));
}

} // namespace ordavia::editor
