#include "PreviewWindow.h"

#include "BoardFonts.h"
#include "KeyboardReturn.h"
#include "LoadedWindows.h"
#include "ProgramIcon.h"
#include "QtText.h"
#include "ScreenDpi.h"

#include <QAccessibleWidget>
#include <QCloseEvent>
#include <QFontMetrics>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QWindow>

#include <algorithm>

namespace ordavia::ui {

namespace {

// Places, in twips.
constexpr TwipRect SheetPlace{240, 120, 4215, 2535};
constexpr TwipRect BackButtonPlace{1800, 2760, 975, 375};
// By preview line. The gap between the handle name and the score stands for
// the sheet's empty line.
constexpr std::array<TwipRect, 5> LinePlaces{{
    {360, 240, 3375, 270},
    {360, 480, 3375, 270},
    {360, 840, 3375, 270},
    {360, 1080, 3375, 270},
    {360, 1320, 3375, 270},
}};
constexpr std::array<const char*, 5> LineNames{"dataNameLine", "handleNameLine", "scoreLine", "levelLine",
                                               "resultCodeLine"};

// The boxes from back to front: the handle name's lies over the others.
constexpr std::array<std::size_t, 5> LinesBackToFront{PreviewLine::Score, PreviewLine::Level, PreviewLine::ResultCode,
                                                      PreviewLine::DataName, PreviewLine::HandleName};

// Black on white whatever the desktop's colours: this is the paper.
void MakePaper(QLineEdit* box)
{
    QPalette palette = box->palette();
    palette.setColor(QPalette::Base, Qt::white);
    palette.setColor(QPalette::Text, Qt::black);
    box->setPalette(palette);
}

// A window of its own reads to a screen reader as a window named by its
// caption, not as a part of some other window.
QAccessibleInterface* AccessibleAsWindow(const QString& className, QObject* object)
{
    if (className == QLatin1String(PreviewWindow::staticMetaObject.className()) && object->isWidgetType())
        return new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::Window);
    return nullptr;
}

} // namespace

PreviewLineBox::PreviewLineBox(QWidget* parent) : QLineEdit(parent)
{
    // A screen reader names each box by the line it holds.
    connect(this, &QLineEdit::textChanged, this, [this] { FollowText(); });
}

QRect PreviewLineBox::LineRect() const
{
    QStyleOptionFrame panel;
    initStyleOption(&panel);
    const QRect contents =
        style()->subElementRect(QStyle::SE_LineEditContents, &panel, this).marginsRemoved(textMargins());
    // The toolkit's box keeps two pixels each side, and centres a line as
    // high as its text or its font.
    constexpr int Side = 2;
    const QFontMetrics metrics = fontMetrics();
    const int height = std::max(metrics.boundingRect(text()).height(), metrics.height());
    return {contents.x() + Side, contents.y() + (contents.height() - height + 1) / 2, contents.width() - 2 * Side,
            height};
}

QString PreviewLineBox::Shown() const
{
    return fontMetrics().elidedText(text(), Qt::ElideRight, LineRect().width());
}

void PreviewLineBox::FollowText()
{
    setAccessibleName(text());
    setToolTip(Shown() == text() ? QString() : text());
}

void PreviewLineBox::paintEvent(QPaintEvent* event)
{
    const QString shown = Shown();
    if (hasFocus() || shown == text()) {
        QLineEdit::paintEvent(event);
        return;
    }
    QPainter painter(this);
    QStyleOptionFrame panel;
    initStyleOption(&panel);
    style()->drawPrimitive(QStyle::PE_PanelLineEdit, &panel, &painter, this);
    painter.setPen(palette().color(QPalette::Text));
    painter.drawText(LineRect(), Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, shown);
}

void PreviewLineBox::resizeEvent(QResizeEvent* event)
{
    QLineEdit::resizeEvent(event);
    FollowText();
}

PreviewWindow::PreviewWindow(const GameState& state, DialogsInterface& dialogs, LoadedWindows& windows, QWidget* parent)
    : QWidget(parent, Qt::Window), state_(state), dialogs_(dialogs), windows_(windows)
{
    setObjectName(QStringLiteral("PreviewWindow"));
    // Before anything asks for the window's interface, which is then kept.
    static const bool accessible = (QAccessible::installFactory(AccessibleAsWindow), true);
    Q_UNUSED(accessible);
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(FromUtf8(PreviewWindowTexts::Caption));
    setAccessibleName(windowTitle());
    setWindowIcon(ProgramIcon());
    setFont(DefaultFont());

    // Made back to front: a later sibling is drawn over an earlier one.
    sheet_ = new QLineEdit(this);
    sheet_->setObjectName(QStringLiteral("sheet"));
    sheet_->setReadOnly(true);
    // Only the sheet behind the lines: nothing to read or type there.
    sheet_->setFocusPolicy(Qt::NoFocus);
    sheet_->setAccessibleName(windowTitle());
    MakePaper(sheet_);

    backButton_ = new QPushButton(FromUtf8(PreviewWindowTexts::Back), this);
    backButton_->setObjectName(QStringLiteral("backButton"));
    backButton_->setAccessibleName(backButton_->text());
    backButton_->setAutoDefault(true); // Enter presses it, as Space does
    connect(backButton_, &QPushButton::clicked, this, &PreviewWindow::PutAway);
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(escape, &QShortcut::activated, backButton_, &QPushButton::click);

    for (std::size_t line : LinesBackToFront) {
        auto* box = new PreviewLineBox(this);
        box->setObjectName(QLatin1String(LineNames[line]));
        box->setFrame(false);
        MakePaper(box);
        lines_[line] = box;
    }
    // Tab goes down the sheet, then to the button.
    for (std::size_t line = 0; line + 1 < lines_.size(); ++line)
        setTabOrder(lines_[line], lines_[line + 1]);
    setTabOrder(lines_.back(), backButton_);

    ApplyScreenDpi();
}

PreviewWindow::~PreviewWindow() = default;

void PreviewWindow::ApplyDpi(double dpiX, double dpiY)
{
    dpiX_ = dpiX;
    dpiY_ = dpiY;
    Place();
}

int PreviewWindow::WidthNeeded(const QLineEdit& box)
{
    // A box without a frame keeps a margin of two pixels each side of its
    // text, and a pixel for the cursor.
    const QMargins margins = box.textMargins() + box.contentsMargins();
    return QFontMetrics(box.font()).horizontalAdvance(box.text()) + margins.left() + margins.right() + 5;
}

void PreviewWindow::Place()
{
    const auto at = [this](const TwipRect& twips) { return twips.ToPixels(dpiX_, dpiY_); };
    // The sheet, its lines and the window widen alike when a line needs
    // more than its box, so that every line shows whole; the button stays
    // in the middle. Never wider than the screen: past that a line ends in
    // "…" until the player edits it.
    int wider = 0;
    for (std::size_t line = 0; line < lines_.size(); ++line)
        wider = std::max(wider, WidthNeeded(*lines_[line]) - at(LinePlaces[line]).width());
    if (const QScreen* shown = screen())
        wider = std::min(wider, shown->availableGeometry().width() - at(PreviewClientArea).width());
    wider = std::max(wider, 0);

    setFixedSize(at(PreviewClientArea).size() + QSize(wider, 0));
    sheet_->setGeometry(at(SheetPlace).adjusted(0, 0, wider, 0));
    backButton_->setGeometry(at(BackButtonPlace).translated(wider / 2, 0));
    for (std::size_t line = 0; line < lines_.size(); ++line)
        lines_[line]->setGeometry(at(LinePlaces[line]).adjusted(0, 0, wider, 0));
}

bool PreviewWindow::Load()
{
    if (loaded_)
        return true;
    if (!FillTexts())
        return false;
    loaded_ = true;
    windows_.Load(this);
    return true;
}

bool PreviewWindow::FillTexts()
{
    std::optional<std::string> name = AskHandleName(dialogs_);
    if (!name)
        return false;
    handleName_ = std::move(*name);
    made_ = MakePreviewLines(state_, handleName_);
    for (std::size_t line = 0; line < lines_.size(); ++line) {
        lines_[line]->setText(FromUtf8(made_[line]));
        // A line wider than even a widened box shows its start.
        lines_[line]->setCursorPosition(0);
    }
    Place();
    return true;
}

bool PreviewWindow::DescribesResult() const
{
    return MakePreviewLines(state_, handleName_) == made_;
}

void PreviewWindow::ApplyScreenDpi()
{
    ApplyDpi(logicalDpiX(), logicalDpiY());
}

void PreviewWindow::PutAway()
{
    const bool keyboardHere = isActiveWindow();
    hide();
    if (keyboardHere)
        GiveKeyboardBack(Board());
}

QWidget* PreviewWindow::Board() const
{
    // The main window is the first loaded one.
    QWidget* first = windows_.Count() > 0 ? windows_.At(0) : nullptr;
    return first != this ? first : nullptr;
}

void PreviewWindow::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    FollowScreenDpi(*this, &PreviewWindow::ApplyScreenDpi);
    backButton_->setFocus();
}

void PreviewWindow::closeEvent(QCloseEvent* event)
{
    // Unloaded: the texts go with the window, and the next preview loads a
    // new one.
    loaded_ = false;
    event->accept();
    // Once it has gone: closed by its close box, it had the keyboard.
    if (QWidget* board = Board(); board != nullptr && isActiveWindow())
        QMetaObject::invokeMethod(
            board, [board] { GiveKeyboardBack(board); }, Qt::QueuedConnection);
}

} // namespace ordavia::ui
