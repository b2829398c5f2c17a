#include "EditorWindow.h"

#include "BoardPreview.h"
#include "DialogProvider.h"
#include "Marks.h"
#include "OutcomePanel.h"
#include "PlainText.h"
#include "PosixInputFiles.h"
#include "Printable.h"
#include "ProblemList.h"
#include "QtDialogs.h"
#include "QtText.h"
#include "QuestionFile.h"
#include "QuizFiles.h"
#include "QuizModel.h"
#include "QuizTableView.h"
#include "ScreenDpi.h"
#include "Totals.h"

#include <QAbstractButton>
#include <QAction>
#include <QCloseEvent>
#include <QDockWidget>
#include <QLabel>
#include <QMenuBar>
#include <QMessageBox>
#include <QScreen>
#include <QStatusBar>

#include <tuple>

namespace ordavia::editor {

namespace {

using ui::FromUtf8;

using dat::Quoted;

// "切り取り(&T)"; "開く(&O)..." for an entry that opens a dialog.
QString MenuCaption(std::string_view name, char key, bool opensDialog = false)
{
    return FromUtf8(name) + QStringLiteral("(&") + QLatin1Char(key) + QLatin1Char(')') +
           (opensDialog ? QStringLiteral("...") : QString());
}

std::string Lines(const std::vector<std::string>& lines)
{
    std::string joined;
    for (const std::string& line : lines)
        joined += (joined.empty() ? "" : "\n") + line;
    return joined;
}

} // namespace

EditorWindow::EditorWindow(EditorPlatform platform, QWidget* parent) : QMainWindow(parent), platform_(platform)
{
    setObjectName(QStringLiteral("editorWindow"));
    model_ = new QuizModel(&platform_.board, undo_, this);
    table_ = new QuizTableView(*model_, this);
    table_->setObjectName(QStringLiteral("quizTable"));
    table_->setAccessibleName(FromUtf8(EditorWindowTexts::TableName));
    setCentralWidget(table_);

    preview_ = new BoardPreview(this);
    outcome_ = new OutcomePanel(this);
    problems_ = new ProblemList(this);
    problems_->setAccessibleName(FromUtf8(EditorWindowTexts::ProblemsTitle));
    QDockWidget* previewDock = Dock(BoardPreviewTexts::Title, "previewDock", preview_, Qt::RightDockWidgetArea);
    Dock(OutcomePanelTexts::Title, "outcomeDock", outcome_, Qt::RightDockWidgetArea);
    QDockWidget* problemsDock =
        Dock(EditorWindowTexts::ProblemsTitle, "problemsDock", problems_, Qt::BottomDockWidgetArea);
    // The table's corner keeps the whole width under it.
    setCorner(Qt::BottomRightCorner, Qt::RightDockWidgetArea);

    counts_ = new QLabel(this);
    counts_->setObjectName(QStringLiteral("problemCounts"));
    statusBar()->addPermanentWidget(counts_);

    MakeMenus();
    connect(model_, &QuizModel::QuizChanged, this, &EditorWindow::QuizChanged);
    connect(table_->selectionModel(), &QItemSelectionModel::currentChanged, this, &EditorWindow::CurrentChanged);
    connect(problems_, &ProblemList::CellChosen, table_, &QuizTableView::GoTo);
    connect(&undo_, &QUndoStack::cleanChanged, this, &EditorWindow::UpdateTitle);

    resize(QSize(1180, 760).boundedTo(screen()->availableSize()));
    // All twenty questions in view, the board at its own size beside them.
    resizeDocks({problemsDock}, {190}, Qt::Vertical);
    resizeDocks({previewDock}, {preview_->sizeHint().width()}, Qt::Horizontal);
    Loaded({});
    QuizChanged(true);
    table_->setFocus();
}

EditorWindow::~EditorWindow() = default;

QDockWidget* EditorWindow::Dock(std::string_view title, const char* name, QWidget* content, Qt::DockWidgetArea area)
{
    auto* dock = new QDockWidget(FromUtf8(title), this);
    dock->setObjectName(QLatin1String(name));
    dock->setAccessibleName(FromUtf8(title));
    dock->setFeatures(QDockWidget::DockWidgetClosable | QDockWidget::DockWidgetMovable);
    dock->setWidget(content);
    addDockWidget(area, dock);
    return dock;
}

void EditorWindow::MakeMenus()
{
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
        [this] { OpenChosen(); });
    add(file, MenuCaption(EditorWindowTexts::SaveEntry, 'S'), "saveAction", QKeySequence::Save, [this] { Save(); });
    add(file, MenuCaption(EditorWindowTexts::SaveAsTitle, 'A', true), "saveAsAction",
        QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S), [this] { SaveAs(); });
    add(file, MenuCaption(EditorWindowTexts::ExportTitle, 'E', true), "exportAction",
        QKeySequence(Qt::CTRL | Qt::Key_E), [this] { ExportSource(); });
    file->addSeparator();
    add(file, MenuCaption(EditorWindowTexts::QuitEntry, 'X'), "quitAction", QKeySequence(Qt::CTRL | Qt::Key_Q),
        [this] { close(); });

    QMenu* edit = menuBar()->addMenu(MenuCaption(EditorWindowTexts::EditMenu, 'E'));
    edit->setObjectName(QStringLiteral("editMenu"));
    QAction* undo = add(edit, MenuCaption(EditorWindowTexts::UndoEntry, 'U'), "undoAction", QKeySequence::Undo,
                        [this] { undo_.undo(); });
    QAction* redo = add(edit, MenuCaption(EditorWindowTexts::RedoEntry, 'R'), "redoAction",
                        QKeySequence(Qt::CTRL | Qt::Key_Y), [this] { undo_.redo(); });
    redo->setShortcuts({QKeySequence(Qt::CTRL | Qt::Key_Y), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)});
    undo->setEnabled(false);
    redo->setEnabled(false);
    connect(&undo_, &QUndoStack::canUndoChanged, undo, &QAction::setEnabled);
    connect(&undo_, &QUndoStack::canRedoChanged, redo, &QAction::setEnabled);
    edit->addSeparator();
    add(edit, MenuCaption(QuizModelTexts::CutStep, 'T'), "cutAction", QKeySequence::Cut, [this] { table_->Cut(); });
    add(edit, MenuCaption(EditorWindowTexts::CopyEntry, 'C'), "copyAction", QKeySequence::Copy,
        [this] { table_->Copy(); });
    add(edit, MenuCaption(QuizModelTexts::PasteStep, 'P'), "pasteAction", QKeySequence::Paste, [this] {
        if (const int outside = table_->Paste())
            statusBar()->showMessage(FromUtf8(EditorWindowTexts::LeftOut) + QString::number(outside) +
                                     FromUtf8(EditorWindowTexts::Count));
    });
    // Only in the table: Delete elsewhere must not empty its cells. A cell
    // being typed in keeps the key for its own text.
    QAction* clear = add(edit, MenuCaption(QuizModelTexts::ClearStep, 'D'), "clearAction", QKeySequence::Delete,
                         [this] { table_->ClearChosen(); });
    clear->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    table_->addAction(clear);
    edit->addSeparator();
    add(edit, MenuCaption(EditorWindowTexts::NextProblemEntry, 'N'), "nextProblemAction", QKeySequence(Qt::Key_F8),
        [this] {
            if (const auto first = model_->Checks().FirstProblem())
                table_->GoTo(first->row, first->column);
        });

    QMenu* view = menuBar()->addMenu(MenuCaption(EditorWindowTexts::ViewMenu, 'V'));
    view->setObjectName(QStringLiteral("viewMenu"));
    const std::tuple<const char*, std::string_view, char> docks[] = {
        {"problemsDock", EditorWindowTexts::ProblemsTitle, 'L'},
        {"previewDock", BoardPreviewTexts::Title, 'B'},
        {"outcomeDock", OutcomePanelTexts::Title, 'Q'}};
    for (const auto& [name, title, key] : docks) {
        QAction* toggle = findChild<QDockWidget*>(QLatin1String(name))->toggleViewAction();
        toggle->setText(MenuCaption(title, key));
        view->addAction(toggle);
    }
}

void EditorWindow::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    ui::FollowScreenDpi(*this, &EditorWindow::Rescale);
}

void EditorWindow::Rescale()
{
    preview_->ApplyDpi(logicalDpiX(), logicalDpiY());
}

void EditorWindow::Loaded(std::string name)
{
    name_ = std::move(name);
    undo_.clear();
    table_->GoTo(0, 0);
    UpdateTitle();
}

void EditorWindow::UpdateTitle()
{
    const QString name = name_.empty() ? FromUtf8(EditorWindowTexts::Untitled) : ui::TitlePart(FromUtf8(name_));
    setWindowTitle(name + QStringLiteral("[*] - ") + FromUtf8(EditorWindowTexts::ProgramName));
    setWindowModified(!undo_.isClean() || repairPending_);
}

void EditorWindow::QuizChanged(bool points)
{
    const QuizChecks& checks = model_->Checks();
    problems_->Show(*model_);
    if (points) {
        bool unreadPoints = false;
        for (int row = 0; row < QuestionRecords; ++row)
            for (int column = FirstPointsColumn; column < QuestionTable::Columns; ++column)
                unreadPoints = unreadPoints || checks.Table()(RecordOf(row), column).isEmpty();
        outcome_->Show(dat::CountSheets(checks.Table()), unreadPoints);
    }
    const auto counted = [&checks](Severity severity) {
        return FromUtf8(SeverityName(severity)) + QLatin1Char(' ') + QString::number(checks.Count(severity)) +
               FromUtf8(EditorWindowTexts::Count);
    };
    counts_->setText(counted(Severity::Problem) + QStringLiteral("・") + counted(Severity::Warning));
    CurrentChanged();
}

void EditorWindow::CurrentChanged()
{
    const QModelIndex current = table_->currentIndex();
    const int row = current.isValid() ? current.row() : 0;
    preview_->Show(row, *model_);
    if (current.isValid())
        statusBar()->showMessage(model_->NotesText(row, current.column()).section(QLatin1Char('\n'), 0, 0));
}

bool EditorWindow::MayLeaveChanges()
{
    if (!isWindowModified())
        return true;
    QMessageBox box(this);
    const QString question = FromUtf8(Quoted(name_.empty() ? EditorWindowTexts::Untitled : std::string_view(name_)) +
                                      std::string(EditorWindowTexts::KeepChanges));
    ui::SetUpMessageBox(box, FromUtf8(EditorWindowTexts::ProgramName), question, QMessageBox::Question);
    box.setStandardButtons(QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel);
    // As the desktop's own editors ask.
    box.button(QMessageBox::Discard)->setText(FromUtf8(EditorWindowTexts::Discard));
    box.setDefaultButton(QMessageBox::Save);
    box.setEscapeButton(QMessageBox::Cancel);
    platform_.provider.Run(box);
    const QAbstractButton* clicked = box.clickedButton();
    if (clicked == box.button(QMessageBox::Save))
        return Save();
    return clicked == box.button(QMessageBox::Discard);
}

void EditorWindow::closeEvent(QCloseEvent* event)
{
    if (MayLeaveChanges())
        event->accept();
    else
        event->ignore();
}

void EditorWindow::New()
{
    if (!MayLeaveChanges())
        return;
    model_->Load(NewQuizTexts());
    path_.clear();
    heldSource_.reset();
    repairPending_ = false;
    Loaded({});
}

void EditorWindow::OpenChosen()
{
    if (!MayLeaveChanges())
        return;
    FileDialogInterface& dialog = platform_.fileDialog;
    dialog.title.clear();
    dialog.filter = EditorWindowTexts::OpenFilter;
    dialog.throwOnCancel = false;
    dialog.ShowOpen();
    if (!dialog.fileName.empty())
        Open(dialog.fileName);
}

bool EditorWindow::Open(const std::string& path)
{
    OpenedQuiz opened = OpenQuiz(path, platform_.files);
    if (!opened.Opened()) {
        platform_.dialogs.MsgBox(opened.error, MessageButtons::OK, MessageIcon::Warning,
                                 EditorWindowTexts::ProgramName);
        return false;
    }
    model_->Load(opened.texts);
    const bool source = IsSourcePath(path);
    path_ = source ? std::string() : path;
    heldSource_ = std::move(opened.held);
    repairPending_ = opened.checkRecordMismatch;
    Loaded(platform_.files.BareName(path));

    if (opened.checkRecordMismatch)
        platform_.dialogs.MsgBox(std::string(EditorWindowTexts::Tampered) + std::string(TamperMessage) +
                                     std::string(EditorWindowTexts::TamperedEnd) + "\n\n" + Lines(opened.notices) +
                                     "\n\n" + std::string(EditorWindowTexts::Repair),
                                 MessageButtons::OK, MessageIcon::Warning, EditorWindowTexts::ProgramName);
    else if (!opened.notices.empty())
        platform_.dialogs.MsgBox(std::string(EditorWindowTexts::SourceLines) + "\n\n" + Lines(opened.notices),
                                 MessageButtons::OK, MessageIcon::Warning, EditorWindowTexts::ProgramName);
    return true;
}

bool EditorWindow::RefusedForProblems()
{
    const QuizChecks& checks = model_->Checks();
    const auto first = checks.FirstProblem();
    if (!first)
        return false;
    std::string message = std::string(EditorWindowTexts::Refused) + "\n\n";
    for (const CellNote& note : checks.Notes(first->row, first->column))
        if (note.severity == Severity::Problem) {
            message += note.message;
            break;
        }
    if (const int count = checks.Count(Severity::Problem); count > 1)
        message += "\n\n" + std::string(EditorWindowTexts::MoreProblems) + std::to_string(count) +
                   std::string(EditorWindowTexts::Count) + "。";
    table_->GoTo(first->row, first->column);
    platform_.dialogs.MsgBox(message, MessageButtons::OK, MessageIcon::Warning, EditorWindowTexts::ProgramName);
    return true;
}

bool EditorWindow::WriteTo(const std::string& path)
{
    std::string error;
    if (!SaveQuestionFile(path, model_->Checks().Table(), platform_.files, error)) {
        platform_.dialogs.MsgBox(error, MessageButtons::OK, MessageIcon::Warning, EditorWindowTexts::ProgramName);
        return false;
    }
    path_ = path;
    name_ = platform_.files.BareName(path);
    repairPending_ = false;
    undo_.setClean();
    UpdateTitle();
    statusBar()->showMessage(FromUtf8(Quoted(path) + std::string(EditorWindowTexts::Saved)));
    return true;
}

bool EditorWindow::Save()
{
    if (path_.empty())
        return SaveAs();
    if (RefusedForProblems())
        return false;
    return WriteTo(path_);
}

bool EditorWindow::SaveAs()
{
    if (RefusedForProblems())
        return false;
    const std::string path = ChooseSavePath(EditorWindowTexts::SaveAsTitle, EditorWindowTexts::SaveFilter);
    return !path.empty() && WriteTo(path);
}

std::string EditorWindow::ChooseSavePath(std::string_view title, std::string_view filter)
{
    FileDialogInterface& dialog = platform_.fileDialog;
    dialog.title = title;
    dialog.filter = filter;
    dialog.throwOnCancel = false;
    dialog.ShowSave();
    return dialog.fileName;
}

bool EditorWindow::ExportSource()
{
    if (RefusedForProblems())
        return false;
    const std::string path = ChooseSavePath(EditorWindowTexts::ExportTitle, EditorWindowTexts::ExportFilter);
    if (path.empty())
        return false;
    // Writing the quiz's own source anew: it is held again once written.
    const bool ownSource = heldSource_ != nullptr && platform_.files.IsHeld(path);
    if (ownSource)
        heldSource_.reset();
    std::string error;
    const bool written = WriteSource(path, model_->Checks().Table(), platform_.files, error);
    if (ownSource) {
        heldSource_ = platform_.files.Open(path).file;
    }
    if (!written) {
        platform_.dialogs.MsgBox(error, MessageButtons::OK, MessageIcon::Warning, EditorWindowTexts::ProgramName);
        return false;
    }
    statusBar()->showMessage(FromUtf8(Quoted(path) + std::string(EditorWindowTexts::Exported)));
    return true;
}

} // namespace ordavia::editor
