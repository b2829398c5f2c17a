#pragma once

#include "DialogsInterface.h"
#include "FileDialogInterface.h"
#include "InputFilesInterface.h"

#include <QMainWindow>
#include <QUndoStack>

#include <memory>
#include <string>
#include <string_view>

class QAction;
class QDockWidget;
class QLabel;

namespace ordavia {
class PosixInputFiles;
}
namespace ordavia::dat {
class BoardMeasureInterface;
}
namespace ordavia::ui {
class DialogProvider;
}

namespace ordavia::editor {

class BoardPreview;
class OutcomePanel;
class ProblemList;
class QuizModel;
class QuizTableView;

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
inline constexpr std::string_view NextProblemEntry = "次の誤りへ";
inline constexpr std::string_view ViewMenu = "表示";

// What the window says in its boxes, dialogs and status bar.
inline constexpr std::string_view TableName = "問題の表";
inline constexpr std::string_view ProblemsTitle = "誤りと警告の一覧";
inline constexpr std::string_view OpenFilter = "問題ファイルとソース|*.dat;*.txt|問題ファイル|*.dat|ソース|*.txt";
inline constexpr std::string_view SaveFilter = "問題ファイル|*.dat";
inline constexpr std::string_view ExportFilter = "ソース（UTF-8のテキスト）|*.txt";
inline constexpr std::string_view SaveAsTitle = "名前を付けて保存";
inline constexpr std::string_view ExportTitle = "ソースを書き出す";
inline constexpr std::string_view KeepChanges = "への変更を保存しますか？";
inline constexpr std::string_view Discard = "保存しない";
inline constexpr std::string_view Refused = "誤りがあるため、保存できませんでした。次の誤りを直して下さい。";
inline constexpr std::string_view MoreProblems = "ほかの誤りは「誤りと警告の一覧」に出ています。全部で";
inline constexpr std::string_view Count = "件";
inline constexpr std::string_view Tampered = "このファイルのチェックレコードは合っていません。ゲームは「";
inline constexpr std::string_view TamperedEnd = "」と表示して終了します。";
inline constexpr std::string_view Repair = "上書き保存すると、正しいチェックレコードを付けて保存し直します。";
inline constexpr std::string_view SourceLines = "ソースの次の行は、表に移せませんでした。";
inline constexpr std::string_view Saved = "に保存しました。";
inline constexpr std::string_view Exported = "にソースを書き出しました。";
inline constexpr std::string_view LeftOut = "表に入りきらないセルは貼り付けませんでした：";
} // namespace EditorWindowTexts

// What the editor needs of the platform.
struct EditorPlatform {
    DialogsInterface& dialogs;
    FileDialogInterface& fileDialog;
    ui::DialogProvider& provider; // runs the question about unsaved changes
    PosixInputFiles& files;
    dat::BoardMeasureInterface& board;
};

// The quiz editor: the table of twenty questions, the list of what is wrong,
// a question on the game's board and what the quiz does to its players.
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
    // False when nothing was saved.
    bool Save();
    bool SaveAs();
    bool ExportSource();

    QuizModel& Model() const { return *model_; }
    QuizTableView& Table() const { return *table_; }
    ProblemList& Problems() const { return *problems_; }
    BoardPreview& Preview() const { return *preview_; }
    OutcomePanel& Outcome() const { return *outcome_; }
    QUndoStack& Undo() { return undo_; }
    // Where 上書き保存 writes; empty until the quiz has a question file.
    const std::string& QuestionFilePath() const { return path_; }

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void MakeMenus();
    QDockWidget* Dock(std::string_view title, const char* name, QWidget* content, Qt::DockWidgetArea area);
    // True when the author may go on: nothing unsaved, or saved, or let go.
    bool MayLeaveChanges();
    // Says why not and goes to the first problem, when there is one.
    bool RefusedForProblems();
    bool WriteTo(const std::string& path);
    // The save dialog's choice; empty when cancelled.
    std::string ChooseSavePath(std::string_view title, std::string_view filter);
    void Loaded(std::string name);
    void QuizChanged(bool points);
    void CurrentChanged();
    void UpdateTitle();
    void Rescale();

    EditorPlatform platform_;
    QUndoStack undo_;
    QuizModel* model_ = nullptr;
    QuizTableView* table_ = nullptr;
    ProblemList* problems_ = nullptr;
    BoardPreview* preview_ = nullptr;
    OutcomePanel* outcome_ = nullptr;
    QLabel* counts_ = nullptr;
    std::string path_;
    std::string name_;
    std::unique_ptr<InputFile> heldSource_;
    bool repairPending_ = false; // opened with a check record that does not match
};

} // namespace ordavia::editor
