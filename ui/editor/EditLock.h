#pragma once

#include "LockFile.h"

#include <memory>
#include <string>
#include <string_view>

class QWidget;

namespace ordavia::ui {
class DialogProvider;
}

namespace ordavia::editor {

namespace EditLockTexts {
// %1 the file, %2 who has it open.
inline constexpr std::string_view HeldElsewhere =
    "%1は、ほかの問題エディタで開かれています（%2）。\n\n読み取り専用で開けば、このファイルを変えずに読めます"
    "（別の名前でなら保存できます）。それでも開くと、両方で保存したとき、後から保存したほうの内容だけが残ります。";
// %1 the computer, %2 the user, %3 since when.
inline constexpr std::string_view Holder = "コンピューター「%1」のユーザー「%2」が、%3から";
// %1 the computer, %2 since when.
inline constexpr std::string_view HolderOnComputer = "コンピューター「%1」で、%2から";
inline constexpr std::string_view UnknownHolder = "どこで開いているかは分かりません";
// How the editor's boxes write a time: since when a lock is held, when a
// recovery copy was last edited.
inline constexpr std::string_view SinceFormat = "yyyy年M月d日 H:mm";
inline constexpr std::string_view ReadOnlyButton = "読み取り専用で開く(&R)";
inline constexpr std::string_view AnywayButton = "それでも開く(&O)";
// %1 the file.
inline constexpr std::string_view SaveOverHeld =
    "%1は、ほかの問題エディタで開かれています（%2）。上書きすると、そちらで保存したときに、この内容は失われます。";
inline constexpr std::string_view OverwriteButton = "上書き(&O)";
} // namespace EditLockTexts

// The lock an editor takes beside a quiz's file while it has the file open,
// as office programs do: ".<name>.ordavia-lock" in the file's folder (see
// TakeLock), which tells a second editor at once who has the file, and
// which a crash does not leave held.
std::string LockBeside(const std::string& path);

// What this program writes in its locks, and who the one in a lock is.
std::string ThisHolder();
std::string HolderPhrase(std::string_view holder);

// The file taken for editing: its lock, where one could be taken (none in
// a folder where none can be made); read-only when the author chose so,
// because another editor has it; nothing when the author chose not to open
// it at all.
struct EditLock {
    std::unique_ptr<HeldLock> lock;
    bool readOnly = false;
    bool cancelled = false;
};
EditLock LockForEditing(const std::string& path, QWidget& parent, ui::DialogProvider& provider);

// Before writing a file that the window has not open: its lock, where
// another editor does not hold it or the author lets it be written all the
// same; nothing held when the author would not.
EditLock LockForWriting(const std::string& path, QWidget& parent, ui::DialogProvider& provider);

} // namespace ordavia::editor
