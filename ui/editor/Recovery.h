#pragma once

#include "LockFile.h"
#include "QuizTexts.h"

#include <QDateTime>
#include <QObject>
#include <QTimer>

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ordavia {
class HeldFiles;
}
namespace ordavia::ui {
class DialogProvider;
}

namespace ordavia::editor {

class EditorWindow;

namespace RecoveryTexts {
// %1 the quiz's name, %2 its file (or Untitled), %3 when it was last edited.
inline constexpr std::string_view Offer =
    "前回、保存しないまま終わった編集が残っています。\n\n問題：%1\nファイル：%2\n最後の編集：%3\n\n"
    "復元すると、この編集をエディタに戻します。保存するまで、ファイルはもとのままです。";
inline constexpr std::string_view NoFile = "（まだ保存していない問題）";
inline constexpr std::string_view RestoreButton = "復元する(&R)";
inline constexpr std::string_view DiscardButton = "破棄する(&D)";
inline constexpr std::string_view LaterButton = "後で(&L)";
// %1 the folder, %2 why.
inline constexpr std::string_view FolderUnusable =
    "編集中の問題の復元用のコピーを置くフォルダ%1を使えません（%2）。このままでは、エディタが思いがけず終わったとき、"
    "保存していない編集は戻せません。";
inline constexpr std::string_view NotAFolder = "フォルダではないものが、その名前を使っています";
inline constexpr std::string_view NotPrivate =
    "ほかのユーザーのものか、ほかのユーザーも書き込めるフォルダの中にあります";
// %1 why.
inline constexpr std::string_view NotWritten = "復元用のコピーを書けませんでした（%1）。早めに保存して下さい。";
// %1 the writer's cause, a sentence.
inline constexpr std::string_view NotReplaced = "復元用のコピーを書けませんでした。%1早めに保存して下さい。";
} // namespace RecoveryTexts

// What a window with unsaved changes keeps, so that its author gets them
// back after the program ended without saving them.
struct RecoveryCopy {
    std::string questionFile; // where 上書き保存 writes; empty until there is one
    std::string sourceFile;   // where the quiz is kept as a source; empty until there is one
    std::string name;         // the quiz's name, as the window's title shows it
    QDateTime edited;         // the last change
    QuizTexts texts;

    // The file the window holds the quiz in, the source before the question file.
    const std::string& File() const { return !sourceFile.empty() ? sourceFile : questionFile; }
};

QByteArray CopyBytes(const RecoveryCopy& copy);
std::optional<RecoveryCopy> ReadCopy(const QByteArray& bytes);

// The folder of the user's recovery copies ($XDG_STATE_HOME/ordavia/recovery,
// ~/.local/state/ordavia/recovery, %LOCALAPPDATA%\ordavia\recovery), for
// this user alone: each window's copy is "<id>.json", written through the
// atomic writer with mode 0600, beside "<id>.lock", which the window's
// program holds while it runs. A copy whose lock nobody holds was left by
// a program that ended without its window's saving or letting the changes
// go: a crash, a kill, the session's end.
class RecoveryFolder {
public:
    // Empty: nothing is kept.
    RecoveryFolder(std::string path, HeldFiles& files);
    ~RecoveryFolder();
    RecoveryFolder(const RecoveryFolder&) = delete;
    RecoveryFolder& operator=(const RecoveryFolder&) = delete;

    // Made for this user alone, or why it cannot be used; empty when it is
    // fine or when nothing is kept.
    std::string Prepare();

    // This program's copy, in place of the one before; why not, or empty.
    std::string Write(const RecoveryCopy& copy);
    void Remove();

    // A copy that an earlier run left, claimed while it is looked at: no
    // other program offers it meanwhile.
    struct Leftover {
        std::string id;
        RecoveryCopy copy;
        std::unique_ptr<HeldLock> claim;
    };
    // Newest first; copies that cannot be read are removed.
    std::vector<Leftover> Leftovers();
    void Discard(Leftover& leftover);

    const std::string& Path() const { return path_; }

private:
    std::string FileOf(std::string_view id, std::string_view suffix) const;

    std::string path_;
    HeldFiles& files_;
    std::string id_;
    std::unique_ptr<HeldLock> lock_;
    bool usable_ = false;
    bool written_ = false;
};

// Keeps the window's recovery copy: written a second after the first
// change since the last write, at once when asked (a signal, the session's
// end), and gone once nothing is unsaved or the changes were let go; left
// in place when the program ends with changes it was not told to let go.
class RecoveryKeeper : public QObject {
    Q_OBJECT
public:
    static constexpr int DelayMilliseconds = 1000;

    RecoveryKeeper(EditorWindow& window, RecoveryFolder& folder, QObject* parent = nullptr);
    ~RecoveryKeeper() override;

    // The copy of what is unsaved now, if anything is.
    void WriteNow();

private:
    void Changed();
    void LetGo();

    EditorWindow& window_;
    RecoveryFolder& folder_;
    QTimer timer_;
    QDateTime edited_;
    bool letGo_ = false;
    bool toldFailure_ = false;
};

// Offers each copy an earlier run left, newest first: 復元する brings it
// into the window (and offers no more), 破棄する removes it, 後で keeps it
// for the next start.
void OfferLeftovers(EditorWindow& window, RecoveryFolder& folder, ui::DialogProvider& provider);

} // namespace ordavia::editor
