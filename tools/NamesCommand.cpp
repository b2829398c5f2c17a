#include "DatCommandLine.h"
#include "DatCommands.h"

#include "CodePage932.h"
#include "Filled.h"
#include "OpenFolder.h"
#include "Printable.h"
#include "SystemErrors.h"
#include "Utf8.h"

#include <algorithm>
#include <map>
#include <optional>
#include <ostream>

namespace ordavia::dat {

namespace {

constexpr std::string_view AlreadyUnicode =
    "Windows のファイル名はもともと Unicode なので、コードページ932のまま残った名前はありません。"
    "名前は何も変えません。";
constexpr std::string_view Operands = "names にはフォルダを1つだけ指定して下さい。";
// %1 the folder, %2 the system's phrase.
constexpr std::string_view FolderUnreadable = "フォルダ%1を読めません（%2）。";
// %1 the name.
constexpr std::string_view NameUnreadable = "警告: %1は、UTF-8 としてもコードページ932としても読めない名前です。";
// %1 the name, %2 its UTF-8 form.
constexpr std::string_view Change = "%1 → %2";
// %1 the change, %2 the name that takes the new name.
constexpr std::string_view NewNameTakenBy =
    "%1: %2も同じ新しい名前になり、そちらの名前を変えるため、この名前は変えません。";
// %1 the change.
constexpr std::string_view NewNameThere = "%1: 新しい名前がすでにあるため、名前を変えません。";
// %1 the change, %2 the system's phrase.
constexpr std::string_view NotRenamed = "%1: 名前を変えられません（%2）。";
// %1 the change.
constexpr std::string_view Renamed = "%1: 名前を変えました。";

// The UTF-8 form of a name that is not UTF-8 but is code page 932 through
// and through; nothing for any other name.
std::optional<std::string> NameFromCodePage932(std::string_view name)
{
    if (name.empty() || utf8::IsValid(name))
        return std::nullopt;
    std::string decoded = cp932::Decode(name);
    if (decoded.find(utf8::Replacement) != std::string::npos)
        return std::nullopt;
    return decoded;
}

constexpr Option NamesOptions[] = {
    {"--apply", false, {}, {}},
};

int RunNames(const Arguments& arguments, Console& console, BoardMeasureInterface*)
{
    if (arguments.operands.size() != 1)
        return UsageError(console, std::string(Operands));
    return Names(arguments.operands.front(), arguments.Has("--apply"), console);
}

} // namespace

const Command NamesCommand{"names", NamesOptions, false, RunNames};

int Names(const std::string& folderName, bool apply, Console& console)
{
    const std::string program = std::string(ProgramName) + ": ";
    if (NamesAreUnicode()) {
        console.out << program << AlreadyUnicode << "\n";
        return ExitAccepted;
    }
    OpenFolder folder(folderName);
    const ListResult listed = folder.Names();
    if (!listed) {
        console.err << program << Filled(FolderUnreadable, {QuotedPath(folderName), ErrorPhrase(listed.errorNumber)})
                    << "\n";
        return ExitFailed;
    }

    int status = ExitAccepted;
    // The new names given so far, each with the name that takes it: of two
    // names that decode alike, the first in byte order takes it, in the
    // listing as with --apply.
    std::map<std::string, std::string> given;
    for (const std::string& name : listed.names) {
        if (utf8::IsValid(name))
            continue;
        const auto utf8Name = NameFromCodePage932(name);
        if (!utf8Name) {
            console.err << program << Filled(NameUnreadable, {Quoted(name)}) << "\n";
            status = std::max(status, ExitRefused);
            continue;
        }
        const std::string change = Filled(Change, {Quoted(name), Quoted(*utf8Name)});
        if (const auto taker = given.find(*utf8Name); taker != given.end()) {
            console.err << program << Filled(NewNameTakenBy, {change, Quoted(taker->second)}) << "\n";
            status = std::max(status, ExitRefused);
            continue;
        }
        if (folder.Has(*utf8Name)) {
            console.err << program << Filled(NewNameThere, {change}) << "\n";
            status = std::max(status, ExitRefused);
            continue;
        }
        given.emplace(*utf8Name, name);
        if (!apply) {
            console.out << change << "\n";
            continue;
        }
        if (const RenameResult renamed = folder.RenameWithoutReplacing(name, *utf8Name); !renamed) {
            console.err << program << Filled(NotRenamed, {change, ErrorPhrase(renamed.errorNumber)}) << "\n";
            status = std::max(status, renamed.failure == RenameFailure::NameTaken ? ExitRefused : ExitFailed);
            given.erase(*utf8Name);
            continue;
        }
        console.out << Filled(Renamed, {change}) << "\n";
    }
    return status;
}

} // namespace ordavia::dat
