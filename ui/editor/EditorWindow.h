#pragma once

#include "DialogsInterface.h"
#include "FileDialogInterface.h"
#include "QuizDocument.h"
#include "QuizPrint.h"

#include <QMainWindow>
#include <QUndoStack>

#include <string>
#include <string_view>

class QDockWidget;
class QLabel;

namespace ordavia {
class HeldFiles;
}
namespace ordavia::dat {
class BoardMeasureInterface;
}
namespace ordavia::ui {
class DialogProvider;
class PrinterSource;
} // namespace ordavia::ui

namespace ordavia::editor {

class BoardPreview;
class FindReplaceDialog;
class OutcomePanel;
struct Place;
class RecentFiles;
class ProblemList;
class QuizModel;
class QuizTableView;
class SheetCounter;
class TrialPanel;

namespace EditorWindowTexts {
inline constexpr std::string_view ProgramName = "オルダヴィア 問題エディタ";

// The menu bar's menus and their entries, each shown with its access key;
// an entry that names a step, a dialog or a panel takes that one's name.
inline constexpr std::string_view FileMenu = "ファイル";
inline constexpr std::string_view NewEntry = "新規作成";
inline constexpr std::string_view OpenEntry = "開く";
inline constexpr std::string_view SaveEntry = "上書き保存";
inline constexpr std::string_view QuitEntry = "終了";
inline constexpr std::string_view EditMenu = "編集";
inline constexpr std::string_view UndoEntry = "元に戻す";
inline constexpr std::string_view RedoEntry = "やり直し";
inline constexpr std::string_view CopyEntry = "コピー";
inline constexpr std::string_view FindNextEntry = "次を検索";
inline constexpr std::string_view FindPreviousEntry = "前を検索";
inline constexpr std::string_view NextProblemEntry = "次の誤りへ";
inline constexpr std::string_view PreviousProblemEntry = "前の誤りへ";
inline constexpr std::string_view QuestionMenu = "問題";
inline constexpr std::string_view ViewMenu = "表示";
inline constexpr std::string_view HelpMenu = "ヘルプ";
inline constexpr std::string_view GuideTitle = "問題ファイルの決まり";
inline constexpr std::string_view KeysTitle = "キーの一覧";
inline constexpr std::string_view AboutTitle = "オルダヴィア 問題エディタについて";

// What the window says in its boxes, dialogs and status bar.
inline constexpr std::string_view TableName = "問題の表";
inline constexpr std::string_view ProblemsTitle = "誤りと警告の一覧";
// %1 a kind of note (SeverityName), %2 how many there are.
inline constexpr std::string_view Counted = "%1 %2件";
// %1 the problems Counted, %2 the warnings.
inline constexpr std::string_view Counts = "%1・%2";
// %1 how many cells.
inline constexpr std::string_view LeftOut = "表に入りきらないセルは貼り付けませんでした：%1件";
// %1 the most characters read.
inline constexpr std::string_view ClipboardTooLarge =
    "クリップボードの内容が大きすぎるため、貼り付けませんでした。貼り付けられるのは%1文字までです。"
    "表計算ソフトでは、問題の表に入る範囲（20問、7列）だけを選んでコピーして下さい。";
inline constexpr std::string_view PasteOutOfMemory =
    "メモリが足りないため、貼り付けられませんでした。表は貼り付ける前のままです。";
inline constexpr std::string_view NoInsert = "問題はいつも20問です。問20に書きかけの内容があるため、ここに問題を挿入"
                                             "できません。先に問20を削除するか、空にして下さい。";
inline constexpr std::string_view NoProblems = "誤りはありません。";
inline constexpr std::string_view ReadOnlyTitle = "（読み取り専用）";
// %1 the quiz's name, %2 ReadOnlyTitle where it is read-only, %3 ProgramName.
inline constexpr std::string_view WindowTitle = "%1%2[*] - %3";
} // namespace EditorWindowTexts

// What the editor needs of the platform.
struct EditorPlatform {
    DialogsInterface& dialogs;
    FileDialogInterface& fileDialog;
    ui::DialogProvider& provider; // runs the questions with buttons of their own
    HeldFiles& files;
    dat::BoardMeasureInterface& board;
    ui::PrinterSource& printers; // the game's own printing
};

// The quiz editor: the table of twenty questions, the list of what is wrong,
// a question on the game's board, what the quiz does to its players, and a
// way of answering it tried, over the quiz's files (QuizDocument), whose
// commands its menus give.
class EditorWindow : public QMainWindow {
    Q_OBJECT
public:
    explicit EditorWindow(EditorPlatform platform, QWidget* parent = nullptr);
    ~EditorWindow() override;

    // The document's commands, as the menus give them.
    bool Open(const std::string& path) { return document_->Open(path); }
    void New() { document_->New(); }
    bool Save() { return document_->Save(); }
    bool SaveAs() { return document_->SaveAs(); }
    bool ExportSource() { return document_->ExportSource(); }
    // The cursor to the next cell with an error after the current one, or
    // the one before it; round the table's ends.
    void GoToProblem(bool forward);
    // On the current question.
    void InsertQuestion();
    void DeleteQuestion();
    void MoveQuestion(bool up);
    // The current column's answer with the one beside it.
    void SwapAnswer(bool right);
    // The clipboard's cells at the current cell (QuizTableView::Paste),
    // telling what was left out or why nothing was pasted.
    void Paste();

    // Whether anything would be lost were the window to close now.
    bool HasUnsavedChanges() const { return document_->Modified(); }
    // A word in the status bar.
    void Tell(const std::string& message);
    // True when the author may go on: nothing unsaved, or saved, or let go.
    bool MayLeaveChanges() { return document_->MayLeaveChanges(); }

    QuizDocument& Document() const { return *document_; }
    QuizModel& Model() const { return *model_; }
    QuizTableView& Table() const { return *table_; }
    ProblemList& Problems() const { return *problems_; }
    BoardPreview& Preview() const { return *preview_; }
    OutcomePanel& Outcome() const { return *outcome_; }
    TrialPanel& Trial() const { return *trial_; }
    FindReplaceDialog& Finder() const { return *finder_; }
    RecentFiles& Recent() const { return *recent_; }
    // The quiz for a read-through (QuizPrint): on the default printer, as
    // the game prints, or in a preview that prints from there. False when
    // nothing was printed, after saying why.
    bool Print();
    void ShowPrintPreview();
    QuizSheet SheetToPrint() const;
    // A quiz chosen from the recent files: opened after the question of
    // unsaved changes, or, when it is gone, taken off the list with a word.
    void OpenRecent(const std::string& path);
    SheetCounter& Counter() const { return *counter_; }
    QUndoStack& Undo() { return undo_; }
    const std::string& QuestionFilePath() const { return document_->QuestionFilePath(); }
    const std::string& SourcePath() const { return document_->SourcePath(); }

signals:
    // After anything a recovery copy keeps may have changed: a cell, the
    // quiz's file, whether it is saved.
    void SessionChanged();

protected:
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void MakeMenus();
    QDockWidget* Dock(std::string_view title, const char* name, QWidget* content, Qt::DockWidgetArea area);
    // As the window becomes active, the document tells of its files that
    // another program wrote.
    void NoticeChangesOnDisk();
    void QuizChanged(bool points);
    void CurrentChanged();
    // The table's current cell; the first where there is none.
    Place CurrentPlace() const;
    void UpdateTitle();
    void Rescale();
    // The default size where it fits the screen's free area, frame and all.
    void FitScreen();
    void ShowHelp(std::string_view title, std::string_view text);
    void Warn(std::string_view message);

    EditorPlatform platform_;
    QUndoStack undo_;
    QuizModel* model_ = nullptr;
    QuizDocument* document_ = nullptr;
    QuizTableView* table_ = nullptr;
    ProblemList* problems_ = nullptr;
    BoardPreview* preview_ = nullptr;
    OutcomePanel* outcome_ = nullptr;
    TrialPanel* trial_ = nullptr;
    SheetCounter* counter_ = nullptr;
    FindReplaceDialog* finder_ = nullptr;
    RecentFiles* recent_ = nullptr;
    QLabel* counts_ = nullptr;
    bool unreadPoints_ = false;
    bool placed_ = false; // sized for its screen once shown
};

} // namespace ordavia::editor
