/*
 * Lists a folder, looks up names in it and renames within it, keeping the folder open for the life
 * of the object. The constructor converts the path and stores either an open handle or an error
 * number, which Names hands back later. The calls themselves work by full path, joining names to
 * the stored one; the handle pins the folder and tells Names that the open succeeded.
 */
#include "OpenFolder.h"

#include "SystemPaths.h"
#include "UniqueHandle.h"
#include "Utf16.h"

#include <algorithm>

namespace ordavia {

struct OpenFolder::Handle {
    UniqueHandle folder; // held, so that it is neither moved nor removed meanwhile
    std::wstring path;
    int openError = 0;
};

namespace {

// The name as a path in the folder; nothing for a name that is not UTF-8.
std::optional<std::wstring> NameIn(const std::wstring& folder, const std::string& name)
{
    const std::optional<std::wstring> wide = ToUtf16(name);
    if (!wide)
        return std::nullopt;
    return InFolder(folder, *wide);
}

} // namespace

OpenFolder::OpenFolder(const std::string& path) : handle_(std::make_unique<Handle>())
{
    const SystemPath system = ToSystemPath(path);
    // A device such as "NUL" converts without an error yet is no folder, so ERROR_DIRECTORY stands
    // in for the 0 it carries.
    if (!system || system.device) {
        handle_->openError = system ? ERROR_DIRECTORY : system.errorNumber;
        return;
    }
    handle_->path = system.path;
    // Leaving out FILE_SHARE_DELETE is what pins the folder. CreateFileW opens no directory
    // without FILE_FLAG_BACKUP_SEMANTICS.
    handle_->folder = UniqueHandle(::CreateFileW(system.path.c_str(), FILE_LIST_DIRECTORY | SYNCHRONIZE,
                                                 FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                                                 FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    if (!handle_->folder)
        handle_->openError = static_cast<int>(::GetLastError());
}

OpenFolder::~OpenFolder() = default;

ListResult OpenFolder::Names() const
{
    ListResult list;
    if (!handle_->folder) {
        list.errorNumber = handle_->openError;
        return list;
    }
    WIN32_FIND_DATAW found{};
    const HANDLE search = ::FindFirstFileExW(InFolder(handle_->path, L"*").c_str(), FindExInfoBasic, &found,
                                             FindExSearchNameMatch, nullptr, 0);
    if (search == INVALID_HANDLE_VALUE) {
        list.errorNumber = static_cast<int>(::GetLastError());
        return list;
    }
    do {
        const std::wstring name = found.cFileName;
        if (name != L"." && name != L"..")
            list.names.push_back(ToUtf8(name));
    } while (::FindNextFileW(search, &found));
    // The loop also ends on a failure; the names read so far then go back together with the error.
    // The number is read before FindClose, which may overwrite it.
    if (const DWORD error = ::GetLastError(); error != ERROR_NO_MORE_FILES)
        list.errorNumber = static_cast<int>(error);
    ::FindClose(search);
    // Byte order of the UTF-8, whatever order the file system lists in.
    std::sort(list.names.begin(), list.names.end());
    return list;
}

bool OpenFolder::Has(const std::string& name) const
{
    const std::optional<std::wstring> path = NameIn(handle_->path, name);
    return path && ::GetFileAttributesW(path->c_str()) != INVALID_FILE_ATTRIBUTES;
}

RenameResult OpenFolder::RenameWithoutReplacing(const std::string& from, const std::string& to)
{
    const std::optional<std::wstring> source = NameIn(handle_->path, from);
    const std::optional<std::wstring> target = NameIn(handle_->path, to);
    if (!source || !target)
        return {RenameFailure::Other, ERROR_NO_UNICODE_TRANSLATION};
    // Without MOVEFILE_REPLACE_EXISTING an existing target makes the move fail, so check and
    // rename are one step; asking Has first would leave a gap in which the name could be taken.
    if (::MoveFileExW(source->c_str(), target->c_str(), 0))
        return {};
    const DWORD error = ::GetLastError();
    const bool taken = error == ERROR_ALREADY_EXISTS || error == ERROR_FILE_EXISTS;
    return {taken ? RenameFailure::NameTaken : RenameFailure::Other, static_cast<int>(error)};
}

bool NamesAreUnicode()
{
    return true;
}

} // namespace ordavia
