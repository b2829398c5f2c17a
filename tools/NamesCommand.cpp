#include "CommandLine.h"
#include "DatCommands.h"

#include "CodePage932.h"
#include "Printable.h"
#include "SystemErrors.h"
#include "UniqueFd.h"
#include "Utf8.h"

#include <algorithm>
#include <cerrno>
#include <cstdio> // renameat2
#include <dirent.h>
#include <fcntl.h>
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

// 0, or the error number; EEXIST when the new name is taken.
int RenameWithoutReplacing(int folder, const std::string& from, const std::string& to)
{
    if (::renameat2(folder, from.c_str(), folder, to.c_str(), RENAME_NOREPLACE) == 0)
        return 0;
    if (errno != EINVAL && errno != ENOSYS)
        return errno;
    // A file system without the flag: a second link, then the old one
    // goes. A taken name refuses the link.
    if (::linkat(folder, from.c_str(), folder, to.c_str(), 0) != 0)
        return errno;
    return ::unlinkat(folder, from.c_str(), 0) == 0 ? 0 : errno;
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
        struct stat taken {};
        if (::fstatat(folder, utf8Name->c_str(), &taken, AT_SYMLINK_NOFOLLOW) == 0) {
            console.err << program << change << ": 新しい名前がすでにあるため、名前を変えません。\n";
            status = std::max(status, ExitRefused);
            continue;
        }
        if (!apply) {
            console.out << change << "\n";
            continue;
        }
        if (const int failed = RenameWithoutReplacing(folder, name, *utf8Name)) {
            console.err << program << change << ": 名前を変えられません（" << ErrorPhrase(failed) << "）。\n";
            status = std::max(status, failed == EEXIST ? ExitRefused : ExitFailed);
            continue;
        }
        console.out << change << ": 名前を変えました。\n";
    }
    return status;
}

} // namespace ordavia::dat
