#pragma once

#include "DialogsInterface.h"
#include "FileDialogInterface.h"
#include "FileStamp.h"
#include "InputFilesInterface.h"
#include "QuizPrint.h"
#include "Recovery.h"

#include <QMainWindow>
#include <QUndoStack>

#include <map>

#include <memory>
#include <optional>
#include <string>
#include <string_view>

class QAction;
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
class RecentFiles;
class ProblemList;
class QuizModel;
class QuizTableView;
class SheetCounter;
class TrialPanel;

namespace EditorWindowTexts {
inline constexpr std::string_view ProgramName = "オルダヴィア 問題エディタ";
inline constexpr std::string_view Untitled = "無題";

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
inline constexpr std::string_view OpenFilter =
    "問題ファイルとソース|*.dat;*.txt;*.csv|問題ファイル|*.dat|ソース（テキスト、CSV）|*.txt;*.csv";
inline constexpr std::string_view SaveFilter = "問題ファイル|*.dat";
inline constexpr std::string_view ExportFilter = "ソース（UTF-8のテキスト、CSV）|*.txt;*.csv";
inline constexpr std::string_view SaveAsTitle = "名前を付けて保存";
inline constexpr std::string_view ExportTitle = "ソースを書き出す";
inline constexpr std::string_view KeepChanges = "への変更を保存しますか？";
inline constexpr std::string_view OnlyAsSource =
    "誤りが残っているため問題ファイルには保存できませんが、ソースとしてなら誤りのまま保存できます。";
inline constexpr std::string_view SaveButton = "保存(&S)";
inline constexpr std::string_view SaveAsSourceButton = "ソースとして保存(&S)";
inline constexpr std::string_view Discard = "保存しない(&N)";
inline constexpr std::string_view Refused = "誤りがあるため、問題ファイルは保存できません。次の誤りを直して下さい。";
inline constexpr std::string_view MoreProblems = "ほかの誤りは「誤りと警告の一覧」に出ています。全部で";
inline constexpr std::string_view Count = "件";
inline constexpr std::string_view KeepAsSource =
    "誤りを直す前に作業をやめるときは、ソースとして保存しておけば、次に開いたときに書いたとおりに戻ります。";
inline constexpr std::string_view Changed = "は、";
inline constexpr std::string_view ChangedSinceOpened = "開いた後に";
inline constexpr std::string_view ChangedSinceSaved = "保存した後に";
inline constexpr std::string_view ChangedElsewhere =
    "ほかのプログラムで書き換えられています。上書きすると、その変更は失われます。";
inline constexpr std::string_view OverwriteButton = "上書き(&O)";
inline constexpr std::string_view SaveElsewhereButton = "別名で保存(&A)...";
inline constexpr std::string_view Tampered = "このファイルのチェックレコードは合っていません。ゲームは「";
inline constexpr std::string_view TamperedEnd = "」と表示して終了します。";
inline constexpr std::string_view Repair = "上書き保存すると、正しいチェックレコードを付けて保存し直します。";
inline constexpr std::string_view SourceLines = "ソースの次の行は、表に移せませんでした。";
inline constexpr std::string_view Saved = "に保存しました。";
inline constexpr std::string_view Exported = "にソースを書き出しました。";
// %1 the source's name, %2 its encoding, %3 what separates its cells.
inline constexpr std::string_view SourceRead = "ソース%1を、文字コード %2、%3区切りとして読みました。";
inline constexpr std::string_view KeptWithProblems = "誤りが残っています。直したら、問題ファイルに保存して下さい。";
inline constexpr std::string_view LeftOut = "表に入りきらないセルは貼り付けませんでした：";
// %1 the most characters read.
inline constexpr std::string_view ClipboardTooLarge =
    "クリップボードの内容が大きすぎるため、貼り付けませんでした。貼り付けられるのは%1文字までです。"
    "表計算ソフトでは、問題の表に入る範囲（20問、7列）だけを選んでコピーして下さい。";
inline constexpr std::string_view PasteOutOfMemory =
    "メモリが足りないため、貼り付けられませんでした。表は貼り付ける前のままです。";
inline constexpr std::string_view NoInsert = "問題はいつも20問です。問20に書きかけの内容があるため、ここに問題を挿入"
                                             "できません。先に問20を削除するか、空にして下さい。";
inline constexpr std::string_view NoProblems = "誤りはありません。";
inline constexpr std::string_view RestoreStep = "復元";
inline constexpr std::string_view ReadOnlyTitle = "（読み取り専用）";
// %1 the file.
inline constexpr std::string_view ReadOnlyRefused =
    "%1は読み取り専用で開いているため、上書きしません。別の名前で保存して下さい。";
inline constexpr std::string_view OpenedReadOnly =
    "読み取り専用で開きました。表は変えられません。別の名前で保存すると、そのファイルを編集できます。";
// %1 the file, %2 since when (ChangedSinceOpened, ChangedSinceSaved).
inline constexpr std::string_view ChangedOnDisk =
    "%1は、%2ほかのプログラムで書き換えられています。読み込み直しますか？";
inline constexpr std::string_view ReloadLoses = "読み込み直すと、この画面で保存していない変更は失われます。";
inline constexpr std::string_view ReloadButton = "読み込み直す(&R)";
inline constexpr std::string_view KeepButton = "このまま(&K)";
// %1 the quiz's name.
inline constexpr std::string_view Restored =
    "%1の保存していなかった編集を復元しました。保存するまで、ファイルはもとのままです。";
// %1 the file.
inline constexpr std::string_view RestoredWithoutFile =
    "%1が見つからないため、保存していなかった編集を新しい問題として復元しました。上書き保存すると、そこに作ります。";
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
// way of answering it tried.
class EditorWindow : public QMainWindow {
    Q_OBJECT
public:
    explicit EditorWindow(EditorPlatform platform, QWidget* parent = nullptr);
    ~EditorWindow() override;

    // A question file or a source; false, after saying why, when it could
    // not be opened and the quiz in the window stays.
    bool Open(const std::string& path);
    // Asks first when there are unsaved changes.
    void New();
    void OpenChosen();
    // False when nothing was saved. The question file is written only when
    // the quiz has no error; with one, the author may keep it as a source.
    bool Save();
    bool SaveAs();
    // The cells as written, errors and all: always possible.
    bool ExportSource();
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
    bool HasUnsavedChanges() const { return isWindowModified(); }
    // What a recovery copy keeps of the window (RecoveryKeeper).
    RecoveryCopy UnsavedSession() const;
    // Brings a recovery copy back: the file it was made from, opened as it
    // stands now, then the copy's cells as one step, unsaved.
    void Restore(const RecoveryCopy& copy);
    // A word in the status bar.
    void Tell(const std::string& message);
    // True when the author may go on: nothing unsaved, or saved, or let go.
    bool MayLeaveChanges();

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
    // Where 上書き保存 writes; empty until the quiz has a question file.
    const std::string& QuestionFilePath() const { return path_; }
    // Where the quiz is kept as a source; empty until it has one.
    const std::string& SourcePath() const { return sourcePath_; }

signals:
    // After anything a recovery copy keeps may have changed: a cell, the
    // quiz's file, whether it is saved.
    void SessionChanged();
    // The author let the unsaved changes go (保存しない).
    void ChangesLetGo();

protected:
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void MakeMenus();
    QDockWidget* Dock(std::string_view title, const char* name, QWidget* content, Qt::DockWidgetArea area);
    // With an error the question file is not written: says why, goes to the
    // first error and offers to keep the quiz as a source instead.
    enum class Refusal { None, KeptAsSource, NotSaved };
    Refusal RefuseForProblems();
    // The question file at `path`, asking first when another program has
    // written it since it was opened or saved here.
    bool WriteTo(const std::string& path);
    // The path chosen in the save dialog, which suggests `suggestion`;
    // empty when cancelled.
    std::string ChooseSavePath(std::string_view title, std::string_view filter, const std::string& suggestion);
    // The quiz's own name beside its own file, with this suffix.
    std::string Suggestion(std::string_view suffix) const;
    // Whether to write over `path`: yes when no one else has written it
    // since; else as the author answers, who may choose another name.
    enum class Overwrite { Yes, Elsewhere, No };
    Overwrite MayOverwrite(const std::string& path);
    void Remember(const std::string& path, const std::optional<FileStamp>& stamp, bool saved);
    // As the window becomes active: a file of the quiz's that another
    // program has written since it was opened or saved here is told once,
    // offering to read it again.
    void NoticeChangesOnDisk();
    // The lock beside a file about to be written, unless the window holds
    // it; false when the author chose not to write it.
    bool LockToWrite(const std::string& path);
    bool RefusedAsReadOnly(const std::string& path);
    void Loaded(std::string name);
    void QuizChanged(bool points);
    void CurrentChanged();
    void UpdateTitle();
    void Rescale();
    // The default size where it fits the screen's free area, frame and all.
    void FitScreen();
    void ShowHelp(std::string_view title, std::string_view text);

    EditorPlatform platform_;
    QUndoStack undo_;
    QuizModel* model_ = nullptr;
    QuizTableView* table_ = nullptr;
    ProblemList* problems_ = nullptr;
    BoardPreview* preview_ = nullptr;
    OutcomePanel* outcome_ = nullptr;
    TrialPanel* trial_ = nullptr;
    SheetCounter* counter_ = nullptr;
    FindReplaceDialog* finder_ = nullptr;
    RecentFiles* recent_ = nullptr;
    QLabel* counts_ = nullptr;
    std::string path_;
    std::string sourcePath_;
    std::string name_;
    // Each file as it was when last opened or written here, and whether it
    // was opened or written.
    struct Known {
        std::string path;
        std::optional<FileStamp> stamp;
        bool saved = false;
    };
    std::vector<Known> known_;
    std::unique_ptr<InputFile> heldSource_;
    // The locks beside the files the window opened or wrote (EditLock).
    std::map<std::string, std::unique_ptr<HeldLock>> locks_;
    std::string readOnlyPath_;              // the file opened read-only, if it was
    std::map<std::string, FileStamp> told_; // the changes on disk told of
    bool noticing_ = false;
    bool repairPending_ = false; // opened with a check record that does not match
    bool unreadPoints_ = false;
    bool placed_ = false; // sized for its screen once shown
};

} // namespace ordavia::editor
