#include "StatusBar.h"

#include "Twips.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QPainter>

namespace ordavia::ui {

namespace {

// Around the panels, in twips: a strip above them and a gap between them.
constexpr int PanelTop = 30;
constexpr int PanelGap = 30;
constexpr int TextIndent = 45;

// Whatever the system's language, the words in a date or a time (a month's
// name, 午前 and 午後) are Japanese.
const QLocale& Words()
{
    static const QLocale japanese(QLocale::Japanese, QLocale::Japan);
    return japanese;
}

// A screen reader is told that the bar is a status bar.
QAccessibleInterface* StatusBarAccessible(const QString& key, QObject* object)
{
    if (key == QLatin1String(StatusBar::staticMetaObject.className()) && object != nullptr && object->isWidgetType())
        return new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::StatusBar);
    return nullptr;
}

} // namespace

ClockFormats ShortClockFormats(const QLocale& system)
{
    const QLocale& formats = system.language() == QLocale::C ? Words() : system;
    return {formats.dateFormat(QLocale::ShortFormat), formats.timeFormat(QLocale::ShortFormat)};
}

bool ShowsSeconds(const QString& pattern)
{
    bool quoted = false;
    for (const QChar c : pattern) {
        if (c == QLatin1Char('\''))
            quoted = !quoted;
        else if (!quoted && c == QLatin1Char('s'))
            return true;
    }
    return false;
}

StatusPanel::StatusPanel(QWidget* parent) : QLabel(parent)
{
    setTextFormat(Qt::PlainText);
    setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    setFocusPolicy(Qt::NoFocus);
}

void StatusPanel::paintEvent(QPaintEvent* event)
{
    {
        // Sunken: shadow above and to the left, light below and to the right,
        // in whole-pixel strips so it stays sharp at any device pixel ratio.
        QPainter painter(this);
        const QRect r = rect();
        const QColor shadow(0x80, 0x80, 0x80);
        const QColor light(0xFF, 0xFF, 0xFF);
        painter.fillRect(QRect(r.left(), r.top(), r.width(), 1), shadow);
        painter.fillRect(QRect(r.left(), r.top(), 1, r.height()), shadow);
        painter.fillRect(QRect(r.left(), r.bottom(), r.width(), 1), light);
        painter.fillRect(QRect(r.right(), r.top(), 1, r.height()), light);
    }
    QLabel::paintEvent(event);
}

StatusBar::StatusBar(Clock clock, ClockFormats formats, QWidget* parent)
    : QWidget(parent), clock_(std::move(clock)), formats_(std::move(formats))
{
    static const bool accessible = [] {
        QAccessible::installFactory(&StatusBarAccessible);
        return true;
    }();
    Q_UNUSED(accessible);
    setFocusPolicy(Qt::NoFocus);
    setAutoFillBackground(true);
    for (StatusPanel*& panel : panels_)
        panel = new StatusPanel(this);
    panels_[0]->setObjectName(QStringLiteral("date"));
    panels_[1]->setObjectName(QStringLiteral("time"));

    timer_.setSingleShot(true);
    // A coarse timer may fire early, which would only cost another wake-up,
    // but may also fire late, which would show the old minute.
    timer_.setTimerType(Qt::PreciseTimer);
    connect(&timer_, &QTimer::timeout, this, &StatusBar::Tick);
    Tick();
}

void StatusBar::Tick()
{
    const QDateTime now = clock_();
    panels_[0]->setText(Words().toString(now.date(), formats_.date));
    panels_[1]->setText(Words().toString(now.time(), formats_.time));

    // Up to the next moment the texts may change: midnight is a minute's
    // end too. A clock that is set while we wait is caught up with then.
    const QTime time = now.time();
    const int period = ShowsSeconds(formats_.time) ? 1000 : 60000;
    const int into = (time.second() * 1000 + time.msec()) % period;
    // Just past the change, rather than a hair before it.
    constexpr int Margin = 5;
    timer_.start(period - into + Margin);
}

void StatusBar::ApplyDpi(double dpiX, double dpiY)
{
    dpiX_ = dpiX;
    dpiY_ = dpiY;
    PlacePanels();
}

void StatusBar::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    PlacePanels();
}

void StatusBar::PlacePanels()
{
    const int top = TwipsToPixels(PanelTop, dpiY_);
    const int gap = TwipsToPixels(PanelGap, dpiX_);
    const int indent = TwipsToPixels(TextIndent, dpiX_);
    const int half = width() / 2;
    panels_[0]->setGeometry(0, top, half - gap, height() - top);
    panels_[1]->setGeometry(half, top, width() - half, height() - top);
    for (StatusPanel* panel : panels_)
        panel->setContentsMargins(indent, 0, indent, 0);
}

} // namespace ordavia::ui
