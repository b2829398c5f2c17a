#include "frmMain.h"

#include "ApplicationTitle.h"
#include "BoardButton.h"
#include "BoardFonts.h"
#include "BoardShape.h"
#include "Cell.h"
#include "GameFlow.h"
#include "LoadedWindows.h"
#include "SettingsStore.h"
#include "Taskbar.h"

#include <QCloseEvent>
#include <QLabel>
#include <QLayout>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QShortcut>
#include <QWindow>

#include <stdexcept>

namespace ordavia::ui {

namespace {

QString FromUtf8(std::string_view text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

constexpr std::string_view FinText = "本当に終了しますか？";
// The box is named after the button that opens it.
constexpr std::string_view FinCaption = captions::Quit;
constexpr std::string_view PlacementNotStored = "ウィンドウの位置を保存できませんでした。";

// Where the four placement values are kept.
constexpr std::string_view SettingsSection = "Settings";

const QColor BoardGreen(0x00, 0x40, 0x00);

// Board places, in twips.
constexpr TwipRect Shape1Place{360, 480, 3855, 2295};
constexpr TwipRect Shape2Place{240, 2520, 4095, 255};
constexpr TwipRect BBoardPlace{480, 600, 3615, 1815};
constexpr std::array<TwipRect, 3> KekkaPlaces{{
    {1560, 600, 1815, 495},
    {2400, 1080, 495, 375},
    {480, 1800, 3615, 615},
}};
constexpr TwipRect KLevelPlace{720, 1440, 3135, 255};
constexpr TwipRect KTenPlace{1800, 1080, 615, 375};
constexpr std::array<TwipRect, 3> TitlePlaces{{
    {600, 720, 3285, 360},
    {1680, 1320, 1215, 255},
    {600, 1920, 3255, 495},
}};
constexpr std::array<TwipRect, 3> CBottunPlaces{{
    {240, 2880, 1335, 495},
    {1680, 2880, 1335, 495},
    {3120, 2880, 1215, 495},
}};

// A board label. Text starts at the top and wraps at the label's width.
QLabel* MakeLabel(QWidget* parent, const QString& name, const QFont& font, QColor text,
                  const QColor* back, Qt::Alignment horizontal)
{
    auto* label = new QLabel(parent);
    label->setObjectName(name);
    label->setTextFormat(Qt::PlainText); // a question may hold "<"
    label->setWordWrap(true);
    label->setAlignment(horizontal | Qt::AlignTop);
    label->setFont(font);
    label->setFocusPolicy(Qt::NoFocus);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, text);
    if (back != nullptr) {
        palette.setColor(QPalette::Window, *back);
        label->setAutoFillBackground(true);
    }
    label->setPalette(palette);
    return label;
}

void SetLabelCaption(QLabel* label, const QString& caption)
{
    label->setText(caption);
    label->setAccessibleName(caption);
}

QString Indexed(const char* name, int index)
{
    return QStringLiteral("%1(%2)").arg(QLatin1String(name)).arg(index);
}

} // namespace

frmMain::frmMain(FormPlatform platform, QWidget* parent) : QMainWindow(parent), platform_(platform)
{
    setObjectName(QStringLiteral("frmMain"));
    // A close box gives the system's close command; no minimize or maximize.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setWindowTitle(FromUtf8(startup::Caption));
    setAccessibleName(FromUtf8(startup::Caption));
    setFont(DefaultFont());

    // The three menus; their entries are added by the commands they run.
    // An empty menu would open as an invisible popup that holds the mouse,
    // so each stays disabled until its first entry arrives.
    mnuFile = menuBar()->addMenu(QStringLiteral("ファイル(&A)"));
    mnuFile->setObjectName(QStringLiteral("mnuFile"));
    mnuView = menuBar()->addMenu(QStringLiteral("表示(&V)"));
    mnuView->setObjectName(QStringLiteral("mnuView"));
    mnuHelp = menuBar()->addMenu(QStringLiteral("ヘルプ"));
    mnuHelp->setObjectName(QStringLiteral("mnuHelp"));
    for (QMenu* menu : {mnuFile, mnuView, mnuHelp}) {
        menu->setEnabled(false);
        menu->installEventFilter(this);
    }

    client_ = new QWidget(this);
    client_->setObjectName(QStringLiteral("client"));
    setCentralWidget(client_);

    const QColor white(0xFF, 0xFF, 0xFF);
    const QColor cyan(0x00, 0xFF, 0xFF);
    const QColor yellow(0xFF, 0xFF, 0x00);
    const QColor red(0xFF, 0x00, 0x00);

    // Made back to front: a later sibling is drawn over an earlier one.
    Shape1 = new BoardShape(BoardGreen, BoardGreen, client_);
    Shape1->setObjectName(QStringLiteral("Shape1"));
    Shape2 = new BoardShape(QColor(0x80, 0x40, 0x00), QColor(0x80, 0x40, 0x40), client_);
    Shape2->setObjectName(QStringLiteral("Shape2"));
    BBoard = MakeLabel(client_, QStringLiteral("BBoard"), BoardFont(9.75), white, &BoardGreen, Qt::AlignLeft);
    Kekka[0] = MakeLabel(client_, Indexed("Kekka", 0), BoardFont(20.25, true), cyan, nullptr, Qt::AlignLeft);
    KLevel = MakeLabel(client_, QStringLiteral("KLevel"), BoardFont(12, true), yellow, nullptr, Qt::AlignHCenter);
    KTen = MakeLabel(client_, QStringLiteral("KTen"), BoardFont(15.75, true), red, nullptr, Qt::AlignRight);
    Kekka[1] = MakeLabel(client_, Indexed("Kekka", 1), BoardFont(15.75, true), red, nullptr, Qt::AlignLeft);
    Kekka[2] = MakeLabel(client_, Indexed("Kekka", 2), BoardFont(9.75, true), white, nullptr, Qt::AlignLeft);
    Title[2] = MakeLabel(client_, Indexed("Title", 2), DefaultFont(), white, &BoardGreen, Qt::AlignHCenter);
    Title[1] = MakeLabel(client_, Indexed("Title", 1), BoardFont(9, true), yellow, &BoardGreen, Qt::AlignHCenter);
    Title[0] = MakeLabel(client_, Indexed("Title", 0), BoardFont(18, true, true), cyan, &BoardGreen, Qt::AlignLeft);
    Title[0]->setWordWrap(false); // it takes the size of its text instead

    const std::array<QColor, 3> faces{QColor(0xFF, 0xC0, 0xC0), QColor(0xC0, 0xC0, 0xFF), QColor(0xFF, 0xFF, 0xC0)};
    for (int i = 0; i < 3; ++i) {
        CBottun[i] = new BoardButton(faces[i], client_);
        CBottun[i]->setObjectName(Indexed("CBottun", i));
        connect(CBottun[i], &QAbstractButton::clicked, this, [this, i] { emit CBottunClick(i); });
    }
    setTabOrder(CBottun[0], CBottun[1]);
    setTabOrder(CBottun[1], CBottun[2]);
    CBottun[0]->setFocus();

    // The keys 1, 2 and 3 press the buttons, the keypad's included.
    for (int i = 0; i < 3; ++i) {
        const auto key = static_cast<Qt::Key>(Qt::Key_1 + i);
        for (const QKeySequence& sequence : {QKeySequence(key), QKeySequence(Qt::KeypadModifier | key)}) {
            auto* shortcut = new QShortcut(sequence, this);
            connect(shortcut, &QShortcut::activated, CBottun[i], &QAbstractButton::click);
        }
    }

    SetLabelCaption(Kekka[0], FromUtf8(startup::ResultHeading));
    SetLabelCaption(Kekka[1], FromUtf8(startup::Points));
    SetLabelCaption(Title[0], FromUtf8(startup::Caption));
    SetLabelCaption(Title[1], FromUtf8(startup::Version));
    SetLabelCaption(Title[2], FromUtf8(startup::Credits));
    CBottun[0]->SetCaption(FromUtf8(captions::Start));
    CBottun[1]->SetCaption(FromUtf8(startup::Open));
    CBottun[2]->SetCaption(FromUtf8(captions::Quit));
    for (QLabel* hidden : {BBoard, Kekka[0], Kekka[1], Kekka[2], KTen, KLevel})
        hidden->setVisible(false);

    // Fixed size: the window is exactly the menu bar over the client area.
    layout()->setSizeConstraint(QLayout::SetFixedSize);
    Rescale();
}

frmMain::~frmMain() = default;

void frmMain::ApplyDpi(double dpiX, double dpiY)
{
    const auto place = [dpiX, dpiY](QWidget* widget, const TwipRect& twips) {
        widget->setGeometry(twips.ToPixels(dpiX, dpiY));
    };
    client_->setFixedSize(ClientArea.ToPixels(dpiX, dpiY).size());
    place(Shape1, Shape1Place);
    place(Shape2, Shape2Place);
    place(BBoard, BBoardPlace);
    place(KLevel, KLevelPlace);
    place(KTen, KTenPlace);
    for (int i = 0; i < 3; ++i) {
        place(Kekka[i], KekkaPlaces[i]);
        place(Title[i], TitlePlaces[i]);
        place(CBottun[i], CBottunPlaces[i]);
    }
    Title[0]->adjustSize();
}

void frmMain::Load()
{
    if (loaded_)
        return;
    loaded_ = true;
    platform_.windows.Load(this);
    emit FormLoad();
}

void frmMain::Fin()
{
    if (platform_.dialogs.MsgBox(FinText, MessageButtons::YesNo, MessageIcon::None, FinCaption) == MessageAnswer::Yes)
        platform_.program.End();
}

QLabel* frmMain::Label(Element element, int index) const
{
    switch (element) {
    case Element::Title: return Title.at(static_cast<std::size_t>(index));
    case Element::Kekka: return Kekka.at(static_cast<std::size_t>(index));
    case Element::BBoard: return BBoard;
    case Element::KTen: return KTen;
    case Element::KLevel: return KLevel;
    case Element::CBottun: break;
    }
    return nullptr;
}

QWidget* frmMain::ElementWidget(Element element, int index) const
{
    if (element == Element::CBottun)
        return CBottun.at(static_cast<std::size_t>(index));
    return Label(element, index);
}

QString frmMain::Caption(Element element, int index) const
{
    if (element == Element::CBottun)
        return CBottun.at(static_cast<std::size_t>(index))->Caption();
    return Label(element, index)->text();
}

BoardShape* frmMain::Shape(int number) const
{
    switch (number) {
    case 1: return Shape1;
    case 2: return Shape2;
    }
    throw std::out_of_range("no such shape");
}

void frmMain::SetCaption(Element element, int index, std::string_view caption)
{
    const QString text = FromUtf8(caption);
    if (element == Element::CBottun) {
        CBottun.at(static_cast<std::size_t>(index))->SetCaption(text);
        return;
    }
    QLabel* label = Label(element, index);
    SetLabelCaption(label, text);
    if (label == Title[0])
        label->adjustSize();
}

void frmMain::SetVisible(Element element, int index, bool visible)
{
    ElementWidget(element, index)->setVisible(visible);
}

void frmMain::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    FollowScreen();
    // Mapped only once this event is done, and only a mapped window can ask.
    QMetaObject::invokeMethod(this, [this] { KeepOutOfTaskbar(*this); }, Qt::QueuedConnection);
}

void frmMain::FollowScreen()
{
    if (followingScreen_ || windowHandle() == nullptr)
        return;
    followingScreen_ = true;
    const auto follow = [this](QScreen* screen) {
        if (screen == nullptr)
            return;
        connect(screen, &QScreen::logicalDotsPerInchChanged, this, &frmMain::Rescale, Qt::UniqueConnection);
        Rescale();
    };
    connect(windowHandle(), &QWindow::screenChanged, this, follow);
    follow(windowHandle()->screen());
}

void frmMain::Rescale()
{
    ApplyDpi(logicalDpiX(), logicalDpiY());
}

bool frmMain::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::ActionAdded) {
        if (auto* menu = qobject_cast<QMenu*>(watched)) {
            menu->setEnabled(true);
            menu->removeEventFilter(this);
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

void frmMain::closeEvent(QCloseEvent* event)
{
    FormUnload();
    // The cancel flag is left as it is: the window closes.
    event->accept();
}

void frmMain::FormUnload()
{
    LoadedWindows& windows = platform_.windows;
    const int n = windows.Count();
    for (int position = n - 1; position >= 1; --position) {
        if (position < windows.Count())
            windows.Unload(windows.At(position));
    }

    if (isMinimized())
        return;
    const QRect frame = frameGeometry();
    const double dpiX = logicalDpiX();
    const double dpiY = logicalDpiY();
    const std::array<std::pair<std::string_view, double>, 4> placement{{
        {"MainLeft", PixelsToTwips(frame.left(), dpiX)},
        {"MainTop", PixelsToTwips(frame.top(), dpiY)},
        {"MainWidth", PixelsToTwips(frame.width(), dpiX)},
        {"MainHeight", PixelsToTwips(frame.height(), dpiY)},
    }};
    bool stored = true;
    for (const auto& [key, twips] : placement)
        stored = platform_.settings.SaveSetting(ApplicationTitle, SettingsSection, key, FormatNumber(twips)) && stored;
    if (!stored)
        platform_.dialogs.MsgBox(PlacementNotStored, MessageButtons::OK, MessageIcon::Warning);
}

} // namespace ordavia::ui
