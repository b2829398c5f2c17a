/*
 * Builds the quiz editor's main window and ties its parts together. The constructor makes the
 * model, the document, the table and the panels, then connects their signals, with the window in
 * the middle. An edit goes through the model to QuizChanged, which refreshes the problem list,
 * restarts the count where points changed, and redraws the board; a cursor move takes the shorter
 * way through CurrentChanged. Model, document and menus share one undo stack. Menu entries call
 * the window's own methods, or go straight to the table, the document or the search dialog. Docks
 * must exist before MakeMenus runs, since it looks them up by name.
 */
#include "EditorWindow.h"

#include "BoardPreview.h"
#include "ClipboardCells.h"
#include "DialogProvider.h"
#include "Filled.h"
#include "FindReplace.h"
#include "Marks.h"
#include "OutcomePanel.h"
#include "PlainText.h"
#include "Printable.h"
#include "Printers.h"
#include "ProblemList.h"
#include "ProgramTexts.h"
#include "QtText.h"
#include "QuestionFile.h"
#include "QuizModel.h"
#include "QuizTableView.h"
#include "RecentFiles.h"
#include "ScreenDpi.h"
#include "SheetCounter.h"
#include "TrialPanel.h"
#include "Utf8.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDockWidget>
#include <QFileInfo>
#include <QLabel>
#include <QMenuBar>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QScreen>
#include <QScrollArea>
#include <QStatusBar>
#include <QStyle>
#include <QTimer>

#include <tuple>

namespace ordavia::editor {

namespace {

using ui::FromUtf8;

using dat::Quoted;
using dat::QuotedPath;

constexpr std::string_view GuideText =
    "問題ファイル（.dat）には、20問の問題と、それぞれの3つの答えと点数を書きます。"
    "エディタは ordavia-dat make と同じ決まりで、書いたそばからセルを一つずつ調べます。\n\n"
    "誤り（赤い×の印）：残っている間は、問題ファイルに保存できません。\n"
    "・テキストの二重引用符（\"）、タブや改行などの制御文字、コードページ932（Shift_JIS）にない文字\n"
    "・問題ファイルで65536バイトを超えるテキスト\n"
    "・半角の数値でない点数（「2,5」のようなコンマも使えません）。全角の数字や前後の空白のある点数は、"
    "「編集」の「点数を半角にする」（Ctrl+Shift+H）で直せます\n"
    "・1点ずつ整数に丸めながら足す途中で、32ビットの範囲を超える点数の合計\n\n"
    "警告（黄色い△の印）：保存はできますが、遊ぶ人には書いたとおりに見えないことがあります。\n"
    "・空のテキスト\n"
    "・盤面やボタンに収まらず、小さく表示されるテキスト\n"
    "・いちばん小さくしても収まらず、切れて「…」で終わるテキスト（遊ぶ人は全文を読めません）\n"
    "・15桁より細かい点数（丸めて書き込みます）\n"
    "・小数の足し算の丸めの誤差で、表示される点数とレベルが食い違う答え方（「クイズの結果」に出ます）\n\n"
    "誤りが残っていても、「ソースを書き出す」で、書いたとおりのセルをソース（.txt）に残せます。"
    "次にそのソースを開けば、同じ表に戻って続きを直せます。";

// Written by hand beside the shortcuts that MakeMenus sets, so a shortcut changed there must be
// changed here too. GuideText names Ctrl+Shift+H as well.
constexpr std::string_view KeysText = "Enter、Shift+Enter：下、上のセルへ\n"
                                      "Tab、Shift+Tab：右、左のセルへ（行の端では次の行、前の行へ）\n"
                                      "文字を打つ：セルを書き換える　F2：セルの中を直す\n"
                                      "Delete：選んだセルを空にする\n"
                                      "Ctrl+X、Ctrl+C、Ctrl+V：切り取り、コピー、貼り付け（表計算ソフトのタブ区切り）\n"
                                      "Ctrl+Z、Ctrl+Y：元に戻す、やり直し\n"
                                      "F8、Shift+F8：次の誤り、前の誤りへ\n"
                                      "Ctrl+F、Ctrl+H：問題と答えの中を検索、置換　F3、Shift+F3：次、前を検索\n"
                                      "Ctrl+Shift+H：選んだ点数を半角にする\n"
                                      "Ctrl++、Ctrl+-：問題を挿入、削除\n"
                                      "Alt+↑、Alt+↓：問題を上へ、下へ移動\n"
                                      "Alt+←、Alt+→：答えを点数と一緒に左、右と入れ替え\n"
                                      "Ctrl+N：新規作成　Ctrl+O：開く　Ctrl+S：上書き保存　Ctrl+P：印刷\n"
                                      "Ctrl+Shift+S：名前を付けて保存　Ctrl+E：ソースを書き出す　Ctrl+Q：終了\n"
                                      "F1：問題ファイルの決まり";

constexpr std::string_view AboutText = "オルダヴィアの問題ファイルを作り、遊ぶ人の結果を確かめるエディタです。";
// %1 the program's name, %2 its version, %3 the credits, %4 AboutText.
constexpr std::string_view AboutShown = "%1\n%2\n%3\n\n%4";

// The size it opens at where the screen has room, and what a window frame
// takes at most.
constexpr QSize DefaultSize(1180, 760);
// With a free area of 1366 by 728, the constructor opens the window at 1180 by 680: the width is
// within 1350, and the height is cut from 760 to 680.
constexpr QSize FrameAllowance(16, 48);

// "切り取り(&T)"; "開く(&O)..." for an entry that opens a dialog.
QString MenuCaption(std::string_view name, char key, bool opensDialog = false)
{
    // The ampersand makes the next letter the access key. It stands in brackets after the name
    // because a Japanese name has no Latin letter to underline.
    return FromUtf8(name) + QStringLiteral("(&") + QLatin1Char(key) + QLatin1Char(')') +
           (opensDialog ? QStringLiteral("...") : QString());
}

// A panel that scrolls where its dock is shorter than it, as on a small
// screen; one that keeps its width (the board) scrolls sideways too.
QScrollArea* Scrolled(QWidget* panel, bool sideways = false)
{
    auto* area = new QScrollArea;
    // Taken from the panel's name at this moment, so a panel must have its object name before it
    // is wrapped. The accessible name below is copied in the same way.
    area->setObjectName(panel->objectName() + QStringLiteral("Scroll"));
    // The area takes ownership of the panel, and the dock later takes the area, so nobody deletes
    // either by hand.
    area->setWidget(panel);
    area->setWidgetResizable(true);
    area->setFrameShape(QFrame::NoFrame);
    // Without a sideways bar, a dock narrower than the panel's minimum would cut it off. That is
    // why the constructor counts the outcome panel's minimum width when it sizes the docks.
    area->setHorizontalScrollBarPolicy(sideways ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    // Keeps the Tab key from stopping on the frame itself; the controls inside still take the
    // focus.
    area->setFocusPolicy(Qt::NoFocus);
    area->setAccessibleName(panel->accessibleName());
    return area;
}

} // namespace

// The order matters. The model comes first because the document, table and search dialog are given
// it; MakeMenus follows the table and docks it uses; the first refresh comes last, when every
// panel and the recent list exist. The child objects have the window as parent, which deletes
// them.
EditorWindow::EditorWindow(EditorPlatform platform, QWidget* parent) : QMainWindow(parent), platform_(platform)
{
    setObjectName(QStringLiteral("editorWindow"));
    model_ = new QuizModel(&platform_.board, undo_, this);
    document_ = new QuizDocument({platform_.dialogs, platform_.fileDialog, platform_.provider, platform_.files, *this,
                                  EditorWindowTexts::ProgramName},
                                 *model_, undo_, this);
    table_ = new QuizTableView(*model_, this);
    table_->setObjectName(QStringLiteral("quizTable"));
    table_->setAccessibleName(FromUtf8(EditorWindowTexts::TableName));
    setCentralWidget(table_);

    preview_ = new BoardPreview(platform_.board, this);
    outcome_ = new OutcomePanel(this);
    trial_ = new TrialPanel(this);
    problems_ = new ProblemList(this);
    problems_->setAccessibleName(FromUtf8(EditorWindowTexts::ProblemsTitle));
    counter_ = new SheetCounter(this);
    QDockWidget* previewDock =
        Dock(BoardPreviewTexts::Title, "previewDock", Scrolled(preview_, true), Qt::RightDockWidgetArea);
    QDockWidget* outcomeDock =
        Dock(OutcomePanelTexts::Title, "outcomeDock", Scrolled(outcome_), Qt::RightDockWidgetArea);
    QDockWidget* trialDock = Dock(TrialPanelTexts::Title, "trialDock", Scrolled(trial_), Qt::RightDockWidgetArea);
    // The chart and the try share a place, so that the window fits a small
    // screen.
    tabifyDockWidget(outcomeDock, trialDock);
    // Of two tabbed docks, the one added second lies in front, so the chart is brought forward
    // again.
    outcomeDock->raise();
    QDockWidget* problemsDock =
        Dock(EditorWindowTexts::ProblemsTitle, "problemsDock", problems_, Qt::BottomDockWidgetArea);
    // The table's corner keeps the whole width under it.
    setCorner(Qt::BottomRightCorner, Qt::RightDockWidgetArea);

    counts_ = new QLabel(this);
    counts_->setObjectName(QStringLiteral("problemCounts"));
    statusBar()->addPermanentWidget(counts_);

    // The dialog gets a function instead of a place, so that a search can start from wherever the
    // cursor is by then.
    finder_ = new FindReplaceDialog(
        *model_, [this] { return CurrentPlace(); }, this);
    connect(finder_, &FindReplaceDialog::CellFound, table_, &QuizTableView::GoTo);
    connect(finder_, &FindReplaceDialog::Said, statusBar(),
            [this](const QString& text) { statusBar()->showMessage(text); });
    MakeMenus();
    // Connected after MakeMenus, with the model already built, so the state at the start has to be
    // pushed through by hand at the end of the constructor.
    connect(model_, &QuizModel::QuizChanged, this, &EditorWindow::QuizChanged);
    connect(table_->selectionModel(), &QItemSelectionModel::currentChanged, this, &EditorWindow::CurrentChanged);
    connect(problems_, &ProblemList::CellChosen, table_, &QuizTableView::GoTo);
    connect(&undo_, &QUndoStack::cleanChanged, this, &EditorWindow::UpdateTitle);
    connect(document_, &QuizDocument::Loaded, this, [this] { table_->GoTo(0, 0); });
    connect(document_, &QuizDocument::StateChanged, this, &EditorWindow::UpdateTitle);
    // recent_ is made in MakeMenus. The lambda reads the member when a file is used, not when it
    // is connected.
    connect(document_, &QuizDocument::FileUsed, this, [this](const std::string& path) { recent_->Add(path); });
    connect(document_, &QuizDocument::ProblemShown, table_, &QuizTableView::GoTo);
    connect(document_, &QuizDocument::Said, statusBar(),
            [this](const QString& text) { statusBar()->showMessage(text); });
    // The result arrives later than the edit that asked for it. QuizChanged sets unreadPoints_
    // before it starts the count, so the flag read here is the one set along with the latest
    // count.
    connect(counter_, &SheetCounter::Counted, this,
            [this](const dat::SheetCounts& counts) { outcome_->Show(counts, unreadPoints_); });

    // Room for a window frame, which the window system makes known only
    // once the window shows (FitScreen).
    resize(DefaultSize.boundedTo(screen()->availableSize() - FrameAllowance));
    // All twenty questions in view, the board at its own size beside them.
    resizeDocks({problemsDock}, {150}, Qt::Vertical);
    // The column must hold both the board and the outcome panel with a vertical scroll bar beside
    // it. For example, a board of 300 against a panel of 320 and a bar of 17 gives 337.
    resizeDocks({previewDock},
                {std::max(preview_->sizeHint().width(),
                          outcome_->minimumSizeHint().width() + style()->pixelMetric(QStyle::PM_ScrollBarExtent))},
                Qt::Horizontal);
    // The board gets the height it asks for, and the tabbed panels below it take what is left of
    // the column.
    resizeDocks({previewDock}, {preview_->sizeHint().height()}, Qt::Vertical);
    table_->GoTo(0, 0);
    UpdateTitle();
    // Passing true fills in everything that depends on the points as well: the flag for empty
    // points, the first count and the trial panel.
    QuizChanged(true);
    table_->setFocus();
}

EditorWindow::~EditorWindow() = default;

// Wraps content in a dock and places it. The name is more than a label: MakeMenus finds the dock
// by it to make the View menu, so the two lists of names must agree.
QDockWidget* EditorWindow::Dock(std::string_view title, const char* name, QWidget* content, Qt::DockWidgetArea area)
{
    auto* dock = new QDockWidget(FromUtf8(title), this);
    dock->setObjectName(QLatin1String(name));
    dock->setAccessibleName(FromUtf8(title));
    // DockWidgetFloatable is left out, so a panel can be closed or moved to another edge but not
    // pulled off into a window of its own.
    dock->setFeatures(QDockWidget::DockWidgetClosable | QDockWidget::DockWidgetMovable);
    dock->setWidget(content);
    addDockWidget(area, dock);
    return dock;
}

// Also creates recent_, whose submenu sits in the File menu. It needs table_ for the shortcuts
// that belong to the table, and the four docks for the View menu.
void EditorWindow::MakeMenus()
{
    // Makes an entry, names it and connects it with the window as receiver, so the connection ends
    // with the window. An empty QKeySequence leaves the entry without a shortcut. The action is
    // returned for callers that change it further.
    const auto add = [this](QMenu* menu, const QString& caption, const char* name, QKeySequence shortcut, auto slot) {
        QAction* action = menu->addAction(caption);
        action->setObjectName(QLatin1String(name));
        action->setShortcut(shortcut);
        connect(action, &QAction::triggered, this, slot);
        return action;
    };
    QMenu* file = menuBar()->addMenu(MenuCaption(EditorWindowTexts::FileMenu, 'F'));
    file->setObjectName(QStringLiteral("fileMenu"));
    add(file, MenuCaption(EditorWindowTexts::NewEntry, 'N'), "newAction", QKeySequence::New, [this] { New(); });
    add(file, MenuCaption(EditorWindowTexts::OpenEntry, 'O', true), "openAction", QKeySequence::Open,
        [this] { document_->OpenChosen(); });
    QMenu* recent = file->addMenu(MenuCaption(RecentFilesTexts::Menu, 'R'));
    recent->setObjectName(QStringLiteral("recentMenu"));
    recent_ = new RecentFiles(
        *recent, [this](const std::string& path) { OpenRecent(path); }, this);
    add(file, MenuCaption(EditorWindowTexts::SaveEntry, 'S'), "saveAction", QKeySequence::Save, [this] { Save(); });
    add(file, MenuCaption(QuizDocumentTexts::SaveAsTitle, 'A', true), "saveAsAction",
        QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S), [this] { SaveAs(); });
    add(file, MenuCaption(QuizDocumentTexts::ExportTitle, 'E', true), "exportAction",
        QKeySequence(Qt::CTRL | Qt::Key_E), [this] { ExportSource(); });
    file->addSeparator();
    add(file, MenuCaption(QuizPrintTexts::PrintEntry, 'P'), "printAction", QKeySequence::Print, [this] { Print(); });
    add(file, MenuCaption(QuizPrintTexts::PreviewTitle, 'V', true), "printPreviewAction", QKeySequence(),
        [this] { ShowPrintPreview(); });
    file->addSeparator();
    // Quitting goes through close(), so closeEvent asks about unsaved changes here just as it does
    // for the window's close button.
    add(file, MenuCaption(EditorWindowTexts::QuitEntry, 'X'), "quitAction", QKeySequence(Qt::CTRL | Qt::Key_Q),
        [this] { close(); });

    QMenu* edit = menuBar()->addMenu(MenuCaption(EditorWindowTexts::EditMenu, 'E'));
    edit->setObjectName(QStringLiteral("editMenu"));
    QAction* undo = add(edit, MenuCaption(EditorWindowTexts::UndoEntry, 'U'), "undoAction", QKeySequence::Undo,
                        [this] { undo_.undo(); });
    QAction* redo = add(edit, MenuCaption(EditorWindowTexts::RedoEntry, 'R'), "redoAction",
                        QKeySequence(Qt::CTRL | Qt::Key_Y), [this] { undo_.redo(); });
    // Replaces the single shortcut given above with two. The first in the list is the one the menu
    // shows.
    redo->setShortcuts({QKeySequence(Qt::CTRL | Qt::Key_Y), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)});
    // The stack signals only when its state changes, so the two entries must start out disabled by
    // hand to match an empty stack.
    undo->setEnabled(false);
    redo->setEnabled(false);
    connect(&undo_, &QUndoStack::canUndoChanged, undo, &QAction::setEnabled);
    connect(&undo_, &QUndoStack::canRedoChanged, redo, &QAction::setEnabled);
    edit->addSeparator();
    add(edit, MenuCaption(QuizModelTexts::CutStep, 'T'), "cutAction", QKeySequence::Cut, [this] { table_->Cut(); });
    add(edit, MenuCaption(EditorWindowTexts::CopyEntry, 'C'), "copyAction", QKeySequence::Copy,
        [this] { table_->Copy(); });
    // Goes through the window's Paste, not straight to the table as Cut and Copy do, so that a
    // refused or cut-off paste is reported.
    add(edit, MenuCaption(QuizModelTexts::PasteStep, 'P'), "pasteAction", QKeySequence::Paste, [this] { Paste(); });
    // Only in the table: Delete elsewhere must not empty its cells. A cell
    // being typed in keeps the key for its own text.
    QAction* clear = add(edit, MenuCaption(QuizModelTexts::ClearStep, 'D'), "clearAction", QKeySequence::Delete,
                         [this] { table_->ClearChosen(); });
    clear->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    // A shortcut of this context works where the focus is in a widget that holds the action. The
    // menu alone would not do: without this line, Delete would do nothing in the table.
    table_->addAction(clear);
    edit->addSeparator();
    add(edit, MenuCaption(FindReplaceTexts::FindTitle, 'F', true), "findAction", QKeySequence::Find,
        [this] { finder_->Open(false); });
    add(edit, MenuCaption(FindReplaceTexts::ReplaceTitle, 'E', true), "replaceAction",
        QKeySequence(Qt::CTRL | Qt::Key_H), [this] { finder_->Open(true); });
    add(edit, MenuCaption(EditorWindowTexts::FindNextEntry, 'G'), "findNextAction", QKeySequence(Qt::Key_F3),
        [this] { finder_->FindNext(true); });
    add(edit, MenuCaption(EditorWindowTexts::FindPreviousEntry, 'V'), "findPreviousAction",
        QKeySequence(Qt::SHIFT | Qt::Key_F3), [this] { finder_->FindNext(false); });
    edit->addSeparator();
    add(edit, MenuCaption(QuizModelTexts::HalfWidthStep, 'H'), "halfWidthAction",
        QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_H), [this] { table_->MakePointsHalfWidth(); });
    add(edit, MenuCaption(EditorWindowTexts::NextProblemEntry, 'N'), "nextProblemAction", QKeySequence(Qt::Key_F8),
        [this] { GoToProblem(true); });
    add(edit, MenuCaption(EditorWindowTexts::PreviousProblemEntry, 'B'), "previousProblemAction",
        QKeySequence(Qt::SHIFT | Qt::Key_F8), [this] { GoToProblem(false); });

    // Keys of the table's own: in a cell being typed, Alt and the arrows
    // are the text's.
    QMenu* question = menuBar()->addMenu(MenuCaption(EditorWindowTexts::QuestionMenu, 'Q'));
    question->setObjectName(QStringLiteral("questionMenu"));
    // The rows share one treatment: each action goes into the menu and also into the table, with
    // its shortcut limited to the table.
    const std::tuple<std::string_view, char, const char*, QKeySequence, std::function<void()>> rows[] = {
        {QuizModelTexts::InsertStep, 'I', "insertAction", QKeySequence(Qt::CTRL | Qt::Key_Plus),
         [this] { InsertQuestion(); }},
        {QuizModelTexts::DeleteStep, 'D', "deleteAction", QKeySequence(Qt::CTRL | Qt::Key_Minus),
         [this] { DeleteQuestion(); }},
        {QuizModelTexts::MoveUpStep, 'U', "moveUpAction", QKeySequence(Qt::ALT | Qt::Key_Up),
         [this] { MoveQuestion(true); }},
        {QuizModelTexts::MoveDownStep, 'W', "moveDownAction", QKeySequence(Qt::ALT | Qt::Key_Down),
         [this] { MoveQuestion(false); }},
        {QuizModelTexts::SwapLeftStep, 'L', "swapLeftAction", QKeySequence(Qt::ALT | Qt::Key_Left),
         [this] { SwapAnswer(false); }},
        {QuizModelTexts::SwapRightStep, 'R', "swapRightAction", QKeySequence(Qt::ALT | Qt::Key_Right),
         [this] { SwapAnswer(true); }},
    };
    for (const auto& [name, key, object, shortcut, slot] : rows) {
        // The slot is passed by value and connect keeps a copy, so the local array may go when the
        // function ends.
        QAction* action = add(question, MenuCaption(name, key), object, shortcut, slot);
        action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        table_->addAction(action);
        // Comparing with a string_view compares the characters; two plain char pointers would
        // compare addresses. The line falls between inserting and deleting on one side and moving
        // and swapping on the other.
        if (object == std::string_view("deleteAction"))
            question->addSeparator();
    }

    QMenu* view = menuBar()->addMenu(MenuCaption(EditorWindowTexts::ViewMenu, 'V'));
    view->setObjectName(QStringLiteral("viewMenu"));
    const std::tuple<const char*, std::string_view, char> docks[] = {
        {"problemsDock", EditorWindowTexts::ProblemsTitle, 'L'},
        {"previewDock", BoardPreviewTexts::Title, 'B'},
        {"outcomeDock", OutcomePanelTexts::Title, 'Q'},
        {"trialDock", TrialPanelTexts::Title, 'T'}};
    for (const auto& [name, title, key] : docks) {
        // The result of findChild is used without a check, so a name here that no dock has would
        // be a null pointer. The dock's own action stays in step when the panel is closed by its
        // button.
        QAction* toggle = findChild<QDockWidget*>(QLatin1String(name))->toggleViewAction();
        toggle->setText(MenuCaption(title, key));
        view->addAction(toggle);
    }

    QMenu* help = menuBar()->addMenu(MenuCaption(EditorWindowTexts::HelpMenu, 'H'));
    help->setObjectName(QStringLiteral("helpMenu"));
    add(help, MenuCaption(EditorWindowTexts::GuideTitle, 'G', true), "guideAction", QKeySequence::HelpContents,
        [this] { ShowHelp(EditorWindowTexts::GuideTitle, GuideText); });
    add(help, MenuCaption(EditorWindowTexts::KeysTitle, 'K', true), "keysAction", QKeySequence(),
        [this] { ShowHelp(EditorWindowTexts::KeysTitle, KeysText); });
    help->addSeparator();
    add(help, MenuCaption(EditorWindowTexts::AboutTitle, 'A', true), "aboutAction", QKeySequence(), [this] {
        ShowHelp(EditorWindowTexts::AboutTitle,
                 Filled(AboutShown, {EditorWindowTexts::ProgramName, ui::ProgramTexts::Version,
                                     ui::ProgramTexts::Credits, AboutText}));
    });
}

// A clipboard that is too large and running out of memory open a warning box. Cells left out get
// just a line in the status bar.
void EditorWindow::Paste()
{
    QuizTableView::Pasted pasted;
    try {
        pasted = table_->Paste();
    } catch (const std::bad_alloc&) {
        // The table keeps what it held: the paste is one step, made whole
        // or not at all.
        Warn(EditorWindowTexts::PasteOutOfMemory);
        return;
    }
    if (pasted.tooLarge)
        Warn(Filled(EditorWindowTexts::ClipboardTooLarge, {std::to_string(MaxClipboardCharacters)}));
    else if (pasted.leftOut > 0)
        Tell(Filled(EditorWindowTexts::LeftOut, {std::to_string(pasted.leftOut)}));
}

void EditorWindow::Warn(std::string_view message)
{
    platform_.dialogs.MsgBox(message, MessageButtons::OK, MessageIcon::Warning, EditorWindowTexts::ProgramName);
}

void EditorWindow::ShowHelp(std::string_view title, std::string_view text)
{
    platform_.dialogs.MsgBox(text, MessageButtons::OK, MessageIcon::Information, title);
}

// Runs whenever the window is shown, but placed_ lets the fitting happen just the first time, so a
// later show keeps the size and place the user chose.
void EditorWindow::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    ui::FollowScreenDpi(*this, &EditorWindow::Rescale);
    if (!placed_) {
        placed_ = true;
        FitScreen();
        // Where the window system adds its frame only once the window is
        // up, the frame is known a moment later.
        QTimer::singleShot(0, this, &EditorWindow::FitScreen);
    }
}

// May run twice at the start, once with the frame perhaps still unknown and once after the event
// loop has turned. The second run changes nothing if the window already fits.
void EditorWindow::FitScreen()
{
    const QRect room = screen()->availableGeometry();
    // Measures how far the frame reaches past the contents on each side. Before the window system
    // adds a frame all four are 0; afterwards they may be 8 left, 31 top, 8 right and 8 bottom.
    const QMargins frame(geometry().left() - frameGeometry().left(), geometry().top() - frameGeometry().top(),
                         frameGeometry().right() - geometry().right(), frameGeometry().bottom() - geometry().bottom());
    // A window that lies wholly within the free area is left alone, neither resized nor centred.
    if (room.contains(frameGeometry()))
        return;
    // With that frame, a free area of 1024 by 728 leaves 1008 by 689 for the contents.
    const QSize inside = room.size().shrunkBy(frame);
    // Cuts the size to the room, then raises it to the minimum hint, which is itself cut to the
    // room. A window of 1008 by 680 keeps its size here and is just moved, to 0 across and 4 down,
    // as its frame takes 719 of the 728.
    resize(size().boundedTo(inside).expandedTo(minimumSizeHint().boundedTo(inside)));
    // Centred, but never above or left of the screen's free area, so that
    // its title bar and menus stay in reach.
    move(room.topLeft() + QPoint(std::max(0, (room.width() - frameGeometry().width()) / 2),
                                 std::max(0, (room.height() - frameGeometry().height()) / 2)));
}

void EditorWindow::Rescale()
{
    preview_->ApplyDpi(logicalDpiX(), logicalDpiY());
}

// Called when the document's state changes and when the undo stack reaches or leaves its clean
// state, so undoing back to the saved quiz updates the mark too.
void EditorWindow::UpdateTitle()
{
    const std::string name = ui::TitlePart(FromUtf8(document_->ShownName())).toStdString();
    // A read-only quiz named quiz.dat gives "quiz.dat（読み取り専用）[*] - オルダヴィア 問題エディタ"; otherwise the
    // second part is empty.
    setWindowTitle(FromUtf8(Filled(EditorWindowTexts::WindowTitle,
                                   {name, document_->ReadOnly() ? EditorWindowTexts::ReadOnlyTitle : std::string_view(),
                                    EditorWindowTexts::ProgramName})));
    // Qt shows an asterisk in place of [*] while this is true. It comes after the title because Qt
    // warns when a window is marked as modified without that placeholder.
    setWindowModified(document_->Modified());
    emit SessionChanged();
}

void EditorWindow::Tell(const std::string& message)
{
    statusBar()->showMessage(FromUtf8(message));
}

// points is false for a change that touches no points; the count and the trial then stay as they
// are, while the list of problems and the board are still refreshed.
void EditorWindow::QuizChanged(bool points)
{
    const QuizChecks& checks = model_->Checks();
    problems_->Show(*model_);
    if (points) {
        // One empty points cell in any question is enough to set the flag. It starts from false so
        // that filling the last such cell clears it.
        unreadPoints_ = false;
        for (int row = 0; row < QuestionRecords; ++row)
            for (int column = FirstPointsColumn; column < QuestionTable::Columns; ++column)
                unreadPoints_ = unreadPoints_ || checks.Table()(RecordOf(row), column).isEmpty();
        counter_->Count(checks.Table());
        outcome_->Counting();
        trial_->SetQuiz(checks.Table());
    }
    // Filled twice: first a part for each severity, then both joined. With 2 problems and 5
    // warnings, the parts end in 2件 and 5件 with ・ between them.
    const auto counted = [&checks](dat::Severity severity) {
        return Filled(EditorWindowTexts::Counted, {SeverityName(severity), std::to_string(checks.Count(severity))});
    };
    counts_->setText(FromUtf8(
        Filled(EditorWindowTexts::Counts, {counted(dat::Severity::Problem), counted(dat::Severity::Warning)})));
    // An edit leaves the cursor where it is, so no signal would come from the table; the board and
    // the note for the cell are refreshed by hand.
    CurrentChanged();
    emit SessionChanged();
}

void EditorWindow::CurrentChanged()
{
    const QModelIndex current = table_->currentIndex();
    // Without a current cell the board still shows a question, the first one, and the status bar
    // is left alone.
    const int row = current.isValid() ? current.row() : 0;
    preview_->Show(row, *model_);
    // The status bar has one line, so a note of three lines shows its first. This replaces
    // whatever stood there, so a message given before the cursor moves is lost.
    if (current.isValid())
        statusBar()->showMessage(model_->NotesText(row, current.column()).section(QLatin1Char('\n'), 0, 0));
}

Place EditorWindow::CurrentPlace() const
{
    const QModelIndex current = table_->currentIndex();
    return current.isValid() ? Place{current.row(), current.column()} : Place{0, 0};
}

void EditorWindow::GoToProblem(bool forward)
{
    // An empty result leaves the cursor in place and says that there are no errors.
    if (const auto to = NextPlace(model_->Checks().Problems(), CurrentPlace(), forward))
        table_->GoTo(to->row, to->column);
    else
        statusBar()->showMessage(FromUtf8(EditorWindowTexts::NoProblems));
}

void EditorWindow::InsertQuestion()
{
    // An invalid index has row -1, which becomes 0, so without a cursor the commands work on the
    // first question.
    const int row = std::max(table_->currentIndex().row(), 0);
    // The quiz keeps twenty questions, so a filled last one blocks an insertion and the user is
    // told why. A refusal while the last question is empty passes without a word.
    if (!model_->InsertQuestion(row) && !model_->LastQuestionEmpty())
        Warn(EditorWindowTexts::NoInsert);
}

void EditorWindow::DeleteQuestion()
{
    model_->DeleteQuestion(std::max(table_->currentIndex().row(), 0));
}

void EditorWindow::MoveQuestion(bool up)
{
    const QModelIndex current = table_->currentIndex();
    const int row = std::max(current.row(), 0);
    // The cursor follows the question: one moved up from row 5 is current again at row 4, in the
    // same column. If the model refuses, the cursor stays.
    if (model_->MoveQuestion(row, up))
        table_->GoTo(up ? row - 1 : row + 1, std::max(current.column(), 0));
}

void EditorWindow::SwapAnswer(bool right)
{
    const QModelIndex current = table_->currentIndex();
    // The question's own column belongs to no answer, so there is nothing to swap.
    if (!current.isValid() || current.column() == QuestionColumn)
        return;
    // Texts and points lie in two runs of columns in the same answer order. Counting from the
    // start of the cursor's run gives the same answer number from either.
    const int first = current.column() < FirstPointsColumn ? FirstAnswerColumn : FirstPointsColumn;
    const int answer = current.column() - first;
    // From the second points column, answer is 1; to the right, other is 2 and the cursor lands on
    // the third points column. At the edges other falls outside the answers, such as -1, and the
    // cursor moves only if SwapAnswers returns true.
    const int other = right ? answer + 1 : answer - 1;
    if (model_->SwapAnswers(current.row(), answer, other,
                            right ? QuizModelTexts::SwapRightStep : QuizModelTexts::SwapLeftStep))
        table_->GoTo(current.row(), first + other);
}

void EditorWindow::closeEvent(QCloseEvent* event)
{
    // Ignoring the event keeps the window open, as when the user backs out of the question about
    // unsaved changes.
    if (MayLeaveChanges())
        event->accept();
    else
        event->ignore();
}

void EditorWindow::changeEvent(QEvent* event)
{
    QMainWindow::changeEvent(event);
    // The event comes both on gaining and on losing activation, hence the second test. The timer
    // lets the change finish before a question may open over the window.
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        QTimer::singleShot(0, this, &EditorWindow::NoticeChangesOnDisk);
}

void EditorWindow::NoticeChangesOnDisk()
{
    // Tested again because the timer fires later: the window may have lost activation or a modal
    // dialog may be up. The check then waits for the next activation.
    if (isActiveWindow() && QApplication::activeModalWidget() == nullptr)
        document_->NoticeChangesOnDisk();
}

// Copies everything the pages need, so later edits or counts do not change a sheet already made.
QuizSheet EditorWindow::SheetToPrint() const
{
    QuizSheet sheet;
    sheet.name = FromUtf8(utf8::Printable(document_->ShownName())); // on the page and the spooler's list
    for (int row = 0; row < QuestionRecords; ++row) {
        QStringList& cells = sheet.questions.emplace_back();
        for (int column = 0; column < QuestionTable::Columns; ++column)
            cells.append(model_->data(model_->index(row, column), Qt::DisplayRole).toString());
    }
    // Before the first count there is nothing to chart.
    const auto& levels = outcome_->Counts().levels;
    if (std::any_of(levels.begin(), levels.end(), [](const dat::LevelSheets& level) { return level.sheets > 0; })) {
        sheet.counts = outcome_->Counts();
        // While a new count runs, the figures may belong to the quiz before the last edit; the
        // flag lets the page say so.
        sheet.stillCounting = counter_->Counting();
        sheet.totals = outcome_->TotalsText();
        sheet.summary = outcome_->SummaryText();
    }
    return sheet;
}

bool EditorWindow::Print()
{
    const std::unique_ptr<QPrinter> printer = platform_.printers.DefaultPrinter();
    if (!printer) {
        Warn(QuizPrintTexts::NoPrinter);
        return false;
    }
    const QuizSheet sheet = SheetToPrint();
    // PrintQuiz returns an empty string on success and otherwise the reason, which is shown as it
    // is.
    if (const std::string cause = PrintQuiz(*printer, sheet); !cause.empty()) {
        Warn(cause);
        return false;
    }
    Tell(Filled(QuizPrintTexts::Printed, {Quoted(sheet.name.toStdString()), printer->printerName().toStdString()}));
    return true;
}

void EditorWindow::ShowPrintPreview()
{
    // Without a printer the pages show all the same, on the toolkit's own
    // paper; its print button then asks where to print.
    std::unique_ptr<QPrinter> printer = platform_.printers.DefaultPrinter();
    if (!printer)
        printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    // The dialog does not own the printer it is given. The printer is declared first and so
    // outlives it.
    QPrintPreviewDialog preview(printer.get(), this);
    preview.setObjectName(QStringLiteral("printPreview"));
    preview.setWindowTitle(FromUtf8(QuizPrintTexts::PreviewTitle));
    preview.setAccessibleName(preview.windowTitle());
    const QuizSheet sheet = SheetToPrint();
    // Qt asks for the pages again when, say, the paper or orientation changes, and each time the
    // same sheet is drawn. The lambda holds it by reference, so sheet must live until Run returns.
    connect(&preview, &QPrintPreviewDialog::paintRequested, this,
            [&sheet](QPrinter* pages) { PrintQuiz(*pages, sheet); });
    // Three quarters of the free area: 1920 by 1040 gives 1440 by 780.
    preview.resize(screen()->availableSize() * 3 / 4);
    platform_.provider.Run(preview);
}

void EditorWindow::OpenRecent(const std::string& path)
{
    if (!QFileInfo::exists(FromUtf8(path))) {
        recent_->Remove(path);
        Warn(Filled(RecentFilesTexts::Missing, {QuotedPath(path)}));
        return;
    }
    // Asked after the test for a missing file, so nobody has to decide about unsaved changes for a
    // quiz that is gone.
    if (MayLeaveChanges())
        Open(path);
}

} // namespace ordavia::editor
