#include "AboutDialog.h"

#include "BoardFonts.h"
#include "CodePage932.h"
#include "DialogProvider.h"
#include "FittedLabel.h"
#include "ProgramIcon.h"
#include "ProgramTexts.h"
#include "QtDialogs.h"
#include "QtText.h"
#include "ScreenDpi.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QWindow>

#include <exception>

namespace ordavia::about {

using ui::FromUtf8;
using ui::TwipRect;

namespace {

// Where the system-information tool is registered.
constexpr std::string_view PathKey = "SOFTWARE\\Microsoft\\Shared Tools\\MSINFO";
constexpr std::string_view PathValue = "PATH";
constexpr std::string_view LocationKey = "SOFTWARE\\Microsoft\\Shared Tools Location";
constexpr std::string_view LocationValue = "MSINFO";
// Begins with a backslash because it is appended directly to the folder read from the registry.
constexpr std::string_view ProgramFile = "\\MSINFO32.EXE";
// Asks for write access too; where that is refused, the tool counts as not
// found, like any other failure.
constexpr std::uint32_t KeyAccess = 0x2003F;
constexpr std::uint32_t BufferSize = 1024;

// Places, in twips.
// The picture box's size follows its picture: 32 pixels and a 2-pixel sunken
// edge make the 540 twips it has at 96 DPI.
constexpr TwipRect IconPlace{240, 240, 540, 540};
// Picture and edge are scaled separately. At 144 DPI a pixel is 10 twips, so the picture is 48
// pixels, the edge 3 and the whole box 54.
constexpr int IconTwips = 480;
constexpr int EdgeTwips = 30;
constexpr TwipRect TitlePlace{1200, 240, 3735, 615};
constexpr TwipRect VersionPlace{2160, 960, 1575, 255};
constexpr TwipRect CreditsPlace{840, 1680, 4575, 495};
// The separator's lines as strips: the grey one pixel high, the white two.
constexpr TwipRect SeparatorShadowPlace{225, 2430, 5657 - 225, 15};
// Starts at 2445, which is 2430 + 15, so the white strip begins exactly where the grey one ends.
constexpr TwipRect SeparatorLightPlace{240, 2445, 5657 - 240, 30};
constexpr TwipRect NoticePlace{240, 2640, 3870, 825};
constexpr TwipRect OkButtonPlace{4245, 2625, 1467, 345};
constexpr TwipRect SystemInfoButtonPlace{4260, 3075, 1452, 345};

// The face the dialog's texts stand on: their colours are fixed, so it is
// too, whatever the desktop's colours, lest a dark one put black on near
// black. Windows' own light face, on which the etched separator shows.
const QColor LightFace(0xF0, 0xF0, 0xF0);

// What a screen reader reads for a caption with a mnemonic: the caption as
// seen, without the "&" that underlines the key.
QString AsSeen(const QString& caption)
{
    QString seen;
    for (qsizetype i = 0; i < caption.size(); ++i) {
        // Skipping the "&" and then copying whatever follows turns "(&S)" into "(S)" and "&&" into
        // one "&". An "&" at the very end has nothing to underline and is kept.
        if (caption[i] == QLatin1Char('&') && i + 1 < caption.size())
            ++i;
        seen += caption[i];
    }
    return seen;
}

// The parent owns the label through Qt, so the returned pointer must not be deleted. The place is
// left to ApplyDpi.
QLabel* MakeLabel(QWidget* parent, const QString& name, const QString& text, const QFont& font, QColor colour,
                  Qt::Alignment horizontal)
{
    auto* label = new ui::FittedLabel(parent);
    label->setObjectName(name);
    label->setWordWrap(true);
    label->setAlignment(horizontal | Qt::AlignTop);
    label->setFont(font);
    label->setFocusPolicy(Qt::NoFocus);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, colour);
    label->setPalette(palette);
    label->SetCaption(text);
    return label;
}

QWidget* MakeLine(QWidget* parent, const QString& name, QColor colour)
{
    auto* line = new QWidget(parent);
    line->setObjectName(name);
    // A plain child widget does not paint its palette's Window colour by itself; without this the
    // line would be invisible.
    line->setAutoFillBackground(true);
    QPalette palette = line->palette();
    palette.setColor(QPalette::Window, colour);
    line->setPalette(palette);
    return line;
}

QPushButton* MakeButton(QWidget* parent, const QString& name, const QString& caption)
{
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(name);
    button->setAccessibleName(AsSeen(caption));
    return button;
}

} // namespace

// A picture box with the system's sunken 3-D edge, drawn as whole-pixel
// strips so it stays sharp at any device pixel ratio.
class PictureBox : public QLabel {
public:
    using QLabel::QLabel;

    // The contents margins hold the edge width: they keep the picture clear of the edge, and
    // paintEvent reads the width back from them.
    void SetEdge(int edge)
    {
        setContentsMargins(edge, edge, edge, edge);
        update();
    }

protected:
    void paintEvent(QPaintEvent* event) override
    {
        // The picture and background go first, so that the edge is drawn over them.
        QLabel::paintEvent(event);
        QPainter painter(this);
        const int edge = contentsMargins().left();
        // The outer ring takes the odd pixel: an edge of 2 splits into 1 and 1, an edge of 3 into
        // 2 and 1. With an edge of 1 the inner ring has no width and draws nothing.
        const int outer = (edge + 1) / 2;
        const auto ring = [&painter](const QRect& box, int width, QColor topLeft, QColor bottomRight) {
            painter.fillRect(QRect(box.left(), box.top(), box.width(), width), topLeft);
            painter.fillRect(QRect(box.left(), box.top(), width, box.height()), topLeft);
            // QRect::bottom() is the last row inside the box, hence the + 1: for 36 rows from 0
            // and a width of 1, the strip is row 35. The light strips come after the dark ones and
            // so own the corners they share.
            painter.fillRect(QRect(box.left(), box.bottom() - width + 1, box.width(), width), bottomRight);
            painter.fillRect(QRect(box.right() - width + 1, box.top(), width, box.height()), bottomRight);
        };
        ring(rect(), outer, QColor(0x80, 0x80, 0x80), QColor(0xFF, 0xFF, 0xFF));
        ring(rect().adjusted(outer, outer, -outer, -outer), edge - outer, QColor(0x00, 0x00, 0x00),
             QColor(0xC0, 0xC0, 0xC0));
    }
};

AboutDialog::AboutDialog(AboutPlatform platform, QWidget* owner) : QDialog(owner), platform_(platform)
{
    setObjectName(QStringLiteral("AboutDialog"));
    // A fixed dialog frame: a close box, nothing to minimize, maximize or ask
    // for help. Owned by its parent, it stays out of the task bar.
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    setWindowTitle(FromUtf8(AboutDialogTexts::Caption));
    setAccessibleName(FromUtf8(AboutDialogTexts::Caption));
    setFont(ui::DefaultFont());
    QPalette face = palette();
    face.setColor(QPalette::Window, LightFace);
    setPalette(face);
    setAutoFillBackground(true);

    const QString title = FromUtf8(ui::ProgramTexts::Name);
    icon_ = new PictureBox(this);
    icon_->setObjectName(QStringLiteral("icon"));
    icon_->setAlignment(Qt::AlignCenter);
    icon_->setAutoFillBackground(true);
    icon_->setFocusPolicy(Qt::NoFocus);
    icon_->setAccessibleName(title);
    QPalette iconPalette = icon_->palette();
    iconPalette.setColor(QPalette::Window, QColor(0xC0, 0xC0, 0xC0));
    icon_->setPalette(iconPalette);

    title_ = MakeLabel(this, QStringLiteral("title"), title, ui::BoardFont(20.25, true, true), QColor(0x00, 0x00, 0xFF),
                       Qt::AlignLeft);
    version_ = MakeLabel(this, QStringLiteral("version"), FromUtf8(ui::ProgramTexts::Version), ui::BoardFont(12, true),
                         QColor(0xFF, 0x00, 0x00), Qt::AlignHCenter);
    credits_ = MakeLabel(this, QStringLiteral("credits"), FromUtf8(ui::ProgramTexts::Credits), ui::BoardFont(12, true),
                         QColor(0x00, 0x00, 0x00), Qt::AlignLeft);
    separatorShadow_ = MakeLine(this, QStringLiteral("separatorShadow"), QColor(0x80, 0x80, 0x80));
    separatorLight_ = MakeLine(this, QStringLiteral("separatorLight"), QColor(0xFF, 0xFF, 0xFF));
    notice_ = MakeLabel(this, QStringLiteral("notice"), FromUtf8(AboutDialogTexts::Notice), ui::DefaultFont(),
                        QColor(0x00, 0x00, 0x00), Qt::AlignLeft);

    okButton_ = MakeButton(this, QStringLiteral("okButton"), FromUtf8(AboutDialogTexts::OK));
    systemInfoButton_ = MakeButton(this, QStringLiteral("systemInfoButton"), FromUtf8(AboutDialogTexts::SystemInfo));
    okButton_->setDefault(true);
    setTabOrder(okButton_, systemInfoButton_);
    okButton_->setFocus();
    connect(okButton_, &QPushButton::clicked, this, &QDialog::accept);
    connect(systemInfoButton_, &QPushButton::clicked, this, &AboutDialog::StartSystemInformation);

    ApplyDpi(logicalDpiX(), logicalDpiY());
}

AboutDialog::~AboutDialog() = default;

void AboutDialog::ApplyDpi(double dpiX, double dpiY)
{
    const auto place = [dpiX, dpiY](QWidget* widget, const TwipRect& twips) {
        widget->setGeometry(twips.ToPixels(dpiX, dpiY));
    };
    setFixedSize(AboutClientArea.ToPixels(dpiX, dpiY).size());

    const QSize picture(ui::TwipsToPixels(IconTwips, dpiX), ui::TwipsToPixels(IconTwips, dpiY));
    // One width, taken from the horizontal DPI, serves all four sides, since the painting code
    // knows only one.
    const int edge = ui::TwipsToPixels(EdgeTwips, dpiX);
    icon_->SetEdge(edge);
    icon_->setPixmap(ui::ProgramIcon().pixmap(picture, devicePixelRatioF()));
    // The size is added up from the rounded picture and edge instead of scaling 540 twips, so
    // rounding cannot clip the picture or leave a gap.
    icon_->setGeometry(QRect(IconPlace.ToPixels(dpiX, dpiY).topLeft(), picture + QSize(2 * edge, 2 * edge)));

    place(title_, TitlePlace);
    place(version_, VersionPlace);
    place(credits_, CreditsPlace);
    place(separatorShadow_, SeparatorShadowPlace);
    place(separatorLight_, SeparatorLightPlace);
    place(notice_, NoticePlace);
    place(okButton_, OkButtonPlace);
    place(systemInfoButton_, SystemInfoButtonPlace);
}

void AboutDialog::StartSystemInformation()
{
    const auto unavailable = [this] {
        platform_.dialogs.MsgBox(AboutDialogTexts::SystemInfoUnavailable, MessageButtons::OK, MessageIcon::None);
    };
    // Runs as a button's slot, and an exception must not travel out through Qt's event loop.
    try {
        std::string program;
        // Once the first value is read, a failed start does not fall back on
        // the second.
        bool found = ReadRegistryText(HKeyLocalMachine, std::string(PathKey), std::string(PathValue), program);
        if (!found) {
            // This value names a folder, so the file name is added and checked for. The first
            // value is taken as the program's full path and goes to Start without that check.
            found = ReadRegistryText(HKeyLocalMachine, std::string(LocationKey), std::string(LocationValue), program) &&
                    platform_.programs.FileExists(program + std::string(ProgramFile));
            if (found)
                program += ProgramFile;
        }
        if (!found || !platform_.programs.Start(program))
            unavailable();
    } catch (const std::exception&) {
        unavailable();
    }
}

bool AboutDialog::ReadRegistryText(RegistryKey root, const std::string& keyPath, const std::string& valueName,
                                   std::string& value)
{
    RegistryInterface& registry = platform_.registry;
    RegistryKey key = 0;
    if (registry.OpenKey(root, keyPath, KeyAccess, key) != RegSuccess) {
        value.clear();
        return false;
    }

    std::string buffer(BufferSize, '\0');
    std::uint32_t size = BufferSize;
    std::uint32_t type = 0;
    if (registry.QueryValue(key, valueName, type, buffer.data(), size) != RegSuccess) {
        value.clear();
        registry.CloseKey(key);
        return false;
    }

    // The data may or may not end in a NUL of its own; the buffer's NULs
    // end it either way.
    if (const auto end = buffer.find('\0'); end != std::string::npos)
        buffer.resize(end);
    if (type == RegSz)
        value = cp932::Decode(buffer);
    else
        value.clear(); // a number or raw bytes name no program
    registry.CloseKey(key);
    return true;
}

void AboutDialog::keyPressEvent(QKeyEvent* event)
{
    // Esc is the OK button's, as the cancel button.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        // Clicking closes the dialog as accepted, where QDialog's own handling of Esc would reject
        // it.
        okButton_->click();
        return;
    }
    QDialog::keyPressEvent(event);
}

void AboutDialog::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Done on showing because in the constructor the dialog has no native window yet whose screen
    // could be followed.
    ui::FollowScreenDpi(*this, &AboutDialog::FollowDpi);
}

void AboutDialog::FollowDpi()
{
    ApplyDpi(logicalDpiX(), logicalDpiY());
}

void ShowAbout(AboutShowing parts, ui::DialogProvider& provider, QWidget* owner)
{
    AboutDialog dialog({parts.boxes, parts.registry, parts.programs}, owner);
    // Set before the dialog runs, because its buttons can raise a message box while Run is still
    // going on.
    parts.boxes.SetOwner(&dialog);
    provider.Run(dialog);
}

} // namespace ordavia::about
