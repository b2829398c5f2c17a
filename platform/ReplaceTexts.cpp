/*
 * Turns the result of a refused or failed write into Japanese text for a person: the cause, and
 * after it what can be done. Both halves are chosen by a switch on the failure, but the cause is
 * worded here while the remedy is picked from the caller's RemedyWords. Some causes are complete
 * sentences, others have a %1 that is filled from the result or from the caller's `held`. Nothing
 * is kept between calls.
 */
#include "ReplaceTexts.h"

#include "Filled.h"
#include "SystemErrorTexts.h"
#include "SystemErrors.h"

namespace ordavia {

namespace {

// %1 what this program holds.
constexpr std::string_view HeldCause = "%1と同じファイルなので、上書きしません。";
constexpr std::string_view HeldElsewhereCause =
    "ほかのプログラム（起動中のゲームなど）が開いているファイルなので、上書きしません。";
constexpr std::string_view UnresolvableCause =
    "シンボリックリンクをたどれません（リンクが多すぎるか、循環しています）。";
constexpr std::string_view ProtectedLinkCause =
    "ほかのユーザーも書き込めるフォルダ（/tmp など）にほかのユーザーが作ったシンボリックリンクです。"
    "システムの決まり（fs.protected_symlinks）でたどれないので、書き込みません。";
constexpr std::string_view ProtectedFileCause =
    "ほかのユーザーも書き込めるフォルダ（/tmp など）にほかのユーザーが置いたファイルです。"
    "システムの決まり（fs.protected_regular）で書き込めないので、上書きしません。";
constexpr std::string_view ChangedCause = "書き込んでいる間に、書き込み先が別のファイルに変わりました。";
// %1 what the name is.
constexpr std::string_view NotRegularFileCause =
    "通常のファイルではありません（%1）。通常のファイルにだけ書き込みます。";
constexpr std::string_view IsFolderCause = "同じ名前のフォルダがあります。";
constexpr std::string_view MissingFolderCause = "書き込み先のフォルダがないか、途中の名前がフォルダではありません。";
constexpr std::string_view NoPermissionCause = "このファイルまたはフォルダに書き込む権限がありません。";
constexpr std::string_view NameRefusedCause =
    "書き込み先のファイルシステムが、この名前を受け付けません（USB メモリなどの FAT や exFAT "
    "では「?」「*」「:」などの文字が使えません）。";
// %1 the system's phrase for what went wrong.
constexpr std::string_view SystemCause = "%1。";
// Has no full stop, unlike the causes above, because SystemCause adds it.
constexpr std::string_view UnknownCause = "書き込みに失敗しました";

// The system's own phrase for the failure, which tells it best (a quota as
// well as a full disk, a write-protected disk as well as a read-only file
// system), or `otherwise` where the system gave no number.
std::string SystemSentence(const ReplaceResult& result, std::string_view otherwise)
{
    // With error number 0 and UnknownCause this gives "書き込みに失敗しました。"; with any other number
    // `otherwise` goes unused.
    return Filled(SystemCause, {result.errorNumber != 0 ? ErrorPhrase(result.errorNumber) : std::string(otherwise)});
}

// The program's words for what can be done about the failure.
std::string_view RemedyFor(ReplaceFailure failure, const RemedyWords& words)
{
    switch (failure) {
    case ReplaceFailure::Held:
    case ReplaceFailure::Unresolvable:
    case ReplaceFailure::ProtectedLink:
    case ReplaceFailure::ProtectedFile:
    case ReplaceFailure::NotRegularFile:
    case ReplaceFailure::IsFolder:
    // What stands in the way here belongs to this one name or what it leads to, so another name
    // may work.
    case ReplaceFailure::NameRefused: return words.anotherName;
    case ReplaceFailure::HeldElsewhere: return words.anotherNameOrEnd;
    // The name itself was acceptable and only what it led to changed meanwhile, so the same write
    // can be tried again.
    case ReplaceFailure::Changed: return words.tryAgain;
    case ReplaceFailure::None:
    case ReplaceFailure::MissingFolder:
    case ReplaceFailure::NoPermission:
    case ReplaceFailure::ReadOnlyPlace:
    case ReplaceFailure::DiskFull:
    // These add nothing after the cause, as RemedyWords has no words for them.
    case ReplaceFailure::Other: break;
    }
    return {};
}

} // namespace

std::string ReplaceCause(const ReplaceResult& result, std::string_view held)
{
    switch (result.failure) {
    case ReplaceFailure::None: return {};
    case ReplaceFailure::Held: return Filled(HeldCause, {held});
    case ReplaceFailure::HeldElsewhere: return std::string(HeldElsewhereCause);
    case ReplaceFailure::Unresolvable: return std::string(UnresolvableCause);
    case ReplaceFailure::ProtectedLink: return std::string(ProtectedLinkCause);
    case ReplaceFailure::ProtectedFile: return std::string(ProtectedFileCause);
    case ReplaceFailure::Changed: return std::string(ChangedCause);
    // The kind is read from the result, so whoever reports NotRegularFile must set fileKind too.
    case ReplaceFailure::NotRegularFile: return Filled(NotRegularFileCause, {FileKindPhrase(result.fileKind)});
    case ReplaceFailure::IsFolder: return std::string(IsFolderCause);
    case ReplaceFailure::MissingFolder: return std::string(MissingFolderCause);
    case ReplaceFailure::NoPermission: return std::string(NoPermissionCause);
    case ReplaceFailure::ReadOnlyPlace: return SystemSentence(result, SystemErrorTexts::ReadOnlyFileSystem);
    case ReplaceFailure::NameRefused: return std::string(NameRefusedCause);
    case ReplaceFailure::DiskFull: return SystemSentence(result, SystemErrorTexts::DiskFull);
    case ReplaceFailure::Other: return SystemSentence(result, UnknownCause);
    }
    // Reached only by a value outside the enumerators, as every case above returns.
    return {};
}

std::string ReplaceCauseAndRemedy(const ReplaceResult& result, std::string_view held, const RemedyWords& words)
{
    // Joined without a space, since the causes end in their own full stop. For None both halves
    // are empty, and so is the text.
    return ReplaceCause(result, held) + std::string(RemedyFor(result.failure, words));
}

} // namespace ordavia
