#include "MainWindow.h"

#include "ApplicationTitle.h"
#include "BoardFonts.h"
#include "Cell.h"
#include "GameFlow.h"
#include "Guarded.h"
#include "KeyRepeats.h"
#include "LoadedWindows.h"
#include "PaintedButton.h"
#include "ProgramTexts.h"
#include "QtText.h"
#include "ScreenDpi.h"
#include "SettingsStore.h"
#include "StatusBar.h"
#include "Taskbar.h"
#include "ToolBar.h"
#include "ToolbarIcons.h"

#include <QAction>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLayout>
#include <QMenu>
#include <QMenuBar>
#include <QShortcut>

#include <algorithm>

namespace ordavia::ui {

namespace {

constexpr std::string_view QuitQuestion = "本当に終了しますか？";
// The box is named after the button that opens it.
constexpr std::string_view QuitCaption = GameFlowTexts::Quit;
constexpr std::string_view PlacementNotStored = "ウィンドウの位置を保存できませんでした。";

// Where the four placement values are kept.
constexpr std::string_view SettingsSection = "Settings";

// What the toolbar's buttons say when the pointer rests on them.
constexpr std::string_view OpenTip = "問題ファイルを開きます";
constexpr std::string_view SaveTip = "上書き保存（準備中です）";
constexpr std::string_view PrintTip = "結果を印刷します";

// An operation that was never handed over does nothing.
template <typename... Args>
void RunIfSet(const std::function<void(Args...)>& operation, Args... args)
{
    if (operation)
        operation(args...);
}

// The keys that press the board's buttons: 1, 2 and 3 whichever has the
// focus, Enter and Space the one that has it.
bool IsBoardKey(int key)
{
    return key == Qt::Key_1 || key == Qt::Key_2 || key == Qt::Key_3 || key == Qt::Key_Return || key == Qt::Key_Enter ||
           key == Qt::Key_Space;
}

// Keeps the repeats of a held board key from the window, so that a key held
// down presses its button once: they would answer the rest of the quiz.
class HeldBoardKeys : public QObject {
public:
    explicit HeldBoardKeys(QWidget& window) : QObject(&window), window_(window), repeats_(KeyRepeats::OfProgram())
    {
        QCoreApplication::instance()->installEventFilter(this);
    }
    ~HeldBoardKeys() override { QCoreApplication::instance()->removeEventFilter(this); }
    HeldBoardKeys(const HeldBoardKeys&) = delete;
    HeldBoardKeys& operator=(const HeldBoardKeys&) = delete;

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (!KeyRepeats::IsPress(*event))
            return false;
        const auto* key = static_cast<QKeyEvent*>(event);
        if (!IsBoardKey(key->key()) || !InWindow(watched) || !repeats_.IsRepeat(*key))
            return false;
        // Taken as the window's own: no shortcut runs for it.
        event->accept();
        return true;
    }

private:
    bool InWindow(QObject* watched) const
    {
        if (watched->isWidgetType())
            return static_cast<QWidget*>(watched)->window() == &window_;
        return watched == window_.windowHandle();
    }

    QWidget& window_;
    KeyRepeats& repeats_;
};

} // namespace

MainWindow::MainWindow(MainWindowPlatform platform, QWidget* parent)
    : QMainWindow(parent), platform_(std::move(platform)), toolbarPictures_(QColor::fromRgb(ToolbarMask))
{
    setObjectName(QStringLiteral("MainWindow"));
    // A close box gives the system's close command; no minimize or maximize.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setWindowTitle(FromUtf8(ProgramTexts::Name));
    setAccessibleName(FromUtf8(ProgramTexts::Name));
    setFont(DefaultFont());

    MakeMenus();

    board_ = new BoardView(this);
    board_->setObjectName(QStringLiteral("client"));
    setCentralWidget(board_);
    connect(board_, &BoardView::ButtonPressed, this, &MainWindow::ButtonPressed);

    // The keys 1, 2 and 3 press the buttons left to right, the keypad's
    // included, once however long they are held.
    new HeldBoardKeys(*this);
    for (BoardButton button : BoardButtons) {
        const auto key = static_cast<Qt::Key>(Qt::Key_1 + PositionOf(button));
        for (const QKeySequence& sequence : {QKeySequence(key), QKeySequence(Qt::KeypadModifier | key)}) {
            auto* shortcut = new QShortcut(sequence, this);
            shortcut->setAutoRepeat(false);
            connect(shortcut, &QShortcut::activated, board_->Button(button), &QAbstractButton::click);
        }
    }

    // Over the board: made last, they lie above every element.
    MakeBars();

    // Fixed size: the window is exactly the menu bar over the client area.
    layout()->setSizeConstraint(QLayout::SetFixedSize);
    Rescale();
}

MainWindow::~MainWindow() = default;

void MainWindow::MakeMenus()
{
    const auto entry = [](QMenu* menu, const char* name, std::string_view caption) {
        QAction* action = menu->addAction(FromUtf8(caption));
        action->setObjectName(QLatin1String(name));
        return action;
    };
    const auto separator = [](QMenu* menu, const char* name) {
        menu->addSeparator()->setObjectName(QLatin1String(name));
    };

    QMenu* fileMenu = menuBar()->addMenu(FromUtf8(MainWindowTexts::FileMenu));
    fileMenu->setObjectName(QStringLiteral("fileMenu"));
    QAction* openAction = entry(fileMenu, "openAction", MainWindowTexts::OpenEntry);
    QAction* saveResultAction = entry(fileMenu, "saveResultAction", MainWindowTexts::SaveResultEntry);
    separator(fileMenu, "afterSave");
    QAction* previewAction = entry(fileMenu, "previewAction", MainWindowTexts::PreviewEntry);
    QAction* printAction = entry(fileMenu, "printAction", MainWindowTexts::PrintEntry);
    separator(fileMenu, "afterPrint");
    QAction* quitAction = entry(fileMenu, "quitAction", MainWindowTexts::QuitEntry);

    QMenu* viewMenu = menuBar()->addMenu(FromUtf8(MainWindowTexts::ViewMenu));
    viewMenu->setObjectName(QStringLiteral("viewMenu"));
    toolBarToggle_ = entry(viewMenu, "toolBarToggle", MainWindowTexts::ToolBarEntry);
    statusBarToggle_ = entry(viewMenu, "statusBarToggle", MainWindowTexts::StatusBarEntry);
    for (QAction* toggle : {toolBarToggle_, statusBarToggle_}) {
        toggle->setCheckable(true);
        toggle->setChecked(true);
    }

    QMenu* helpMenu = menuBar()->addMenu(FromUtf8(MainWindowTexts::HelpMenu));
    helpMenu->setObjectName(QStringLiteral("helpMenu"));
    QAction* aboutAction = entry(helpMenu, "aboutAction", MainWindowTexts::AboutEntry);

    // Each entry runs its operation; a failure that the operation does not
    // report itself is told.
    using Failures = MenuOperations::Failures;
    const auto click = [this](QAction* action, std::function<void()> work) {
        connect(action, &QAction::triggered, this,
                [this, work = std::move(work)] { RunGuarded(platform_.dialogs, work); });
    };
    click(openAction, [this] { RunIfSet(operations_.load, Failures::Report); });
    click(saveResultAction, [this] { RunIfSet(operations_.saveResult); });
    click(previewAction, [this] { RunIfSet(operations_.showPreview); });
    click(printAction, [this] { RunIfSet(operations_.print, Failures::Report); });
    click(quitAction, [this] { ConfirmQuit(); });
    click(aboutAction, [this] { RunIfSet(operations_.showAbout); });
    // The toolkit has turned the check mark over by the time these run.
    connect(toolBarToggle_, &QAction::triggered, this, &MainWindow::ToggleToolBar);
    connect(statusBarToggle_, &QAction::triggered, this, &MainWindow::ToggleStatusBar);
}

void MainWindow::MakeBars()
{
    AddToolbarPictures(toolbarPictures_);
    toolBar_ = new ToolBar(board_);
    toolBar_->setObjectName(QStringLiteral("toolBar"));
    toolBar_->setAccessibleName(FromUtf8(MainWindowTexts::ToolBarEntry));
    // Each button runs its own command, with failures kept silent: a failing
    // command stops without a word, while the messages that are its own
    // work still show.
    using Failures = MenuOperations::Failures;
    const auto silently = [](std::function<void()> command) {
        return [command = std::move(command)] { RunSilenced(command); };
    };
    toolBar_->AddButton(FromUtf8(MainWindowTexts::OpenButton), toolbarPictures_.Icon(FromUtf8(pictures::Open)),
                        FromUtf8(OpenTip), silently([this] { RunIfSet(operations_.load, Failures::Silent); }));
    toolBar_->AddButton(FromUtf8(MainWindowTexts::SaveButton), toolbarPictures_.Icon(FromUtf8(pictures::Save)),
                        FromUtf8(SaveTip), silently([this] {
                            platform_.dialogs.MsgBox(MainWindowTexts::SaveButtonMessage, MessageButtons::OK,
                                                     MessageIcon::None);
                        }));
    toolBar_->AddSeparator();
    toolBar_->AddButton(FromUtf8(MainWindowTexts::PrintButton), toolbarPictures_.Icon(FromUtf8(pictures::Print)),
                        FromUtf8(PrintTip), silently([this] { RunIfSet(operations_.print, Failures::Silent); }));

    statusBar_ = new StatusBar(platform_.clock, ShortClockFormats(), board_);
    statusBar_->setObjectName(QStringLiteral("statusBar"));
    statusBar_->setAccessibleName(FromUtf8(MainWindowTexts::StatusBarEntry));
}

void MainWindow::ToggleToolBar()
{
    toolBar_->setVisible(toolBarToggle_->isChecked());
}

void MainWindow::ToggleStatusBar()
{
    statusBar_->setVisible(statusBarToggle_->isChecked());
}

void MainWindow::ApplyDpi(double dpiX, double dpiY)
{
    // Showing the window asks again for the DPI it was made for.
    if (placed_ && dpiX == dpiX_ && dpiY == dpiY_)
        return;
    placed_ = true;
    dpiX_ = dpiX;
    dpiY_ = dpiY;
    board_->ApplyDpi(dpiX, dpiY);
    toolBar_->setGeometry(ToolBarPlace.ToPixels(dpiX, dpiY));
    toolBar_->ApplyDpi(dpiX, dpiY);
    statusBar_->setGeometry(StatusBarPlace.ToPixels(dpiX, dpiY));
    statusBar_->ApplyDpi(dpiX, dpiY);
}

void MainWindow::Load()
{
    if (loaded_)
        return;
    loaded_ = true;
    platform_.windows.Load(this);
    emit Loaded();
}

void MainWindow::ConfirmQuit()
{
    if (platform_.dialogs.MsgBox(QuitQuestion, MessageButtons::YesNo, MessageIcon::None, QuitCaption) ==
        MessageAnswer::Yes)
        platform_.program.End();
}

void MainWindow::SetCaption(BoardElement element, std::string_view caption)
{
    board_->SetCaption(element, caption);
    ReadSoon();
}

void MainWindow::SetVisible(BoardElement element, bool visible)
{
    board_->SetVisible(element, visible);
    ReadSoon();
}

void MainWindow::SetQuestionNumber(int number)
{
    questionNumber_ = number;
    ReadSoon();
}

QString MainWindow::Reading() const
{
    struct Shown {
        QRect place;
        QString text;
    };
    std::vector<Shown> labels;
    for (BoardElement element : BoardElements) {
        QWidget* widget = Widget(element);
        if (qobject_cast<PaintedButton*>(widget) != nullptr || !widget->isVisibleTo(board_))
            continue;
        labels.push_back({widget->geometry(), Caption(element)});
        if (element == BoardElement::Question && questionNumber_ > 0)
            labels.back().text.prepend(
                FromUtf8(MainWindowTexts::QuestionNumberSpoken).arg(questionNumber_).arg(QuestionRecords) +
                QChar(0x3002));
    }
    std::stable_sort(labels.begin(), labels.end(), [](const Shown& a, const Shown& b) {
        return a.place.top() != b.place.top() ? a.place.top() < b.place.top() : a.place.left() < b.place.left();
    });

    QStringList sentences;
    for (std::size_t i = 0; i < labels.size(); ++i) {
        if (i > 0 && labels[i].place.top() == labels[i - 1].place.top())
            sentences.back() += labels[i].text;
        else
            sentences.append(labels[i].text);
    }
    for (BoardButton button : BoardButtons)
        sentences.append(
            FromUtf8(MainWindowTexts::ButtonSpoken).arg(PositionOf(button) + 1).arg(Caption(ElementOf(button))));

    QString reading;
    for (const QString& sentence : sentences) {
        if (sentence.isEmpty())
            continue;
        reading += sentence;
        static const QString Ends = QStringLiteral("。．.！!？?");
        if (!Ends.contains(sentence.back()))
            reading += QChar(0x3002);
    }
    return reading;
}

void MainWindow::ReadSoon()
{
    readingDue_ = true;
    if (readingQueued_)
        return;
    readingQueued_ = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            readingQueued_ = false;
            ReadNow();
        },
        Qt::QueuedConnection);
}

void MainWindow::ReadNow()
{
    // A reader speaks only the window that has the keyboard.
    if (!readingDue_ || !isActiveWindow())
        return;
    readingDue_ = false;
    announcer_.Announce(Reading());
}

void MainWindow::changeEvent(QEvent* event)
{
    QMainWindow::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && readingDue_)
        ReadSoon();
}

void MainWindow::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    FollowScreenDpi(*this, &MainWindow::Rescale);
    // Mapped only once this event is done, and only a mapped window can ask.
    QMetaObject::invokeMethod(
        this, [this] { KeepOutOfTaskbar(*this); }, Qt::QueuedConnection);
}

void MainWindow::Rescale()
{
    ApplyDpi(logicalDpiX(), logicalDpiY());
}

void MainWindow::closeEvent(QCloseEvent* event)
{
    UnloadOthersAndStorePlacement();
    // The cancel flag is left as it is: the window closes.
    event->accept();
}

void MainWindow::UnloadOthersAndStorePlacement()
{
    // The main window is the first loaded window; the others go from the
    // last loaded back.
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
    std::vector<SettingsStore::Setting> settings;
    for (const auto& [key, twips] : placement)
        settings.emplace_back(key, FormatNumber(twips));
    const std::string problem = platform_.settings.SaveSettings(ApplicationTitle, SettingsSection, settings);
    if (!problem.empty())
        platform_.dialogs.MsgBox(std::string(PlacementNotStored) + "\n" + problem, MessageButtons::OK,
                                 MessageIcon::Warning);
}

} // namespace ordavia::ui
