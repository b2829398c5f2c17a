#pragma once

#include "DialogsInterface.h"
#include "FileDialogInterface.h"
#include "FileStamp.h"
#include "InputFilesInterface.h"
#include "LockFile.h"
#include "Recovery.h"

#include <QObject>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class QUndoStack;
class QWidget;

namespace ordavia {
class HeldFiles;
}
namespace ordavia::ui {
class DialogProvider;
}

namespace ordavia::editor {

class QuizModel;

namespace QuizDocumentTexts {
// The quiz's name until it has a file.
inline constexpr std::string_view Untitled = "無題";

inline constexpr std::string_view OpenFilter =
    "問題ファイルとソース|*.dat;*.txt;*.csv|問題ファイル|*.dat|ソース（テキスト、CSV）|*.txt;*.csv";
inline constexpr std::string_view SaveFilter = "問題ファイル|*.dat";
inline constexpr std::string_view ExportFilter = "ソース（UTF-8のテキスト、CSV）|*.txt;*.csv";
inline constexpr std::string_view SaveAsTitle = "名前を付けて保存";
inline constexpr std::string_view ExportTitle = "ソースを書き出す";

// %1 the quiz's name.
inline constexpr std::string_view KeepChanges = "%1への変更を保存しますか？";
inline constexpr std::string_view OnlyAsSource =
    "誤りが残っているため問題ファイルには保存できませんが、ソースとしてなら誤りのまま保存できます。";
inline constexpr std::string_view SaveButton = "保存(&S)";
inline constexpr std::string_view SaveAsSourceButton = "ソースとして保存(&S)";
inline constexpr std::string_view Discard = "保存しない(&N)";

// %1 the first error's note.
inline constexpr std::string_view Refused =
    "誤りがあるため、問題ファイルは保存できません。次の誤りを直して下さい。\n\n%1";
// %1 how many errors there are.
inline constexpr std::string_view MoreProblems = "ほかの誤りは「誤りと警告の一覧」に出ています。全部で%1件。";
inline constexpr std::string_view KeepAsSource =
    "誤りを直す前に作業をやめるときは、ソースとして保存しておけば、次に開いたときに書いたとおりに戻ります。";

// Since when another program has written a file of the quiz's.
inline constexpr std::string_view ChangedSinceOpened = "開いた後に";
inline constexpr std::string_view ChangedSinceSaved = "保存した後に";
// %1 the file, %2 since when.
inline constexpr std::string_view ChangedElsewhere =
    "%1は、%2ほかのプログラムで書き換えられています。上書きすると、その変更は失われます。";
inline constexpr std::string_view SaveElsewhereButton = "別名で保存(&A)...";
// %1 the file, %2 since when.
inline constexpr std::string_view ChangedOnDisk =
    "%1は、%2ほかのプログラムで書き換えられています。読み込み直しますか？";
inline constexpr std::string_view ReloadLoses = "読み込み直すと、この画面で保存していない変更は失われます。";
inline constexpr std::string_view ReloadButton = "読み込み直す(&R)";
inline constexpr std::string_view KeepButton = "このまま(&K)";

// %1 what the game says of such a file (TamperMessage), %2 the source's
// notes.
inline constexpr std::string_view Tampered =
    "このファイルのチェックレコードは合っていません。ゲームは「%1」と表示して終了します。\n\n%2\n\n"
    "上書き保存すると、正しいチェックレコードを付けて保存し直します。";
// %1 the lines, one a line.
inline constexpr std::string_view SourceLines = "ソースの次の行は、表に移せませんでした。\n\n%1";
// %1 the source's name, %2 its encoding, %3 what separates its cells.
inline constexpr std::string_view SourceRead = "ソース%1を、文字コード %2、%3区切りとして読みました。";

// %1 the file.
inline constexpr std::string_view Saved = "%1に保存しました。";
inline constexpr std::string_view Exported = "%1にソースを書き出しました。";
inline constexpr std::string_view KeptWithProblems = "誤りが残っています。直したら、問題ファイルに保存して下さい。";

// %1 the file.
inline constexpr std::string_view ReadOnlyRefused =
    "%1は読み取り専用で開いているため、上書きしません。別の名前で保存して下さい。";
inline constexpr std::string_view OpenedReadOnly =
    "読み取り専用で開きました。表は変えられません。別の名前で保存すると、そのファイルを編集できます。";

inline constexpr std::string_view RestoreStep = "復元";
// %1 the quiz's name.
inline constexpr std::string_view Restored =
    "%1の保存していなかった編集を復元しました。保存するまで、ファイルはもとのままです。";
// %1 the file.
inline constexpr std::string_view RestoredWithoutFile =
    "%1が見つからないため、保存していなかった編集を新しい問題として復元しました。上書き保存すると、そこに作ります。";
} // namespace QuizDocumentTexts

// A quiz's name as the author reads it: Untitled until it has a file.
std::string_view ShownQuizName(std::string_view name);

// What the document needs to open and write files and to ask the author.
struct DocumentPlatform {
    DialogsInterface& dialogs;
    FileDialogInterface& fileDialog;
    ui::DialogProvider& provider; // runs the questions with buttons of their own
    HeldFiles& files;
    QWidget& window;          // which the questions sit on
    std::string_view caption; // of every box it shows
};

// The quiz as files: the question file and the source it belongs to, what
// each was when opened or written here, the locks beside them, whether it
// is saved. It opens, saves, saves under another name and writes out the
// source, asking the author first wherever something would be lost or
// written over, and keeps the model and its undo stack in step.
class QuizDocument : public QObject {
    Q_OBJECT
public:
    QuizDocument(DocumentPlatform platform, QuizModel& model, QUndoStack& undo, QObject* parent);
    ~QuizDocument() override;

    // A question file or a source; false, after saying why, when it could
    // not be opened and the quiz stays.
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
    // True when the author may go on: nothing unsaved, or saved, or let go.
    bool MayLeaveChanges();
    // A file of the quiz's that another program has written since it was
    // opened or saved here is told once, offering to read it again.
    void NoticeChangesOnDisk();

    // What a recovery copy keeps (RecoveryKeeper).
    RecoveryCopy UnsavedSession() const;
    // Brings a recovery copy back: the file it was made from, opened as it
    // stands now, then the copy's cells as one step, unsaved.
    void Restore(const RecoveryCopy& copy);

    // Whether anything would be lost were the quiz to go now.
    bool Modified() const;
    // The file's bare name; empty until the quiz has a file.
    const std::string& Name() const { return name_; }
    std::string_view ShownName() const { return ShownQuizName(name_); }
    bool ReadOnly() const { return !readOnlyPath_.empty(); }
    // Where 上書き保存 writes; empty until the quiz has a question file.
    const std::string& QuestionFilePath() const { return path_; }
    // Where the quiz is kept as a source; empty until it has one.
    const std::string& SourcePath() const { return sourcePath_; }

signals:
    // Another quiz, or the same read again, is in the model.
    void Loaded();
    // The name, being read-only or being saved may have changed.
    void StateChanged();
    // A file was opened or written: one for the recent files.
    void FileUsed(const std::string& path);
    // The first error, where a save that it refuses goes.
    void ProblemShown(int row, int column);
    // A word for the status bar.
    void Said(const QString& message);
    // The author let the unsaved changes go (保存しない, read again).
    void ChangesLetGo();

private:
    enum class Refusal { None, KeptAsSource, NotSaved };
    // With an error the question file is not written: says why, goes to the
    // first error and offers to keep the quiz as a source instead.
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
    // The lock beside a file about to be written, unless the document holds
    // it; false when the author chose not to write it.
    bool LockToWrite(const std::string& path);
    bool RefusedAsReadOnly(const std::string& path);
    // Whether to write `path` now: not the file opened read-only (write
    // elsewhere), not written over against the author's word, its lock
    // taken.
    Overwrite MayWrite(const std::string& path);
    // A new empty quiz, of no file.
    void Clear();
    // The model holds another quiz, of this name, with nothing to undo.
    void Start(std::string name);
    void Warn(std::string_view message);

    DocumentPlatform platform_;
    QuizModel& model_;
    QUndoStack& undo_;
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
    // The locks beside the files the document opened or wrote (EditLock).
    std::map<std::string, std::unique_ptr<HeldLock>> locks_;
    std::string readOnlyPath_;              // the file opened read-only, if it was
    std::map<std::string, FileStamp> told_; // the changes on disk told of
    bool noticing_ = false;
    bool repairPending_ = false; // opened with a check record that does not match
};

} // namespace ordavia::editor
