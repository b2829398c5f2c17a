#include "QtDialogs.h"

#include "ApplicationTitle.h"
#include "LineBreaks.h"
#include "QtText.h"

#include <QApplication>
#include <QGridLayout>
#include <QInputDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QString>
#include <QStyle>

#include <algorithm>

namespace ordavia::ui {

namespace {

QString CaptionOrTitle(std::string_view caption)
{
    return FromUtf8(caption.empty() ? ApplicationTitle : caption);
}

QMessageBox::Icon BoxIcon(MessageIcon icon)
{
    switch (icon) {
    case MessageIcon::None: return QMessageBox::NoIcon;
    case MessageIcon::Information: return QMessageBox::Information;
    case MessageIcon::Warning: return QMessageBox::Warning;
    }
    return QMessageBox::NoIcon;
}

// Where an item of the grid lies, and how many rows and columns it spans.
struct GridPlace {
    int row = 0;
    int column = 0;
    int rows = 0;
    int columns = 0;
};

GridPlace PlaceInGrid(QGridLayout& grid, int index)
{
    GridPlace place;
    grid.getItemPosition(index, &place.row, &place.column, &place.rows, &place.columns);
    return place;
}

// How much of the box's width is not its text's: the margins, and an icon
// with the room beside it.
int BesideText(const QMessageBox& box, const QLabel& label)
{
    auto* grid = qobject_cast<QGridLayout*>(box.layout());
    if (grid == nullptr)
        return 0;
    const QMargins margins = grid->contentsMargins();
    int beside = margins.left() + margins.right();
    for (int i = 0; i < grid->count(); ++i)
        if (PlaceInGrid(*grid, i).row == 0 && grid->itemAt(i)->widget() != &label)
            beside += grid->itemAt(i)->sizeHint().width() + std::max(grid->horizontalSpacing(), 0);
    return beside;
}

// About 26 full-width characters, and narrow enough that the box keeps
// the lines as they are: it breaks them again itself once it would be wider
// than half the screen or 500 pixels.
qreal LineWidth(const QMessageBox& box, const QLabel& label, const QFontMetricsF& metrics)
{
    const int boxLimit = std::min(box.screen()->availableGeometry().width() / 2, 500);
    // A pixel each side for the rounding of the label's own measure.
    return std::min(26 * metrics.horizontalAdvance(QChar(0x3042)),
                    static_cast<qreal>(boxLimit - BesideText(box, label) - 2));
}

// The toolkit leaves the place of an icon that is not there, as spacing
// left of the text; the text's column takes the width the buttons may
// leave over.
void EvenMargins(QMessageBox& box, const QLabel& label)
{
    auto* grid = qobject_cast<QGridLayout*>(box.layout());
    const int index = grid != nullptr ? grid->indexOf(&label) : -1;
    if (index < 0)
        return;
    for (int i = 0; i < grid->count(); ++i)
        if (QSpacerItem* spacer = grid->itemAt(i)->spacerItem())
            spacer->changeSize(0, 0, QSizePolicy::Fixed, QSizePolicy::Fixed);
    grid->setHorizontalSpacing(0);
    grid->setColumnStretch(PlaceInGrid(*grid, index).column, 1);
    grid->invalidate();
}

// A text taller than the screen can show scrolls in its place, so that the
// box and its buttons stay on the screen; keys scroll it once it has the
// focus.
void ScrollWhenTall(QMessageBox& box, QLabel& label)
{
    auto* grid = qobject_cast<QGridLayout*>(box.layout());
    const int index = grid != nullptr ? grid->indexOf(&label) : -1;
    if (index < 0)
        return;
    // What a window frame and a panel or two may take beside the box.
    constexpr int Allowance = 64;
    const int room = box.screen()->availableGeometry().height() - Allowance;
    const int boxHeight = box.sizeHint().height();
    if (boxHeight <= room)
        return;
    // Beside the text: the rest of the box as it stands, and the row of
    // buttons that its caller adds after it.
    const int buttons = QPushButton(QStringLiteral("OK")).sizeHint().height() +
                        std::max(0, box.style()->pixelMetric(QStyle::PM_LayoutVerticalSpacing));
    const int beside = boxHeight - label.sizeHint().height() + buttons;
    const GridPlace place = PlaceInGrid(*grid, index);
    grid->removeWidget(&label);
    auto* area = new QScrollArea(&box);
    area->setObjectName(QStringLiteral("messageScroll"));
    area->setFrameShape(QFrame::NoFrame);
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    area->setFocusPolicy(Qt::StrongFocus);
    area->setWidgetResizable(true);
    const int width =
        std::max(label.sizeHint().width(), label.minimumWidth()) + box.style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    area->setWidget(&label);
    area->setMinimumWidth(width);
    // Half the screen, so that the box sits whole over its window with
    // whatever frame the window system puts around it: the toolkit would
    // hold a message box at its least height, a few lines of the text.
    const int tall = box.screen()->availableGeometry().height() / 2;
    area->setFixedHeight(std::max(tall - beside, label.fontMetrics().lineSpacing() * 4));
    grid->addWidget(area, place.row, place.column, place.rows, place.columns);
}

// How wide a window must be for a window manager's title bar to show its
// title whole: the title in a title bar's bold face, beside the bar's icon
// and its three buttons, each about as wide as the bar is high, and the room
// around them. The toolkit's own box leaves the width of its title in a
// plain face and 50 pixels, which a narrow box's title outgrows (openbox
// shows "データ… 要です").
int TitleBarWidth(const QString& title)
{
    QFont font = QApplication::font("QMdiSubWindowTitleBar");
    font.setBold(true);
    const QFontMetrics metrics(font);
    constexpr int Controls = 6; // the icon, three buttons, the room around
    const int bar = metrics.height() + 8;
    return metrics.horizontalAdvance(title) + Controls * bar;
}

} // namespace

void SetUpMessageBox(QMessageBox& box, const QString& title, const QString& text, QMessageBox::Icon icon)
{
    box.setWindowTitle(title);
    box.setIcon(icon);
    box.setTextFormat(Qt::PlainText); // file paths may hold "<"
    box.setAccessibleName(title);
    box.setAccessibleDescription(text);
    auto* label = box.findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
    if (label == nullptr) {
        box.setText(text);
        return;
    }
    if (icon == QMessageBox::NoIcon)
        EvenMargins(box, *label);
    const QFontMetricsF metrics(label->font());
    box.setText(BreakLines(text, metrics, LineWidth(box, *label, metrics)));
    // The box grows with its text's column, which it measures as it shows;
    // a width set on the column stands for the column's own measure.
    const int needed = TitleBarWidth(title) - BesideText(box, *label);
    if (needed > QFontMetrics(label->font()).boundingRect(QRect(), 0, label->text()).width())
        label->setMinimumWidth(needed);
    ScrollWhenTall(box, *label);
}

QtDialogs::QtDialogs(DialogProvider& provider, QWidget* owner) : provider_(provider), owner_(owner) {}

MessageAnswer QtDialogs::MsgBox(std::string_view text, MessageButtons buttons, MessageIcon icon,
                                std::string_view caption)
{
    QMessageBox box(owner_);
    SetUpMessageBox(box, CaptionOrTitle(caption), FromUtf8(text), BoxIcon(icon));
    if (buttons != MessageButtons::OK) {
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        box.setDefaultButton(buttons == MessageButtons::YesNo ? QMessageBox::Yes : QMessageBox::No);
        box.setEscapeButton(QMessageBox::No);
    } else {
        box.setStandardButtons(QMessageBox::Ok);
        box.setDefaultButton(QMessageBox::Ok);
        box.setEscapeButton(QMessageBox::Ok);
    }
    provider_.Run(box);
    if (buttons == MessageButtons::OK)
        return MessageAnswer::OK;
    // Closing the box any other way counts as No.
    return box.clickedButton() == box.button(QMessageBox::Yes) ? MessageAnswer::Yes : MessageAnswer::No;
}

std::optional<std::string> QtDialogs::InputBox(std::string_view prompt, std::string_view caption)
{
    QInputDialog dialog(owner_);
    const QString title = CaptionOrTitle(caption);
    dialog.setWindowTitle(title);
    dialog.setAccessibleName(title);
    dialog.setInputMode(QInputDialog::TextInput);
    dialog.setLabelText(FromUtf8(prompt));
    dialog.setTextValue(QString());
    if (provider_.Run(dialog) != QDialog::Accepted)
        return std::nullopt;
    return dialog.textValue().toStdString();
}

} // namespace ordavia::ui
