/*
 * Holds the fixed wordings as compile-time constants that code for any system can return for its
 * own error numbers. The views point at string literals, which last as long as the program, and
 * `inline` lets many source files share one definition. None of the phrases ends in a full stop,
 * and UnknownErrorPhrase, which builds a string for the remaining numbers, keeps to that form.
 */
#pragma once

#include <string>
#include <string_view>

// The Japanese phrases for system errors, which the implementations of
// ErrorPhrase (posix/, windows/) give for their systems' own numbers: one
// wording for one cause, on every system.
namespace ordavia::SystemErrorTexts {

// Leaves open whether a file or a folder is missing; the next two tell a folder missing on the way
// from a name there that is something else.
inline constexpr std::string_view NotFound = "ファイルまたはフォルダがありません";
inline constexpr std::string_view PathNotFound = "途中のフォルダがありません";
inline constexpr std::string_view NotAFolderOnTheWay = "途中の名前がフォルダではありません";
inline constexpr std::string_view NoPermission = "権限がありません";
inline constexpr std::string_view IsFolder = "フォルダです";
inline constexpr std::string_view DiskFull = "ディスクの空き容量が足りません";
inline constexpr std::string_view QuotaExceeded = "ディスクの使用量の上限を超えました";
inline constexpr std::string_view ReadOnlyFileSystem = "読み取り専用のファイルシステムです";
inline constexpr std::string_view WriteProtected = "書き込みが禁止されたディスクです";
inline constexpr std::string_view NotReady = "ドライブの準備ができていません（ディスクが入っていないなど）";
inline constexpr std::string_view NoSuchDrive = "ドライブがありません";
// One phrase for two causes, as POSIX reports a loop and too long a chain of links by the same
// number, ELOOP.
inline constexpr std::string_view TooManyLinks = "シンボリックリンクが多すぎるか、循環しています";
inline constexpr std::string_view NameTooLong = "名前が長すぎます";
inline constexpr std::string_view InvalidName = "ファイル名に使えない文字があるか、名前の形が正しくありません";
inline constexpr std::string_view NotUtf8 = "名前が UTF-8 として読めません";
inline constexpr std::string_view FileTooLarge = "ファイルの大きさの上限を超えました";
inline constexpr std::string_view InputOutput = "入出力エラーが起きました";
inline constexpr std::string_view Closed = "閉じています";
inline constexpr std::string_view Busy = "使用中です";
// For a file in use as a whole; the next phrase is for a lock on part of one.
inline constexpr std::string_view InUseElsewhere = "ほかのプログラムが使用中です";
inline constexpr std::string_view LockedElsewhere = "ほかのプログラムがファイルの一部をロックしています";
inline constexpr std::string_view AlreadyThere = "同じ名前のものがすでにあります";
inline constexpr std::string_view OtherFileSystem = "別のファイルシステムにあります";
inline constexpr std::string_view OtherDrive = "別のドライブにあります";
inline constexpr std::string_view TooManyOpenFiles = "開いているファイルが多すぎます";
inline constexpr std::string_view OutOfMemory = "メモリーが足りません";
inline constexpr std::string_view NoDevice = "デバイスがありません";
inline constexpr std::string_view TryAgain = "一時的に使えません";
inline constexpr std::string_view NotPossible = "この操作はできません";
inline constexpr std::string_view NotOnThisFileSystem = "このファイルシステムではできない操作です";
inline constexpr std::string_view NetworkFileGone = "ネットワーク上のファイルが見つからなくなりました";
inline constexpr std::string_view NetworkPlaceNotFound = "ネットワーク上の場所が見つかりません";
inline constexpr std::string_view NetworkFailed = "ネットワークのエラーが起きました";
inline constexpr std::string_view PipeClosed = "パイプの相手が閉じました";

} // namespace ordavia::SystemErrorTexts

namespace ordavia {

// A number that has no phrase of its own, told as a number.
std::string UnknownErrorPhrase(int number);

} // namespace ordavia
