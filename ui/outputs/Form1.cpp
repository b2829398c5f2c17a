#include "Form1.h"

#include "BoardFonts.h"
#include "LoadedWindows.h"
#include "ScreenDpi.h"
#include "ProgramIcon.h"

#include <QCloseEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <QWindow>

namespace ordavia::ui {

namespace {

QString FromUtf8(std::string_view text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// Places, in twips.
constexpr TwipRect Text1Place{240, 120, 4215, 2535};
constexpr TwipRect Command1Place{1800, 2760, 975, 375};
constexpr std::array<TwipRect, 5> Text2Places{{
    {360, 480, 3375, 270},
    {360, 840, 3375, 270},
    {360, 1080, 3375, 270},
    {360, 1320, 3375, 270},
    {360, 240, 3375, 270},
}};

// The preview line that each Text2 shows.
constexpr std::array<std::size_t, 5> LineOfText2{1, 2, 3, 4, 0};
// The boxes from back to front, and from the top of the sheet down, which
// is also the order in which the Load fills them.
constexpr std::array<std::size_t, 5> Text2BackToFront{1, 2, 3, 4, 0};
constexpr std::array<std::size_t, 5> Text2TopDown{4, 0, 1, 2, 3};

QString Indexed(const char* name, int index)
{
    return QStringLiteral("%1(%2)").arg(QLatin1String(name)).arg(index);
}

// Black on white whatever the desktop's colours: this is the paper.
void MakePaper(QLineEdit* box)
{
    QPalette palette = box->palette();
    palette.setColor(QPalette::Base, Qt::white);
    palette.setColor(QPalette::Text, Qt::black);
    box->setPalette(palette);
}

} // namespace

Form1::Form1(const Module1& state, DialogsInterface& dialogs, LoadedWindows& windows, QWidget* parent)
    : QWidget(parent, Qt::Window), state_(state), dialogs_(dialogs), windows_(windows)
{
    setObjectName(QStringLiteral("Form1"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(FromUtf8(preview::Caption));
    setAccessibleName(windowTitle());
    setWindowIcon(ProgramIcon());
    setFont(DefaultFont());

    // Made back to front: a later sibling is drawn over an earlier one.
    Text1_ = new QLineEdit(this);
    Text1_->setObjectName(QStringLiteral("Text1"));
    Text1_->setReadOnly(true);
    // Only the sheet behind the lines: nothing to read or type there.
    Text1_->setFocusPolicy(Qt::NoFocus);
    Text1_->setAccessibleName(windowTitle());
    MakePaper(Text1_);

    Command1_ = new QPushButton(FromUtf8(preview::Back), this);
    Command1_->setObjectName(QStringLiteral("Command1"));
    Command1_->setAccessibleName(Command1_->text());
    Command1_->setAutoDefault(true); // Enter presses it, as Space does
    connect(Command1_, &QPushButton::clicked, this, &Form1::Command1Click);
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(escape, &QShortcut::activated, Command1_, &QPushButton::click);

    for (std::size_t index : Text2BackToFront) {
        auto* box = new QLineEdit(this);
        box->setObjectName(Indexed("Text2", static_cast<int>(index)));
        box->setFrame(false);
        MakePaper(box);
        // A screen reader names each box by the line it holds.
        connect(box, &QLineEdit::textChanged, box, &QLineEdit::setAccessibleName);
        Text2_[index] = box;
    }
    // Tab goes down the sheet, then to the button.
    for (std::size_t i = 0; i + 1 < Text2TopDown.size(); ++i)
        setTabOrder(Text2_[Text2TopDown[i]], Text2_[Text2TopDown[i + 1]]);
    setTabOrder(Text2_[Text2TopDown.back()], Command1_);

    ApplyScreenDpi();
}

Form1::~Form1() = default;

void Form1::ApplyDpi(double dpiX, double dpiY)
{
    const auto place = [dpiX, dpiY](QWidget* widget, const TwipRect& twips) {
        widget->setGeometry(twips.ToPixels(dpiX, dpiY));
    };
    setFixedSize(Form1ClientArea.ToPixels(dpiX, dpiY).size());
    place(Text1_, Text1Place);
    place(Command1_, Command1Place);
    for (std::size_t i = 0; i < Text2_.size(); ++i)
        place(Text2_[i], Text2Places[i]);
}

bool Form1::Load()
{
    if (loaded_)
        return true;
    if (!FillTexts())
        return false;
    loaded_ = true;
    windows_.Load(this);
    return true;
}

bool Form1::FillTexts()
{
    std::optional<std::string> name = AskHandleName(dialogs_);
    if (!name)
        return false;
    handleName_ = std::move(*name);
    made_ = MakePreviewLines(state_, handleName_);
    for (std::size_t index : Text2TopDown) {
        Text2_[index]->setText(FromUtf8(made_[LineOfText2[index]]));
        // A line a little wider than its box shows its start, not its end.
        Text2_[index]->setCursorPosition(0);
    }
    return true;
}

bool Form1::DescribesResult() const
{
    return MakePreviewLines(state_, handleName_) == made_;
}

void Form1::ApplyScreenDpi()
{
    ApplyDpi(logicalDpiX(), logicalDpiY());
}

void Form1::Command1Click()
{
    hide();
}

void Form1::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    FollowScreenDpi(*this, &Form1::ApplyScreenDpi);
    Command1_->setFocus();
}

void Form1::closeEvent(QCloseEvent* event)
{
    // Unloaded: the texts go with the window, and the next preview loads a
    // new one.
    loaded_ = false;
    event->accept();
}

} // namespace ordavia::ui
