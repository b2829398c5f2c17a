#include "ToolBar.h"

#include "Twips.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QPainter>

namespace ordavia::ui {

namespace {

// The toolbar's measures, in twips: buttons of 23 x 22 pixels and
// pictures of 16 x 16 at 96 DPI, a separator 8 pixels wide.
constexpr int ButtonWidth = 345;
constexpr int ButtonHeight = 330;
constexpr int PictureSide = 240;
constexpr int SeparatorWidth = 120;
constexpr int Indent = 45;
// Below the etched line that parts the bar from the menu bar.
constexpr int ButtonTop = 45;

const QColor Shadow(0x80, 0x80, 0x80);
const QColor Light(0xFF, 0xFF, 0xFF);
const QColor Dark(0x40, 0x40, 0x40);

// Whole-pixel strips rather than lines, so edges stay sharp at any device
// pixel ratio.
void Bevel(QPainter& painter, const QRect& box, const QColor& topLeft, const QColor& bottomRight)
{
    painter.fillRect(QRect(box.left(), box.top(), box.width(), 1), topLeft);
    painter.fillRect(QRect(box.left(), box.top(), 1, box.height()), topLeft);
    painter.fillRect(QRect(box.left(), box.bottom(), box.width(), 1), bottomRight);
    painter.fillRect(QRect(box.right(), box.top(), 1, box.height()), bottomRight);
}

// A screen reader is told that the bar is a toolbar.
QAccessibleInterface* ToolBarAccessible(const QString& key, QObject* object)
{
    if (key == QLatin1String(ToolBar::staticMetaObject.className()) && object != nullptr && object->isWidgetType())
        return new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::ToolBar);
    return nullptr;
}

} // namespace

ToolBarButton::ToolBarButton(QString key, QWidget* parent) : QAbstractButton(parent), key_(std::move(key))
{
    setObjectName(key_);
    setFocusPolicy(Qt::NoFocus);
    setAccessibleName(key_);
}

void ToolBarButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QRect r = rect();
    const QColor face = palette().color(QPalette::Button);
    painter.fillRect(r, face);
    const bool down = isDown();
    if (down) {
        Bevel(painter, r, Dark, Light);
        Bevel(painter, r.adjusted(1, 1, -1, -1), Shadow, face);
    } else {
        Bevel(painter, r, Light, Dark);
        Bevel(painter, r.adjusted(1, 1, -1, -1), face, Shadow);
    }
    const QSize picture = iconSize();
    QPoint at((r.width() - picture.width()) / 2, (r.height() - picture.height()) / 2);
    if (down)
        at += QPoint(1, 1);
    painter.drawPixmap(at, icon().pixmap(picture, devicePixelRatioF()));
}

ToolBar::ToolBar(QWidget* parent) : QWidget(parent)
{
    static const bool accessible = [] {
        QAccessible::installFactory(&ToolBarAccessible);
        return true;
    }();
    Q_UNUSED(accessible);
    setFocusPolicy(Qt::NoFocus);
    setAutoFillBackground(true);
}

ToolBarButton* ToolBar::AddButton(const QString& key, const QIcon& picture, const QString& toolTip,
                                  std::function<void()> pressed)
{
    auto* button = new ToolBarButton(key, this);
    button->setIcon(picture);
    button->setToolTip(toolTip);
    button->setAccessibleDescription(toolTip);
    connect(button, &QAbstractButton::clicked, this, [this, key, pressed = std::move(pressed)] {
        emit ButtonPressed(key);
        if (pressed)
            pressed();
    });
    items_.append(button);
    button->show();
    ApplyDpi(dpiX_, dpiY_);
    return button;
}

void ToolBar::AddSeparator()
{
    items_.append(nullptr);
    ApplyDpi(dpiX_, dpiY_);
}

ToolBarButton* ToolBar::Button(const QString& key) const
{
    for (ToolBarButton* button : items_)
        if (button != nullptr && button->Key() == key)
            return button;
    return nullptr;
}

QStringList ToolBar::Keys() const
{
    QStringList keys;
    for (ToolBarButton* button : items_)
        if (button != nullptr)
            keys.append(button->Key());
    return keys;
}

void ToolBar::ApplyDpi(double dpiX, double dpiY)
{
    dpiX_ = dpiX;
    dpiY_ = dpiY;
    separators_.clear();
    const int top = TwipsToPixels(ButtonTop, dpiY);
    const int height = TwipsToPixels(ButtonHeight, dpiY);
    const QSize picture(TwipsToPixels(PictureSide, dpiX), TwipsToPixels(PictureSide, dpiY));
    int left = Indent;
    for (ToolBarButton* button : items_) {
        const int width = button != nullptr ? ButtonWidth : SeparatorWidth;
        // Edges from twips, so the row stays as wide as its parts add up to.
        const int x = TwipsToPixels(left, dpiX);
        const QRect place(x, top, TwipsToPixels(left + width, dpiX) - x, height);
        if (button != nullptr) {
            button->setGeometry(place);
            button->setIconSize(picture);
        } else {
            separators_.append(place);
        }
        left += width;
    }
    update();
}

void ToolBar::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // An etched line along the top parts the bar from the menu bar; one down
    // the middle of each separator parts the groups.
    painter.fillRect(QRect(0, 0, width(), 1), Shadow);
    painter.fillRect(QRect(0, 1, width(), 1), Light);
    for (const QRect& separator : separators_) {
        const int x = separator.left() + separator.width() / 2 - 1;
        painter.fillRect(QRect(x, separator.top(), 1, separator.height()), Shadow);
        painter.fillRect(QRect(x + 1, separator.top(), 1, separator.height()), Light);
    }
}

} // namespace ordavia::ui
