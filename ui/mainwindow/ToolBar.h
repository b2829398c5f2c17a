#pragma once

#include <QAbstractButton>
#include <QIcon>
#include <QList>
#include <QRect>
#include <QString>
#include <QWidget>

#include <functional>

namespace ordavia::ui {

// A picture button of the toolbar, raised until it is pressed.
class ToolBarButton : public QAbstractButton {
    Q_OBJECT
public:
    ToolBarButton(QString key, QWidget* parent);

    QString Key() const { return key_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString key_;
};

// The window's top bar: picture buttons side by side, each known by its
// key, in groups parted by separators. Its buttons take no keyboard focus,
// as the menus offer their commands to the keyboard.
class ToolBar : public QWidget {
    Q_OBJECT
public:
    explicit ToolBar(QWidget* parent);

    // Adds a button at the right end, which runs `pressed` when pressed.
    ToolBarButton* AddButton(const QString& key, const QIcon& picture, const QString& toolTip,
                             std::function<void()> pressed = {});
    void AddSeparator();

    // Null for a key that no button has.
    ToolBarButton* Button(const QString& key) const;
    // The keys from left to right.
    QStringList Keys() const;
    // Where the separators lie, from left to right.
    QList<QRect> Separators() const { return separators_; }

    // Places the buttons for a screen of this logical DPI.
    void ApplyDpi(double dpiX, double dpiY);

signals:
    // A button was pressed; it names the button by its key.
    void ButtonPressed(const QString& key);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    // Null for a separator.
    QList<ToolBarButton*> items_;
    QList<QRect> separators_;
    double dpiX_ = 96;
    double dpiY_ = 96;
};

} // namespace ordavia::ui
