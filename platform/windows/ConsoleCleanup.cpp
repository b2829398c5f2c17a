#include "ConsoleCleanup.h"

#include "FileStatus.h"
#include "UniqueHandle.h"

namespace ordavia {

namespace {

// The file to remove, for the handler, which runs on a thread of its own;
// its lock is never destroyed, as the handler may hold it while the program
// ends.
struct PendingRemoval {
    PendingRemoval() { ::InitializeCriticalSection(&lock); }

    CRITICAL_SECTION lock;
    bool armed = false;
    HANDLE file = INVALID_HANDLE_VALUE; // while it is open
    std::wstring path;
    FileIdentity identity;
};

PendingRemoval& Pending()
{
    static PendingRemoval* const pending = new PendingRemoval;
    return *pending;
}

BOOL WINAPI RemovePendingAndEnd(DWORD)
{
    PendingRemoval& pending = Pending();
    // Taken for good: the program ends while the handler has it, and the
    // writer puts nothing in place any more.
    ::EnterCriticalSection(&pending.lock);
    if (pending.armed) {
        if (pending.file != INVALID_HANDLE_VALUE)
            MarkToGo(pending.file, true);
        else
            RemoveIfStill(pending.path, pending.identity);
    }
    pending.armed = false;
    return FALSE; // the system's own handler ends the program
}

} // namespace

bool MarkToGo(HANDLE file, bool go)
{
    FILE_DISPOSITION_INFO disposition{};
    disposition.DeleteFile = go ? TRUE : FALSE;
    return ::SetFileInformationByHandle(file, FileDispositionInfo, &disposition, sizeof disposition) != 0;
}

void RemoveIfStill(const std::wstring& path, FileIdentity identity)
{
    const UniqueHandle file(::CreateFileW(
        path.c_str(), DELETE | FILE_READ_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
        OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
    if (!file)
        return;
    const std::optional<FileFacts> facts = FactsOf(file.Get());
    if (facts && facts->identity == identity)
        MarkToGo(file.Get(), true);
}

ConsoleCleanup::ConsoleCleanup()
{
    Pending();
    ::SetConsoleCtrlHandler(RemovePendingAndEnd, TRUE);
}

ConsoleCleanup::~ConsoleCleanup()
{
    Forget();
    ::SetConsoleCtrlHandler(RemovePendingAndEnd, FALSE);
}

void ConsoleCleanup::Remember(HANDLE file, const std::wstring& path, FileIdentity identity)
{
    PendingRemoval& pending = Pending();
    ::EnterCriticalSection(&pending.lock);
    pending.file = file;
    pending.path = path;
    pending.identity = identity;
    pending.armed = true;
    ::LeaveCriticalSection(&pending.lock);
}

void ConsoleCleanup::Closed()
{
    PendingRemoval& pending = Pending();
    ::EnterCriticalSection(&pending.lock);
    pending.file = INVALID_HANDLE_VALUE;
    ::LeaveCriticalSection(&pending.lock);
}

void ConsoleCleanup::Forget()
{
    PendingRemoval& pending = Pending();
    ::EnterCriticalSection(&pending.lock);
    pending.armed = false;
    pending.file = INVALID_HANDLE_VALUE;
    ::LeaveCriticalSection(&pending.lock);
}

ConsoleEventsHeld::ConsoleEventsHeld(bool hold) : hold_(hold)
{
    if (hold_)
        ::EnterCriticalSection(&Pending().lock);
}

ConsoleEventsHeld::~ConsoleEventsHeld()
{
    if (hold_)
        ::LeaveCriticalSection(&Pending().lock);
}

} // namespace ordavia
