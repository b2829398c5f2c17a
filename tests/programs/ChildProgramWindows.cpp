/*
 * Runs programs as children through CreateProcessW, handing them their standard streams as
 * inherited handles. RunChild takes one to its end, with its output caught in two files that are
 * read back and removed. SecondGame keeps one alive over two pipes: the constructor blocks until
 * the hold program has answered, and closing the pipe to its input later lets it go. Both build
 * the command line with the same quoting, because Windows passes a single string and the child
 * splits it again.
 */
#include "ChildProgram.h"
#include "SecondGame.h"

#include "TempFolder.h"

#include <fstream>
#include <iterator>

#include <windows.h>

#ifndef ORDAVIA_HOLD_PROGRAM
#error "ORDAVIA_HOLD_PROGRAM must name the program that holds a question file"
#endif

namespace ordavia::testing {

namespace {

std::wstring Wide(const std::string& utf8)
{
    return PathOf(utf8).wstring();
}

// One argument as the C runtime's parser (CommandLineToArgvW's rules)
// reads it back.
std::wstring Quoted(const std::wstring& argument)
{
    // Text without blanks or quotes passes unchanged, backslashes included. An empty argument must
    // become "" or the child would not see it at all.
    if (!argument.empty() && argument.find_first_of(L" \t\"") == std::wstring::npos)
        return argument;
    std::wstring quoted = L"\"";
    // Backslashes are held back until the next character is known, as they are special only in
    // front of a quote.
    std::size_t backslashes = 0;
    for (const wchar_t c : argument) {
        if (c == L'\\') {
            ++backslashes;
            continue;
        }
        // A quote gets its backslashes doubled plus one to escape itself: a\"b goes out as
        // "a\\\"b". Before other characters they stay as they are, so C:\a b becomes "C:\a b".
        quoted.append(c == L'"' ? backslashes * 2 + 1 : backslashes, L'\\');
        backslashes = 0;
        quoted += c;
    }
    quoted.append(backslashes * 2, L'\\');
    return quoted + L"\"";
}

std::wstring CommandLine(const std::string& program, const std::vector<std::string>& arguments)
{
    std::wstring line = Quoted(Wide(program));
    for (const std::string& argument : arguments)
        line += L" " + Quoted(Wide(argument));
    return line;
}

HANDLE Inherited(const std::wstring& path, DWORD access, DWORD disposition)
{
    // TRUE marks the handle inheritable; without it the child could not use the handle values
    // given in its startup data.
    SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
    return ::CreateFileW(path.c_str(), access, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, &inherit,
                         disposition, FILE_ATTRIBUTE_NORMAL, nullptr);
}

std::string ReadAll(const std::string& path)
{
    std::ifstream in(PathOf(path), std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A removed name stays until the last handle to its file closes; wine
// closes an ended child's handles a moment after the child counts as ended,
// so the name is waited for (a bounded while), as the folder must hold no
// file of the run's afterwards.
void RemoveAndWait(const std::string& path)
{
    std::error_code ignored;
    std::filesystem::remove(PathOf(path), ignored);
    // At most 3000 waits of 10 ms, about 30 seconds, after which it gives up silently.
    for (int waited = 0; waited < 3000 && std::filesystem::exists(PathOf(path), ignored); ++waited)
        ::Sleep(10);
}

} // namespace

ProgramRun RunChild(const std::string& program, const std::vector<std::string>& arguments, const std::string& folder,
                    const ChildSetup& setup)
{
    ProgramRun run;
    if (setup.inChild)
        return run; // nothing runs in a child before its program on Windows
    const std::string outPath = folder + "\\.run-out";
    const std::string errPath = folder + "\\.run-err";
    const HANDLE in = Inherited(setup.input.empty() ? L"NUL" : Wide(setup.input), GENERIC_READ, OPEN_EXISTING);
    const HANDLE out = Inherited(Wide(outPath), GENERIC_WRITE, CREATE_ALWAYS);
    const HANDLE err = Inherited(Wide(errPath), GENERIC_WRITE, CREATE_ALWAYS);
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = in;
    startup.hStdOutput = out;
    startup.hStdError = err;
    // A mutable string, because CreateProcessW may write into the buffer it is given.
    std::wstring line = CommandLine(program, arguments);
    PROCESS_INFORMATION process{};
    const bool started =
        in != INVALID_HANDLE_VALUE && out != INVALID_HANDLE_VALUE && err != INVALID_HANDLE_VALUE &&
        ::CreateProcessW(nullptr, line.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup, &process);
    // The child has its own copies by now, so these are closed whether or not it started. A handle
    // that failed to open is skipped, and the run then returns with status -1.
    for (const HANDLE handle : {in, out, err})
        if (handle != INVALID_HANDLE_VALUE)
            ::CloseHandle(handle);
    if (!started)
        return run;
    ::WaitForSingleObject(process.hProcess, INFINITE);
    DWORD status = 0;
    ::GetExitCodeProcess(process.hProcess, &status);
    ::CloseHandle(process.hThread);
    ::CloseHandle(process.hProcess);
    run.status = static_cast<int>(status);
    run.out = ReadAll(outPath);
    run.err = ReadAll(errPath);
    RemoveAndWait(outPath);
    RemoveAndWait(errPath);
    return run;
}

struct SecondGame::Child {
    PROCESS_INFORMATION process{};
    HANDLE toChild = INVALID_HANDLE_VALUE;
};

SecondGame::SecondGame(const std::string& path, Hold hold) : child_(std::make_unique<Child>())
{
    // Both ends of each pipe start out inheritable, and this side's are taken back below. A child
    // that inherited the write end of its own input would keep it open and never see it close.
    SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
    HANDLE childIn = INVALID_HANDLE_VALUE;
    HANDLE childOut = INVALID_HANDLE_VALUE;
    HANDLE fromChild = INVALID_HANDLE_VALUE;
    if (!::CreatePipe(&childIn, &child_->toChild, &inherit, 0))
        return;
    if (!::CreatePipe(&fromChild, &childOut, &inherit, 0)) {
        ::CloseHandle(childIn);
        // The write end already stored in child_ is left for the destructor to close.
        return;
    }
    // This side's ends stay here.
    ::SetHandleInformation(child_->toChild, HANDLE_FLAG_INHERIT, 0);
    ::SetHandleInformation(fromChild, HANDLE_FLAG_INHERIT, 0);
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = childIn;
    startup.hStdOutput = childOut;
    startup.hStdError = ::GetStdHandle(STD_ERROR_HANDLE);
    std::wstring line =
        CommandLine(ORDAVIA_HOLD_PROGRAM,
                    hold == Hold::LockFile ? std::vector<std::string>{"--lock", path} : std::vector<std::string>{path});
    const bool started =
        ::CreateProcessW(nullptr, line.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup, &child_->process);
    ::CloseHandle(childIn);
    ::CloseHandle(childOut);
    // With this side's copy of childOut closed, the child holds the write end, so ReadFile fails
    // once the child exits instead of blocking. If nothing started, the loop is skipped and
    // holding_ comes out false.
    std::string said;
    char byte = 0;
    DWORD got = 0;
    while (started && said.size() < 16 && ::ReadFile(fromChild, &byte, 1, &got, nullptr) && got == 1 && byte != '\n')
        said += byte;
    ::CloseHandle(fromChild);
    holding_ = said == "held";
}

// The order matters: the hold program runs until its input closes, so waiting before closing
// toChild would never return. After Kill the process handle is null and only the pipe is left to
// close.
SecondGame::~SecondGame()
{
    if (child_->toChild != INVALID_HANDLE_VALUE)
        ::CloseHandle(child_->toChild);
    if (child_->process.hProcess != nullptr) {
        ::WaitForSingleObject(child_->process.hProcess, INFINITE);
        ::CloseHandle(child_->process.hThread);
        ::CloseHandle(child_->process.hProcess);
    }
}

void SecondGame::Kill()
{
    if (child_->process.hProcess == nullptr)
        return;
    ::TerminateProcess(child_->process.hProcess, 9);
    ::WaitForSingleObject(child_->process.hProcess, INFINITE);
    ::CloseHandle(child_->process.hThread);
    ::CloseHandle(child_->process.hProcess);
    // Clears the closed handles, so that a second Kill or the destructor does not wait on them or
    // close them again.
    child_->process = {};
    holding_ = false;
}

} // namespace ordavia::testing
