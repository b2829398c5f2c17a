#include "LockFile.h"

#include "SystemPaths.h"
#include "UniqueHandle.h"

#include <windows.h>

namespace ordavia {

namespace {

constexpr DWORD MostHolderBytes = 4096;

std::string ReadHolder(const std::wstring& path)
{
    // The holder shares reading, and its mark to go with any other open.
    const UniqueHandle file(::CreateFileW(path.c_str(), GENERIC_READ,
                                          FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                          OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file)
        return {};
    std::string holder(MostHolderBytes, '\0');
    DWORD got = 0;
    if (!::ReadFile(file.Get(), holder.data(), MostHolderBytes, &got, nullptr))
        got = 0;
    holder.resize(got);
    return holder;
}

} // namespace

struct HeldLock::Handle {
    UniqueHandle file;
};

HeldLock::HeldLock(std::unique_ptr<Handle> handle) : handle_(std::move(handle)) {}

// The system removes the file as its handle closes.
HeldLock::~HeldLock() = default;

LockResult TakeLock(const std::string& path, std::string_view holder)
{
    LockResult result;
    const SystemPath system = ToSystemPath(path);
    if (!system || system.device) {
        result.failure = LockFailure::CannotMake;
        result.errorNumber = system ? ERROR_INVALID_NAME : system.errorNumber;
        return result;
    }
    UniqueHandle file(::CreateFileW(system.path.c_str(), GENERIC_READ | GENERIC_WRITE | DELETE, FILE_SHARE_READ,
                                    nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_HIDDEN | FILE_FLAG_DELETE_ON_CLOSE, nullptr));
    if (!file) {
        const DWORD error = ::GetLastError();
        // A file marked to go refuses a new open as denied access.
        const bool there = ::GetFileAttributesW(system.path.c_str()) != INVALID_FILE_ATTRIBUTES;
        if (error == ERROR_SHARING_VIOLATION || (error == ERROR_ACCESS_DENIED && there)) {
            result.failure = LockFailure::HeldElsewhere;
            result.holder = ReadHolder(system.path);
            return result;
        }
        result.failure = LockFailure::CannotMake;
        result.errorNumber = static_cast<int>(error);
        return result;
    }
    const DWORD size = static_cast<DWORD>(std::min<std::size_t>(holder.size(), MostHolderBytes));
    DWORD put = 0;
    if (!::SetEndOfFile(file.Get()) || !::WriteFile(file.Get(), holder.data(), size, &put, nullptr) || put != size) {
        result.failure = LockFailure::CannotMake;
        result.errorNumber = static_cast<int>(::GetLastError());
        return result;
    }
    result.lock = std::make_unique<HeldLock>(std::make_unique<HeldLock::Handle>(HeldLock::Handle{std::move(file)}));
    return result;
}

} // namespace ordavia
