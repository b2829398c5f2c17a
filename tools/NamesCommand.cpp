#include "CommandLine.h"
#include "DatCommands.h"

#include "CodePage932.h"
#include "Printable.h"
#include "Renames.h"
#include "SystemErrors.h"
#include "UniqueFd.h"
#include "Utf8.h"

#include <algorithm>
#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <map>
#include <optional>
#include <ostream>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace ordavia::dat {

namespace {

constexpr std::string_view Replacement = "\xEF\xBF\xBD"; // what a broken byte decodes to

// The names in a folder, in byte order, so that every run lists them alike.
struct ReadNamesResult {
    std::vector<std::string> names;
    int errorNumber = 0; // of a listing that failed

    explicit operator bool() const { return errorNumber == 0; }
};

ReadNamesResult ReadNames(int folder)
{
    ReadNamesResult list;
    UniqueFd listing(::openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    DIR* dir = listing ? ::fdopendir(listing.Get()) : nullptr;
    if (dir == nullptr) {
        list.errorNumber = errno;
        return list;
    }
    // The listing belongs to the stream from here on.
    listing.Release();
    errno = 0;
    while (const dirent* entry = ::readdir(dir)) {
        const std::string name = entry->d_name;
        if (name != "." && name != "..")
            list.names.push_back(name);
        errno = 0;
    }
    list.errorNumber = errno;
    ::closedir(dir);
    std::sort(list.names.begin(), list.names.end());
    return list;
}

// The UTF-8 form of a name that is not UTF-8 but is code page 932 through
// and through; nothing for any other name.
std::optional<std::string> NameFromCodePage932(std::string_view name)
{
    if (name.empty() || utf8::IsValid(name))
        return std::nullopt;
    std::string decoded = cp932::Decode(name);
    if (decoded.find(Replacement) != std::string::npos)
        return std::nullopt;
    return decoded;
}

constexpr Option NamesOptions[] = {
    {"--apply", false, {}, {}},
};

int RunNames(const Arguments& arguments, Console& console, BoardMeasureInterface*)
{
    if (arguments.operands.size() != 1)
        return UsageError(console, "names にはフォルダを1つだけ指定して下さい。");
    return Names(arguments.operands.front(), arguments.Has("--apply"), console);
}

} // namespace

const Command NamesCommand{"names", NamesOptions, false, RunNames};

int Names(const std::string& folderName, bool apply, Console& console)
{
    const std::string program = std::string(ProgramName) + ": ";
    const UniqueFd opened(::open(folderName.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
    const int openError = errno;
    const ReadNamesResult listed = opened ? ReadNames(opened.Get()) : ReadNamesResult{{}, openError};
    if (!listed) {
        console.err << program << "フォルダ" << Quoted(folderName) << "を読めません（"
                    << ErrorPhrase(listed.errorNumber) << "）。\n";
        return ExitFailed;
    }

    const int folder = opened.Get();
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
            console.err << program << "警告: " << Quoted(name)
                        << "は、UTF-8 としてもコードページ932としても読めない名前です。\n";
            status = std::max(status, ExitRefused);
            continue;
        }
        const std::string change = Quoted(name) + " → " + Quoted(*utf8Name);
        if (const auto taker = given.find(*utf8Name); taker != given.end()) {
            console.err << program << change << ": " << Quoted(taker->second)
                        << "も同じ新しい名前になり、そちらの名前を変えるため、この名前は変えません。\n";
            status = std::max(status, ExitRefused);
            continue;
        }
        struct stat taken {};
        if (::fstatat(folder, utf8Name->c_str(), &taken, AT_SYMLINK_NOFOLLOW) == 0) {
            console.err << program << change << ": 新しい名前がすでにあるため、名前を変えません。\n";
            status = std::max(status, ExitRefused);
            continue;
        }
        given.emplace(*utf8Name, name);
        if (!apply) {
            console.out << change << "\n";
            continue;
        }
        if (const int failed = RenameWithoutReplacing(folder, name, *utf8Name)) {
            console.err << program << change << ": 名前を変えられません（" << ErrorPhrase(failed) << "）。\n";
            status = std::max(status, failed == EEXIST ? ExitRefused : ExitFailed);
            given.erase(*utf8Name);
            continue;
        }
        console.out << change << ": 名前を変えました。\n";
    }
    return status;
}

} // namespace ordavia::dat
