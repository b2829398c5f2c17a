/*
 * Builds a fixed-size dialog with title, version and credits, and starts the system-information
 * tool whose path it finds in the registry. The constructor makes the widgets and leaves their
 * places to ApplyDpi, which turns the twip constants below into pixels and runs again through
 * FollowDpi when the dialog moves to another screen. The system-information button leads to
 * StartSysInfo, which gets a path from GetKeyValue and shows the same message whichever step
 * fails. ShowAbout makes the dialog, sets it as owner of the message boxes and only then runs it.
 */
#include "frmAbout.h"

#include "BoardFonts.h"
#include "CodePage932.h"
#include "DialogProvider.h"
#include "ProgramIcon.h"
#include "QtDialogs.h"
#include "ScreenDpi.h"
#include "frmMain.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QWindow>

#include <exception>

namespace ordavia::about {

using ui::TwipRect;

namespace {

// Where the system-information tool is registered.
constexpr std::string_view PathKey = "SOFTWARE\\Microsoft\\Shared Tools\\MSINFO";
constexpr std::string_view PathValue = "PATH";
constexpr std::string_view LocationKey = "SOFTWARE\\Microsoft\\Shared Tools Location";
constexpr std::string_view LocationValue = "MSINFO";
constexpr std::string_view ProgramFile = "\\MSINFO32.EXE";
// Asks for write access too; where that is refused, the tool counts as not
// found, like any other failure.
constexpr std::uint32_t KeyAccess = 0x2003F;
constexpr std::uint32_t BufferSize = 1024;

// Places, in twips.
// The picture box's size follows its picture: 32 pixels and a 2-pixel sunken
// edge make the 540 twips it has at 96 DPI.
constexpr TwipRect picIconPlace{240, 240, 540, 540};
constexpr int IconTwips = 480;
constexpr int EdgeTwips = 30;
constexpr TwipRect Label1Place{1200, 240, 3735, 615};
constexpr TwipRect VTitle1Place{2160, 960, 1575, 255};
constexpr TwipRect VTitle2Place{840, 1680, 4575, 495};
// The lines as strips: Line1(1) one pixel high, Line1(0) two.
constexpr TwipRect Line1GreyPlace{225, 2430, 5657 - 225, 15};
// Begins at 2445, where the grey strip ends (2430 + 15), so the two touch. Each width is the right
// edge less the left, so both end at 5657.
constexpr TwipRect Line1WhitePlace{240, 2445, 5657 - 240, 30};
constexpr TwipRect Label2Place{240, 2640, 3870, 825};
constexpr TwipRect cmdOKPlace{4245, 2625, 1467, 345};
constexpr TwipRect cmdSysInfoPlace{4260, 3075, 1452, 345};

QString FromUtf8(std::string_view text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// What a screen reader reads for a caption with a mnemonic: the caption as
// seen, without the "&" that underlines the key.
QString AsSeen(const QString& caption)
{
    QString seen;
    for (qsizetype i = 0; i < caption.size(); ++i) {
        // A doubled "&&" gives one "&", since the character after the first is copied unexamined;
        // a lone "&" at the very end is kept. "ｼｽﾃﾑ情報(&S)..." becomes "ｼｽﾃﾑ情報(S)...".
        if (caption[i] == QLatin1Char('&') && i + 1 < caption.size())
            ++i;
        seen += caption[i];
    }
    return seen;
}

QLabel* MakeLabel(QWidget* parent, const QString& name, const QString& text, const QFont& font, QColor colour,
                  Qt::Alignment horizontal)
{
    auto* label = new QLabel(parent);
    label->setObjectName(name);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setAlignment(horizontal | Qt::AlignTop);
    label->setFont(font);
    label->setFocusPolicy(Qt::NoFocus);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, colour);
    label->setPalette(palette);
    label->setText(text);
    label->setAccessibleName(text);
    return label;
}

QWidget* MakeLine(QWidget* parent, const QString& name, QColor colour)
{
    auto* line = new QWidget(parent);
    line->setObjectName(name);
    // A plain child widget paints no background of its own, so without this the Window colour set
    // below would not show.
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

QString Indexed(const char* name, int index)
{
    return QStringLiteral("%1(%2)").arg(QLatin1String(name)).arg(index);
}

} // namespace

// A picture box with the system's sunken 3-D edge, drawn as whole-pixel
// strips so it stays sharp at any device pixel ratio.
class PictureBox : public QLabel {
public:
    using QLabel::QLabel;

    // The contents margins are the only store of the edge's width: they keep the picture clear of
    // it, and paintEvent reads it back from the left one.
    void SetEdge(int edge)
    {
        setContentsMargins(edge, edge, edge, edge);
        update();
    }

protected:
    void paintEvent(QPaintEvent* event) override
    {
        QLabel::paintEvent(event);
        QPainter painter(this);
        const int edge = contentsMargins().left();
        // The outer ring takes the odd pixel: an edge of 2 splits into 1 and 1, an edge of 3 into
        // 2 and 1. An edge of 1 leaves the inner ring no width, and it draws nothing.
        const int outer = (edge + 1) / 2;
        const auto ring = [&painter](const QRect& box, int width, QColor topLeft, QColor bottomRight) {
            painter.fillRect(QRect(box.left(), box.top(), box.width(), width), topLeft);
            painter.fillRect(QRect(box.left(), box.top(), width, box.height()), topLeft);
            // QRect::bottom() is the last row inside the box, hence the + 1. These two strips come
            // last, so their colour wins in the corners they share with the first two.
            painter.fillRect(QRect(box.left(), box.bottom() - width + 1, box.width(), width), bottomRight);
            painter.fillRect(QRect(box.right() - width + 1, box.top(), width, box.height()), bottomRight);
        };
        ring(rect(), outer, QColor(0x80, 0x80, 0x80), QColor(0xFF, 0xFF, 0xFF));
        ring(rect().adjusted(outer, outer, -outer, -outer), edge - outer, QColor(0x00, 0x00, 0x00),
             QColor(0xC0, 0xC0, 0xC0));
    }
};

// The widgets have this dialog as parent, so Qt deletes them with it. platform_ holds references,
// so what they refer to must outlive the dialog.
frmAbout::frmAbout(AboutPlatform platform, QWidget* owner) : QDialog(owner), platform_(platform)
{
    setObjectName(QStringLiteral("frmAbout"));
    // A fixed dialog frame: a close box, nothing to minimize, maximize or ask
    // for help. Owned by its parent, it stays out of the task bar.
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    setWindowTitle(FromUtf8(texts::Caption));
    setAccessibleName(FromUtf8(texts::Caption));
    setFont(ui::DefaultFont());

    const QString title = FromUtf8(ui::startup::Caption);
    picIcon = new PictureBox(this);
    picIcon->setObjectName(QStringLiteral("picIcon"));
    picIcon->setAlignment(Qt::AlignCenter);
    picIcon->setAutoFillBackground(true);
    picIcon->setFocusPolicy(Qt::NoFocus);
    picIcon->setAccessibleName(title);
    QPalette iconPalette = picIcon->palette();
    iconPalette.setColor(QPalette::Window, QColor(0xC0, 0xC0, 0xC0));
    picIcon->setPalette(iconPalette);

    Label1 = MakeLabel(this, QStringLiteral("Label1"), title, ui::BoardFont(20.25, true, true),
                       QColor(0x00, 0x00, 0xFF), Qt::AlignLeft);
    VTitle[1] = MakeLabel(this, Indexed("VTitle", 1), FromUtf8(ui::startup::Version), ui::BoardFont(12, true),
                          QColor(0xFF, 0x00, 0x00), Qt::AlignHCenter);
    VTitle[2] = MakeLabel(this, Indexed("VTitle", 2), FromUtf8(ui::startup::Credits), ui::BoardFont(12, true),
                          QColor(0x00, 0x00, 0x00), Qt::AlignLeft);
    Line1[1] = MakeLine(this, Indexed("Line1", 1), QColor(0x80, 0x80, 0x80));
    Line1[0] = MakeLine(this, Indexed("Line1", 0), QColor(0xFF, 0xFF, 0xFF));
    Label2 = MakeLabel(this, QStringLiteral("Label2"), FromUtf8(texts::Notice), ui::DefaultFont(),
                       QColor(0x00, 0x00, 0x00), Qt::AlignLeft);

    cmdOK = MakeButton(this, QStringLiteral("cmdOK"), FromUtf8(texts::OK));
    cmdSysInfo = MakeButton(this, QStringLiteral("cmdSysInfo"), FromUtf8(texts::SysInfo));
    cmdOK->setDefault(true);
    setTabOrder(cmdOK, cmdSysInfo);
    cmdOK->setFocus();
    connect(cmdOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(cmdSysInfo, &QPushButton::clicked, this, &frmAbout::StartSysInfo);

    // Comes last because ApplyDpi uses the widget pointers set above.
    ApplyDpi(logicalDpiX(), logicalDpiY());
}

frmAbout::~frmAbout() = default;

void frmAbout::ApplyDpi(double dpiX, double dpiY)
{
    const auto place = [dpiX, dpiY](QWidget* widget, const TwipRect& twips) {
        widget->setGeometry(twips.ToPixels(dpiX, dpiY));
    };
    // 5865 by 3525 twips are 391 by 235 pixels at 96 DPI, where a pixel is 15 twips.
    setFixedSize(AboutClientArea.ToPixels(dpiX, dpiY).size());

    const QSize picture(ui::TwipsToPixels(IconTwips, dpiX), ui::TwipsToPixels(IconTwips, dpiY));
    const int edge = ui::TwipsToPixels(EdgeTwips, dpiX);
    picIcon->SetEdge(edge);
    picIcon->setPixmap(ui::ProgramIcon().pixmap(picture, devicePixelRatioF()));
    // The size is the sum of the rounded parts, not 540 twips rounded once. At 120 DPI the picture
    // is 40 pixels and the edge 2.5; with a whole-pixel edge of 2 or 3 the box is 44 or 46 pixels,
    // where 540 twips would give 45 and not fit the picture exactly.
    picIcon->setGeometry(QRect(picIconPlace.ToPixels(dpiX, dpiY).topLeft(),
                               picture + QSize(2 * edge, 2 * edge)));

    place(Label1, Label1Place);
    place(VTitle[1], VTitle1Place);
    place(VTitle[2], VTitle2Place);
    place(Line1[1], Line1GreyPlace);
    place(Line1[0], Line1WhitePlace);
    place(Label2, Label2Place);
    place(cmdOK, cmdOKPlace);
    place(cmdSysInfo, cmdSysInfoPlace);
}

void frmAbout::StartSysInfo()
{
    const auto unavailable = [this] {
        platform_.dialogs.MsgBox(texts::SysInfoUnavailable, MessageButtons::OK, MessageIcon::None);
    };
    // This runs as a slot, and Qt does not support exceptions passing through its event loop, so
    // they end here in the same message.
    try {
        std::string SysInfoPath;
        // Once the first value is read, a failed start does not fall back on
        // the second.
        bool found = GetKeyValue(HKeyLocalMachine, std::string(PathKey), std::string(PathValue), SysInfoPath);
        if (!found) {
            // This value is a folder, unlike the first, which is handed to Start as it stands. The
            // order of the && matters: GetKeyValue fills SysInfoPath before FileExists reads it. A
            // value of C:\Tools is looked up as C:\Tools\MSINFO32.EXE.
            found = GetKeyValue(HKeyLocalMachine, std::string(LocationKey), std::string(LocationValue), SysInfoPath) &&
                    platform_.programs.FileExists(SysInfoPath + std::string(ProgramFile));
            if (found)
                SysInfoPath += ProgramFile;
        }
        if (!found || !platform_.programs.Start(SysInfoPath))
            unavailable();
    } catch (const std::exception&) {
        unavailable();
    }
}

// KeyVal is set on every return, to empty on failure, so StartSysInfo can pass the same string
// twice. Both returns after a successful open close hKey first.
bool frmAbout::GetKeyValue(RegKey KeyRoot, const std::string& KeyName, const std::string& SubKeyRef,
                           std::string& KeyVal)
{
    RegistryInterface& registry = platform_.registry;
    RegKey hKey = 0;
    if (registry.OpenKey(KeyRoot, KeyName, KeyAccess, hKey) != RegSuccess) {
        KeyVal.clear();
        return false;
    }

    std::string tmpVal(BufferSize, '\0');
    std::uint32_t KeyValSize = BufferSize;
    std::uint32_t KeyValType = 0;
    if (registry.QueryValue(hKey, SubKeyRef, KeyValType, tmpVal.data(), KeyValSize) != RegSuccess) {
        KeyVal.clear();
        registry.CloseKey(hKey);
        return false;
    }

    // The data may or may not end in a NUL of its own; the buffer's NULs
    // end it either way.
    if (const auto end = tmpVal.find('\0'); end != std::string::npos)
        tmpVal.resize(end);
    // Cutting at a zero byte before decoding cannot split a character, as no double-byte character
    // of code page 932 contains one. Any type but RegSz still returns true, and the caller sees an
    // empty KeyVal.
    if (KeyValType == RegSz)
        KeyVal = cp932::Decode(tmpVal);
    else
        KeyVal.clear(); // a number or raw bytes name no program
    registry.CloseKey(hKey);
    return true;
}

void frmAbout::keyPressEvent(QKeyEvent* event)
{
    // Esc is the OK button's, as the cancel button.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        // click() goes through the same clicked signal as the mouse, so Esc ends in accept();
        // QDialog's own handling would end in reject().
        cmdOK->click();
        return;
    }
    QDialog::keyPressEvent(event);
}

void frmAbout::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    ui::FollowScreenDpi(*this, &frmAbout::FollowDpi);
}

void frmAbout::FollowDpi()
{
    ApplyDpi(logicalDpiX(), logicalDpiY());
}

void ShowAbout(AboutShowing parts, ui::DialogProvider& provider, QWidget* owner)
{
    frmAbout dialog({parts.boxes, parts.registry, parts.programs}, owner);
    // The dialog holds a reference to these same boxes, so this decides which window
    // StartSysInfo's message belongs to. It must come before Run, which shows the dialog until it
    // is closed.
    parts.boxes.SetOwner(&dialog);
    provider.Run(dialog);
}

} // namespace ordavia::about
