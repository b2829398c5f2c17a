/*
 * Pins the exact Japanese sentences that ReplaceCauseAndRemedy and ReplaceCause give for a
 * ReplaceResult. One table serves both platforms: the constants chosen at compile time supply the
 * system's error numbers, and the rows pair them with a failure kind. Comparison is by whole
 * string, so a change of wording in the program needs the same change here.
 */
#include "ReplaceTexts.h"

#include <gtest/gtest.h>

#include <string>

#ifdef _WIN32
#include <windows.h>
#else
#include <cerrno>
#endif

namespace ordavia {
namespace {

// The system's numbers of some failures.
#ifdef _WIN32
constexpr int ReadOnlyError = ERROR_WRITE_PROTECT;
// Differs from the fixed sentence expected for ReadOnlyPlace with number 0, so on Windows the two
// read-only rows tell the system's own wording from the fallback.
constexpr std::string_view ReadOnlyPhrase = "書き込みが禁止されたディスクです。";
constexpr int DiskFullError = ERROR_DISK_FULL;
constexpr int QuotaError = 1295; // ERROR_DISK_QUOTA_EXCEEDED, which mingw-w64's headers lack
constexpr int NameTooLongError = ERROR_FILENAME_EXCED_RANGE;
constexpr int LockedError = ERROR_LOCK_VIOLATION;
#else
constexpr int ReadOnlyError = EROFS;
// The same sentence as the fallback for number 0, so on POSIX both read-only rows expect equal
// text.
constexpr std::string_view ReadOnlyPhrase = "読み取り専用のファイルシステムです。";
constexpr int DiskFullError = ENOSPC;
// Shares the kind DiskFull with ENOSPC; the number alone turns the sentence from missing free
// space to an exceeded usage limit.
constexpr int QuotaError = EDQUOT;
// Paired with the kind Other, where a known number still gives a specific sentence instead of the
// general one for 0.
constexpr int NameTooLongError = ENAMETOOLONG;
constexpr int LockedError = EWOULDBLOCK;
#endif

// Every failure of the writer, worded once for every program: the cause,
// then the remedy in the words of the program that asks (here one marked
// word for each kind of remedy, so that the kind shows).
TEST(ReplaceTexts, EachFailureHasOneCauseAndTheRemedyThatApplies)
{
    // The order matters: HeldElsewhere expects the second word and Changed the third, while Held,
    // for one, expects the first. Rows whose text ends without a bracketed word, such as DiskFull,
    // check that no remedy is added.
    const RemedyWords words{"[別名]", "[別名か終了]", "[もう一度]"};
    const struct {
        const char* name;
        ReplaceResult result;
        std::string said;
    } cases[] = {
        {"succeeded", {ReplaceFailure::None, 0}, ""},
        {"the file this program holds",
         {ReplaceFailure::Held, 0},
         "出題中の問題ファイルと同じファイルなので、上書きしません。[別名]"},
        {"held by another program, locked in part",
         {ReplaceFailure::HeldElsewhere, LockedError},
         "ほかのプログラム（起動中のゲームなど）が開いているファイルなので、上書きしません。[別名か終了]"},
        {"a link that cannot be followed",
         {ReplaceFailure::Unresolvable, 0},
         "シンボリックリンクをたどれません（リンクが多すぎるか、循環しています）。[別名]"},
        {"another user's link",
         {ReplaceFailure::ProtectedLink, 0},
         "ほかのユーザーも書き込めるフォルダ（/tmp など）にほかのユーザーが作ったシンボリックリンクです。"
         "システムの決まり（fs.protected_symlinks）でたどれないので、書き込みません。[別名]"},
        {"another user's file",
         {ReplaceFailure::ProtectedFile, 0},
         "ほかのユーザーも書き込めるフォルダ（/tmp など）にほかのユーザーが置いたファイルです。システムの決まり"
         "（fs.protected_regular）で書き込めないので、上書きしません。[別名]"},
        {"changed while written",
         {ReplaceFailure::Changed, 0},
         "書き込んでいる間に、書き込み先が別のファイルに変わりました。[もう一度]"},
        {"a device",
         {ReplaceFailure::NotRegularFile, 0, FileKind::Device},
         "通常のファイルではありません（デバイス）。通常のファイルにだけ書き込みます。[別名]"},
        {"a folder", {ReplaceFailure::IsFolder, 0, FileKind::Folder}, "同じ名前のフォルダがあります。[別名]"},
        {"no folder",
         {ReplaceFailure::MissingFolder, 0},
         "書き込み先のフォルダがないか、途中の名前がフォルダではありません。"},
        {"no right", {ReplaceFailure::NoPermission, 0}, "このファイルまたはフォルダに書き込む権限がありません。"},
        {"read-only, as the system says it",
         {ReplaceFailure::ReadOnlyPlace, ReadOnlyError},
         std::string(ReadOnlyPhrase)},
        {"read-only, the system silent", {ReplaceFailure::ReadOnlyPlace, 0}, "読み取り専用のファイルシステムです。"},
        {"a name the file system refuses",
         {ReplaceFailure::NameRefused, 0},
         "書き込み先のファイルシステムが、この名前を受け付けません（USB メモリなどの FAT や exFAT "
         "では「?」「*」「:」など"
         "の文字が使えません）。[別名]"},
        {"a full disk", {ReplaceFailure::DiskFull, DiskFullError}, "ディスクの空き容量が足りません。"},
        {"a quota", {ReplaceFailure::DiskFull, QuotaError}, "ディスクの使用量の上限を超えました。"},
        {"a full disk, the system silent", {ReplaceFailure::DiskFull, 0}, "ディスクの空き容量が足りません。"},
        {"anything else", {ReplaceFailure::Other, NameTooLongError}, "名前が長すぎます。"},
        {"anything else, the system silent", {ReplaceFailure::Other, 0}, "書き込みに失敗しました。"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The file's name goes in with every row but is expected back only in the Held sentence.
        // For None the whole result is empty, remedy included.
        EXPECT_EQ(ReplaceCauseAndRemedy(c.result, "出題中の問題ファイル", words), c.said);
    }
}

// Where no window names what the program holds, the cause names it in
// general words.
TEST(ReplaceTexts, AHeldFileIsNamedWithoutAWindow)
{
    // The expected text stops after the cause, since no remedy words are passed in.
    EXPECT_EQ(ReplaceCause({ReplaceFailure::Held, 0}),
              "このプログラムが開いているファイルと同じファイルなので、上書きしません。");
}

} // namespace
} // namespace ordavia
