#include "OutcomePanel.h"

#include "Cell.h"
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

const QColor BarColour(0x3D, 0x6F, 0xB6);
// Dark enough to read, apart from the counted levels by its slant as well.
const QColor NoBarText(0x55, 0x55, 0x55);

QString Title(int level)
{
    return FromUtf8(LevelTitleTable.at(static_cast<std::size_t>(level)));
}

QString Count(std::uint64_t sheets)
{
    return QLocale().toString(static_cast<qulonglong>(sheets)) + FromUtf8(OutcomePanelTexts::Sheets);
}

QString Score(double score)
{
    return FromUtf8(FormatNumber(score)) + FromUtf8(OutcomePanelTexts::Points);
}

QString ScoreWithLevel(std::string_view which, double score)
{
    LevelTexts titles;
    LevelTexts comments;
    const int level = Rate(score, titles, comments);
    return FromUtf8(which) + QLatin1Char(' ') + Score(score) + QStringLiteral("（") + Title(level) +
           QStringLiteral("）");
}

} // namespace

LevelChart::LevelChart(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("levelChart"));
    setAccessibleName(FromUtf8(OutcomePanelTexts::ChartName));
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

void LevelChart::SetCounts(const dat::SheetCounts& counts)
{
    counts_ = counts;
    QStringList rows;
    for (int level = 0; level < LevelCount; ++level)
        rows.append(RowText(level));
    setAccessibleDescription(rows.join(QStringLiteral("、")));
    update();
}

QString LevelChart::ShareText(int level) const
{
    const auto index = static_cast<std::size_t>(level);
    switch (counts_.reach.levels.at(index)) {
    case dat::Reach::Unreachable: return FromUtf8(OutcomePanelTexts::Unreachable);
    case dat::Reach::Unknown: return FromUtf8(OutcomePanelTexts::NotCounted);
    case dat::Reach::Reachable: break;
    }
    if (!counts_.reach.complete)
        return FromUtf8(OutcomePanelTexts::ReachedUncounted);
    const double share = 100.0 * static_cast<double>(counts_.levels.at(index)) / static_cast<double>(dat::AnswerSheets);
    if (share < 0.05)
        return FromUtf8(OutcomePanelTexts::BelowShown);
    return QLocale().toString(share, 'f', 1) + QLatin1Char('%');
}

QString LevelChart::RowText(int level) const
{
    QString text = Title(level) + QStringLiteral("：") + ShareText(level);
    if (counts_.reach.complete && counts_.reach.levels.at(static_cast<std::size_t>(level)) == dat::Reach::Reachable)
        text += QStringLiteral("（") + Count(counts_.levels.at(static_cast<std::size_t>(level))) + QStringLiteral("）");
    return text;
}

int LevelChart::RowHeight() const
{
    return fontMetrics().height() + 8;
}

int LevelChart::LabelWidth() const
{
    int width = 0;
    for (int level = 0; level < LevelCount; ++level)
        width = std::max(width, fontMetrics().horizontalAdvance(Title(level)));
    return width;
}

QSize LevelChart::sizeHint() const
{
    return {LabelWidth() + 200, RowHeight() * LevelCount + 2};
}

QSize LevelChart::minimumSizeHint() const
{
    return {LabelWidth() + 120, RowHeight() * LevelCount + 2};
}

int LevelChart::LevelAt(QPoint point) const
{
    const int level = point.y() / RowHeight();
    return level >= 0 && level < LevelCount ? level : -1;
}

bool LevelChart::event(QEvent* event)
{
    if (event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
        const int level = LevelAt(help->pos());
        if (level >= 0)
            QToolTip::showText(help->globalPos(), RowText(level), this);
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
    const int gap = 8;
    const int valueWidth = fontMetrics().horizontalAdvance(QStringLiteral("100.0%")) + gap;
    const int barLeft = labelWidth + gap;
    const int barRoom = std::max(0, width() - barLeft - valueWidth);
    const std::uint64_t most = *std::max_element(counts_.levels.begin(), counts_.levels.end());

    for (int level = 0; level < LevelCount; ++level) {
        const auto index = static_cast<std::size_t>(level);
        const QRect row(0, level * rowHeight, width(), rowHeight);
        painter.setPen(palette().color(QPalette::WindowText));
        painter.drawText(QRect(0, row.top(), labelWidth, rowHeight), Qt::AlignRight | Qt::AlignVCenter, Title(level));

        const bool counted = counts_.reach.complete && counts_.reach.levels[index] == dat::Reach::Reachable;
        int valueLeft = barLeft;
        if (counted && most > 0) {
            // Every reached level keeps a sliver, however few its sheets.
            const double length =
                static_cast<double>(barRoom) * static_cast<double>(counts_.levels[index]) / static_cast<double>(most);
            const QRectF bar(barLeft, row.top() + 3, std::max(2.0, length), rowHeight - 6);
            painter.setPen(Qt::NoPen);
            painter.setBrush(BarColour);
            painter.drawRect(bar);
            valueLeft = static_cast<int>(bar.right()) + gap / 2;
        }
        QFont font = painter.font();
        font.setItalic(!counted);
        painter.setFont(font);
        painter.setPen(counted ? palette().color(QPalette::WindowText) : NoBarText);
        painter.drawText(QRect(valueLeft, row.top(), width() - valueLeft, rowHeight), Qt::AlignLeft | Qt::AlignVCenter,
                         ShareText(level));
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
    note_ = new QLabel(this);
    note_->setObjectName(QStringLiteral("outcomeNote"));
    for (QLabel* label : {totals_, caption_, note_}) {
        label->setTextFormat(Qt::PlainText);
        label->setWordWrap(true);
    }
    layout->addWidget(totals_);
    layout->addWidget(caption_);
    layout->addWidget(chart_);
    layout->addWidget(note_);
    layout->addStretch(1);
}

void OutcomePanel::Show(dat::SheetCounts counts, bool unreadPoints)
{
    counts.totals = {};
    counts_ = counts;
    totals_->setText(ScoreWithLevel(OutcomePanelTexts::Lowest, counts.reach.lowest) + QLatin1Char('\n') +
                     ScoreWithLevel(OutcomePanelTexts::Highest, counts.reach.highest));
    caption_->setText(FromUtf8(OutcomePanelTexts::ChartCaption) + Count(dat::AnswerSheets) + QStringLiteral("）"));
    chart_->SetCounts(counts);

    QStringList notes;
    if (!counts.reach.complete) {
        notes.append(FromUtf8(OutcomePanelTexts::TooMany));
    } else {
        QStringList unreachable;
        for (int level = 0; level < LevelCount; ++level)
            if (counts.reach.levels[static_cast<std::size_t>(level)] == dat::Reach::Unreachable)
                unreachable.append(Title(level));
        notes.append(unreachable.isEmpty()
                         ? FromUtf8(OutcomePanelTexts::EveryLevel)
                         : FromUtf8(OutcomePanelTexts::UnreachableLevels) + unreachable.join(QStringLiteral("、")));
    }
    if (unreadPoints)
        notes.append(FromUtf8(OutcomePanelTexts::UnreadPoints));
    note_->setText(notes.join(QLatin1Char('\n')));
}

} // namespace ordavia::editor
