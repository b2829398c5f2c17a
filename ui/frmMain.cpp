/*
 * Builds the game's main window: menus, a toolbar and a status bar with a board of labels, shapes
 * and three buttons, all placed in twips. Button clicks and the keys 1 to 3 leave as CBottunClick,
 * menu and toolbar choices run the operations in operations_, and the board is changed from
 * outside through SetCaption and SetVisible. The constructor makes every widget before Rescale
 * places them, since ApplyDpi touches them all. Load announces the form once; closing runs
 * FormUnload, which unloads the windows after the first and then stores the placement.
 */
#include "frmMain.h"

#include "ApplicationTitle.h"
#include "BoardButton.h"
#include "BoardFonts.h"
#include "BoardShape.h"
#include "Cell.h"
#include "GameFlow.h"
#include "Guarded.h"
#include "LoadedWindows.h"
#include "ScreenDpi.h"
#include "SettingsStore.h"
#include "StatusBar.h"
#include "Taskbar.h"
#include "ToolBar.h"
#include "ToolbarIcons.h"

#include <QAction>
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
    // A string_view need not end in a null character, so its length is passed along.
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

constexpr std::string_view FinText = "本当に終了しますか？";
// The box is named after the button that opens it.
constexpr std::string_view FinCaption = captions::Quit;
constexpr std::string_view PlacementNotStored = "ウィンドウの位置を保存できませんでした。";

// Where the four placement values are kept.
constexpr std::string_view SettingsSection = "Settings";

// Shared by Shape1 and the labels with a background, so that a label's box does not stand out from
// the board.
const QColor BoardGreen(0x00, 0x40, 0x00);

// What the toolbar's buttons say when the pointer rests on them.
constexpr std::string_view OpenTip = "問題ファイルを開きます";
constexpr std::string_view SaveTip = "上書き保存（準備中です）";
constexpr std::string_view PrintTip = "結果を印刷します";

// Board places, in twips.
constexpr TwipRect Shape1Place{360, 480, 3855, 2295};
// Covers the lowest 255 twips of Shape1, as both end at 2775 (2520 + 255 and 480 + 2295), and
// reaches 120 twips further on either side. It must therefore be made after Shape1.
constexpr TwipRect Shape2Place{240, 2520, 4095, 255};
// Left, top, width and height. A twip is 1/1440 inch, so at 96 dpi 15 twips make a pixel and this
// becomes 32, 40, 241 and 121 pixels.
constexpr TwipRect BBoardPlace{480, 600, 3615, 1815};
constexpr std::array<TwipRect, 3> KekkaPlaces{{
    {1560, 600, 1815, 495},
    {2400, 1080, 495, 375},
    {480, 1800, 3615, 615},
}};
constexpr TwipRect KLevelPlace{720, 1440, 3135, 255};
// Right-aligned and ending at 2415, with the same top as Kekka(1), which starts at 2400: the
// number stands directly before the text for its points, however many digits it has.
constexpr TwipRect KTenPlace{1800, 1080, 615, 375};
// Only the position of the first one lasts, because Title(0) is fitted to its text afterwards.
constexpr std::array<TwipRect, 3> TitlePlaces{{
    {600, 720, 3285, 360},
    {1680, 1320, 1215, 255},
    {600, 1920, 3255, 495},
}};
// The buttons stand 105 twips apart, and the last ends at 4335, flush with the right edge of
// Shape2. That is why it is narrower than the others.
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
    // Without a background the label paints its text alone and the board shows through.
    if (back != nullptr) {
        palette.setColor(QPalette::Window, *back);
        label->setAutoFillBackground(true);
    }
    label->setPalette(palette);
    return label;
}

void SetLabelCaption(QLabel* label, const QString& caption)
{
    // The accessible name follows the text at every change, so that a screen reader never reads
    // out an old caption.
    label->setText(caption);
    label->setAccessibleName(caption);
}

QString Indexed(const char* name, int index)
{
    // Names an element of an array by its index: "Kekka" and 2 give "Kekka(2)".
    return QStringLiteral("%1(%2)").arg(QLatin1String(name)).arg(index);
}

// An operation that was never handed over does nothing.
template <typename... Args>
void RunIfSet(const std::function<void(Args...)>& operation, Args... args)
{
    if (operation)
        operation(args...);
}

} // namespace

frmMain::frmMain(FormPlatform platform, QWidget* parent)
    : QMainWindow(parent), platform_(std::move(platform)), imlToolbarIcons(QColor::fromRgb(ToolbarMask))
{
    setObjectName(QStringLiteral("frmMain"));
    // A close box gives the system's close command; no minimize or maximize.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setWindowTitle(FromUtf8(startup::Caption));
    setAccessibleName(FromUtf8(startup::Caption));
    setFont(DefaultFont());

    MakeMenus();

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
    // The titles come after the question and result labels, so where they overlap a visible title
    // lies on top, on its own green.
    Title[2] = MakeLabel(client_, Indexed("Title", 2), DefaultFont(), white, &BoardGreen, Qt::AlignHCenter);
    Title[1] = MakeLabel(client_, Indexed("Title", 1), BoardFont(9, true), yellow, &BoardGreen, Qt::AlignHCenter);
    Title[0] = MakeLabel(client_, Indexed("Title", 0), BoardFont(18, true, true), cyan, &BoardGreen, Qt::AlignLeft);
    Title[0]->setWordWrap(false); // it takes the size of its text instead

    const std::array<QColor, 3> faces{QColor(0xFF, 0xC0, 0xC0), QColor(0xC0, 0xC0, 0xFF), QColor(0xFF, 0xFF, 0xC0)};
    for (int i = 0; i < 3; ++i) {
        CBottun[i] = new BoardButton(faces[i], client_);
        CBottun[i]->setObjectName(Indexed("CBottun", i));
        // All three buttons share one signal and are told apart by the index, 0 to 2 from left to
        // right.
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
            // A key goes through click(), so it takes the same path as the mouse and does nothing
            // while the button is disabled.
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
    // The window opens on its titles. Hidden explicitly, these labels stay hidden when the window
    // is shown, until SetVisible brings them up.
    for (QLabel* hidden : {BBoard, Kekka[0], Kekka[1], Kekka[2], KTen, KLevel})
        hidden->setVisible(false);

    // Over the board: made last, they lie above every element.
    MakeBars();

    // Fixed size: the window is exactly the menu bar over the client area.
    layout()->setSizeConstraint(QLayout::SetFixedSize);
    Rescale();
}

frmMain::~frmMain() = default;

void frmMain::MakeMenus()
{
    const auto entry = [](QMenu* menu, const char* name, std::string_view caption) {
        QAction* action = menu->addAction(FromUtf8(caption));
        action->setObjectName(QLatin1String(name));
        return action;
    };
    const auto bar = [](QMenu* menu, const char* name) {
        QAction* separator = menu->addSeparator();
        separator->setObjectName(QLatin1String(name));
        return separator;
    };

    mnuFile = menuBar()->addMenu(FromUtf8(menu::File));
    mnuFile->setObjectName(QStringLiteral("mnuFile"));
    mnuFileOpen = entry(mnuFile, "mnuFileOpen", menu::FileOpen);
    mnuFileClose = entry(mnuFile, "mnuFileClose", menu::FileClose);
    mnuFileBar0 = bar(mnuFile, "mnuFileBar0");
    mnuPrintPreview = entry(mnuFile, "mnuPrintPreview", menu::PrintPreview);
    mnuFilePrint = entry(mnuFile, "mnuFilePrint", menu::FilePrint);
    mnuFileBar1 = bar(mnuFile, "mnuFileBar1");
    mnuFileExit = entry(mnuFile, "mnuFileExit", menu::FileExit);

    mnuView = menuBar()->addMenu(FromUtf8(menu::View));
    mnuView->setObjectName(QStringLiteral("mnuView"));
    mnuViewToolbar = entry(mnuView, "mnuViewToolbar", menu::ViewToolbar);
    mnuViewStatusBar = entry(mnuView, "mnuViewStatusBar", menu::ViewStatusBar);
    for (QAction* toggle : {mnuViewToolbar, mnuViewStatusBar}) {
        // Both bars are visible from the start, so their entries begin with a check mark. Setting
        // it here runs no handler, as those are connected to triggered, which only the user's
        // choice sends.
        toggle->setCheckable(true);
        toggle->setChecked(true);
    }

    mnuHelp = menuBar()->addMenu(FromUtf8(menu::Help));
    mnuHelp->setObjectName(QStringLiteral("mnuHelp"));
    mnuHelpAbout = entry(mnuHelp, "mnuHelpAbout", menu::HelpAbout);

    // Each Click runs its operation; a failure that the operation does not
    // report itself is told.
    using Failures = MenuOperations::Failures;
    // The handlers look into operations_ when they are run, not when they are connected, so
    // operations set after the menus are made are used too.
    const auto click = [this](QAction* action, std::function<void()> work) {
        connect(action, &QAction::triggered, this,
                [this, work = std::move(work)] { RunGuarded(platform_.dialogs, work); });
    };
    // The menu asks for failures to be reported, while the toolbar button for the same operation
    // asks for silence.
    click(mnuFileOpen, [this] { RunIfSet(operations_.Load, Failures::Report); });
    click(mnuFileClose, [this] { RunIfSet(operations_.ResultSave); });
    click(mnuPrintPreview, [this] { RunIfSet(operations_.PrintPreview); });
    click(mnuFilePrint, [this] { RunIfSet(operations_.FilePrint, Failures::Report); });
    click(mnuFileExit, [this] { Fin(); });
    click(mnuHelpAbout, [this] { RunIfSet(operations_.About); });
    // The toolkit has turned the check mark over by the time these run.
    connect(mnuViewToolbar, &QAction::triggered, this, &frmMain::mnuViewToolbarClick);
    connect(mnuViewStatusBar, &QAction::triggered, this, &frmMain::mnuViewStatusBarClick);
}

void frmMain::MakeBars()
{
    // The pictures must be in the list before the buttons below ask for their icons by name.
    AddToolbarPictures(imlToolbarIcons);
    tbToolBar = new ToolBar(client_);
    tbToolBar->setObjectName(QStringLiteral("tbToolBar"));
    tbToolBar->setAccessibleName(FromUtf8(menu::ViewToolbar));
    tbToolBar->AddButton(FromUtf8(toolbar::Open), imlToolbarIcons.Icon(FromUtf8(pictures::Open)), FromUtf8(OpenTip));
    tbToolBar->AddButton(FromUtf8(toolbar::Save), imlToolbarIcons.Icon(FromUtf8(pictures::Save)), FromUtf8(SaveTip));
    tbToolBar->AddSeparator();
    tbToolBar->AddButton(FromUtf8(toolbar::Print), imlToolbarIcons.Icon(FromUtf8(pictures::Print)),
                         FromUtf8(PrintTip));
    connect(tbToolBar, &ToolBar::ButtonClick, this, &frmMain::tbToolBarButtonClick);

    sbStatusBar = new StatusBar(platform_.clock, ShortClockFormats(), client_);
    sbStatusBar->setObjectName(QStringLiteral("sbStatusBar"));
    sbStatusBar->setAccessibleName(FromUtf8(menu::ViewStatusBar));
}

void frmMain::mnuViewToolbarClick()
{
    // The board does not move up when the bar goes: the client area has no layout, and every
    // element keeps its fixed place.
    tbToolBar->setVisible(mnuViewToolbar->isChecked());
}

void frmMain::mnuViewStatusBarClick()
{
    sbStatusBar->setVisible(mnuViewStatusBar->isChecked());
}

void frmMain::tbToolBarButtonClick(const QString& key)
{
    using Failures = MenuOperations::Failures;
    // Unlike the menu's RunGuarded, this is given no dialogs to tell a failure with. The button is
    // known by the text that MakeBars gave it, and a key that matches none of the three does
    // nothing.
    RunSilenced([&] {
        if (key == FromUtf8(toolbar::Open))
            RunIfSet(operations_.Load, Failures::Silent);
        else if (key == FromUtf8(toolbar::Save))
            platform_.dialogs.MsgBox(toolbar::SaveMessage, MessageButtons::OK, MessageIcon::None);
        else if (key == FromUtf8(toolbar::Print))
            RunIfSet(operations_.FilePrint, Failures::Silent);
    });
}

void frmMain::ApplyDpi(double dpiX, double dpiY)
{
    const auto place = [dpiX, dpiY](QWidget* widget, const TwipRect& twips) {
        // Across and down are scaled separately, as a screen may have a different resolution each
        // way.
        widget->setGeometry(twips.ToPixels(dpiX, dpiY));
    };
    // The window's layout holds it to its size hint, so fixing the client area's size is what
    // sizes the whole window.
    client_->setFixedSize(ClientArea.ToPixels(dpiX, dpiY).size());
    place(tbToolBar, ToolBarPlace);
    tbToolBar->ApplyDpi(dpiX, dpiY);
    place(sbStatusBar, StatusBarPlace);
    sbStatusBar->ApplyDpi(dpiX, dpiY);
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
    // Must follow the loop, which has just given the label the size from TitlePlaces. The size its
    // text needs changes with the resolution.
    Title[0]->adjustSize();
}

void frmMain::Load()
{
    if (loaded_)
        return;
    // Set before anything else is called, so that a second Load made while FormLoad is being
    // handled returns at once. Whoever needs the signal must be connected before the first call.
    loaded_ = true;
    platform_.windows.Load(this);
    emit FormLoad();
}

void frmMain::Fin()
{
    // Any answer but Yes leaves the game as it was. The question belongs to the menu's exit entry;
    // the close box goes to closeEvent, which does not ask.
    if (platform_.dialogs.MsgBox(FinText, MessageButtons::YesNo, MessageIcon::None, FinCaption) == MessageAnswer::Yes)
        platform_.program.End();
}

QLabel* frmMain::Label(Element element, int index) const
{
    // The index counts only for Title and Kekka, where one outside 0 to 2 throws; for the single
    // labels it is ignored. A button is no QLabel, so CBottun gives null, and callers must deal
    // with buttons first.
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
    // Buttons are taken out here because Label would return null for them.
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
    // Shapes are numbered from 1, unlike the arrays of labels and buttons, which count from 0.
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
    // Title(0) does not wrap, so a longer caption would be cut off at the old size. The other
    // labels keep their place and wrap within it.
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
    FollowScreenDpi(*this, &frmMain::Rescale);
    // Mapped only once this event is done, and only a mapped window can ask.
    QMetaObject::invokeMethod(this, [this] { KeepOutOfTaskbar(*this); }, Qt::QueuedConnection);
}

void frmMain::Rescale()
{
    // Places are worked out afresh from the twips each time, never from the current pixels, so no
    // rounding adds up over repeated changes of resolution.
    ApplyDpi(logicalDpiX(), logicalDpiY());
}

void frmMain::closeEvent(QCloseEvent* event)
{
    // Done while the window still stands, since the placement is read from its frame.
    FormUnload();
    // The cancel flag is left as it is: the window closes.
    event->accept();
}

void frmMain::FormUnload()
{
    LoadedWindows& windows = platform_.windows;
    const int n = windows.Count();
    // From the last down to 1, so that removing a window does not shift those still to come.
    // Unloading one may take others with it, hence the second look at the count: if four are
    // loaded and unloading position 3 leaves two, position 2 is skipped and position 1 is
    // unloaded.
    for (int position = n - 1; position >= 1; --position) {
        if (position < windows.Count())
            windows.Unload(windows.At(position));
    }

    // The frame of a minimized window is not where the user placed it, so the values stored
    // earlier are kept. The other windows have been unloaded all the same.
    if (isMinimized())
        return;
    const QRect frame = frameGeometry();
    const double dpiX = logicalDpiX();
    const double dpiY = logicalDpiY();
    // Stored in twips, so that the values do not depend on the resolution: a left edge at pixel
    // 100 is 1500 at 96 dpi.
    const std::array<std::pair<std::string_view, double>, 4> placement{{
        {"MainLeft", PixelsToTwips(frame.left(), dpiX)},
        {"MainTop", PixelsToTwips(frame.top(), dpiY)},
        {"MainWidth", PixelsToTwips(frame.width(), dpiX)},
        {"MainHeight", PixelsToTwips(frame.height(), dpiY)},
    }};
    bool stored = true;
    // SaveSetting stands before the && so that it is called for all four values. The other way
    // round, one failure would keep the rest from being written.
    for (const auto& [key, twips] : placement)
        stored = platform_.settings.SaveSetting(ApplicationTitle, SettingsSection, key, FormatNumber(twips)) && stored;
    // One message, however many of the values failed, and the window closes after it.
    if (!stored)
        platform_.dialogs.MsgBox(PlacementNotStored, MessageButtons::OK, MessageIcon::Warning);
}

} // namespace ordavia::ui
