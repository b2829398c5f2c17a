#pragma once

#include <QDateTime>
#include <QLabel>
#include <QLocale>
#include <QString>
#include <QTimer>
#include <QWidget>

#include <array>
#include <functional>

namespace ordavia::ui {

// The patterns in which the panels write the date and the time.
struct ClockFormats {
    QString date;
    QString time;
};

// The short date and time of a system locale. Where the system names no
// language (the C locale) the Japanese ones stand in.
ClockFormats ShortClockFormats(const QLocale& system = QLocale::system());

// Whether a time pattern shows seconds, so the time changes every second.
bool ShowsSeconds(const QString& pattern);

// A panel of the status bar: sunken, its text at the left.
class StatusPanel : public QLabel {
    Q_OBJECT
public:
    explicit StatusPanel(QWidget* parent);

protected:
    void paintEvent(QPaintEvent* event) override;
};

// The window's bottom bar: two panels of half its width each, the current
// date and the current time. It keeps them current itself, waking at the
// moment its texts change.
class StatusBar : public QWidget {
    Q_OBJECT
public:
    using Clock = std::function<QDateTime()>;

    StatusBar(Clock clock, ClockFormats formats, QWidget* parent);

    // 0 the date, 1 the time.
    StatusPanel* Panel(int index) const { return panels_.at(static_cast<std::size_t>(index)); }
    QString PanelText(int index) const { return Panel(index)->text(); }

    // Places the panels for a screen of this logical DPI.
    void ApplyDpi(double dpiX, double dpiY);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void Tick();
    void PlacePanels();

    Clock clock_;
    ClockFormats formats_;
    QTimer timer_;
    std::array<StatusPanel*, 2> panels_{};
    double dpiX_ = 96;
    double dpiY_ = 96;
};

} // namespace ordavia::ui
