#include "ConsoleProgram.h"

#include "Utf16.h"

#include <fcntl.h>
#include <io.h>
#include <iostream>
#include <streambuf>

#include <windows.h>

#include <shellapi.h>

namespace ordavia {

namespace {

std::vector<std::string> CommandLineArguments()
{
    int count = 0;
    LPWSTR* arguments = ::CommandLineToArgvW(::GetCommandLineW(), &count);
    std::vector<std::string> utf8;
    if (arguments == nullptr)
        return utf8;
    for (int i = 1; i < count; ++i)
        utf8.push_back(ToUtf8(arguments[i]));
    ::LocalFree(arguments);
    return utf8;
}

bool IsConsole(HANDLE handle)
{
    DWORD mode = 0;
    return handle != INVALID_HANDLE_VALUE && handle != nullptr && ::GetConsoleMode(handle, &mode);
}

// Whether a standard handle leads anywhere: a program of the windows
// subsystem started from a console without redirection has none.
bool Leads(HANDLE handle)
{
    if (handle == nullptr || handle == INVALID_HANDLE_VALUE)
        return false;
    ::SetLastError(NO_ERROR);
    return ::GetFileType(handle) != FILE_TYPE_UNKNOWN || ::GetLastError() == NO_ERROR;
}

// The console of the program that started this one, reached the first time
// something is written there: a program of the windows subsystem gets no
// console of its own, so what --help says would go nowhere. Null where
// there is none (started from Explorer). Once for the process; the handle
// stays open until the end.
HANDLE StartingConsole()
{
    static const HANDLE console = [] {
        // Attached already where the system gave the program a console.
        if (!::AttachConsole(ATTACH_PARENT_PROCESS) && ::GetLastError() != ERROR_ACCESS_DENIED)
            return HANDLE(nullptr);
        const HANDLE output = ::CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE,
                                            FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr);
        return IsConsole(output) ? output : HANDLE(nullptr);
    }();
    return console;
}

// UTF-8 text written to a console as characters: what the console shows
// then does not depend on its code page. A character split between two
// writes waits for the rest of it. Without a console given, the starting
// program's is reached at the first write.
class ConsoleBuffer : public std::streambuf {
public:
    explicit ConsoleBuffer(HANDLE console) : console_(console) {}
    ~ConsoleBuffer() override { sync(); }

protected:
    int_type overflow(int_type character) override
    {
        if (traits_type::eq_int_type(character, traits_type::eof()))
            return sync() == 0 ? traits_type::not_eof(character) : traits_type::eof();
        pending_ += traits_type::to_char_type(character);
        if (pending_.size() >= 4096 && sync() != 0)
            return traits_type::eof();
        return character;
    }

    std::streamsize xsputn(const char* text, std::streamsize size) override
    {
        pending_.append(text, static_cast<std::size_t>(size));
        if (pending_.size() >= 4096 && sync() != 0)
            return 0;
        return size;
    }

    int sync() override
    {
        if (pending_.empty())
            return 0;
        if (console_ == nullptr)
            console_ = StartingConsole();
        if (console_ == nullptr)
            return -1; // nowhere to write it
        const std::size_t whole = WholeCharacters();
        const std::wstring wide = ToUtf16Shown(std::string_view(pending_).substr(0, whole));
        pending_.erase(0, whole);
        std::size_t done = 0;
        while (done < wide.size()) {
            DWORD written = 0;
            const DWORD size = static_cast<DWORD>(std::min<std::size_t>(wide.size() - done, 8192));
            if (!::WriteConsoleW(console_, wide.data() + done, size, &written, nullptr) || written == 0)
                return -1;
            done += written;
        }
        return 0;
    }

private:
    // How much of what is pending ends on a whole character.
    std::size_t WholeCharacters() const
    {
        std::size_t end = pending_.size();
        for (std::size_t back = 1; back <= 3 && back <= pending_.size(); ++back) {
            const auto byte = static_cast<unsigned char>(pending_[pending_.size() - back]);
            if ((byte & 0xC0) != 0x80) {
                const std::size_t length = byte >= 0xF0 ? 4 : byte >= 0xE0 ? 3 : byte >= 0xC0 ? 2 : 1;
                if (length > back)
                    end = pending_.size() - back;
                break;
            }
        }
        return end;
    }

    HANDLE console_;
    std::string pending_;
};

} // namespace

struct ConsoleProgram::Streams {
    std::unique_ptr<ConsoleBuffer> outBuffer;
    std::unique_ptr<ConsoleBuffer> errBuffer;
    std::unique_ptr<std::ostream> out;
    std::unique_ptr<std::ostream> err;
};

ConsoleProgram::ConsoleProgram(int, char**) : arguments_(CommandLineArguments()), streams_(std::make_unique<Streams>())
{
    std::ios::sync_with_stdio(false);
    // Bytes in and out as they are: no CR added before a line end, none
    // taken away, no end at a Ctrl+Z.
    ::_setmode(::_fileno(stdin), _O_BINARY);
    ::_setmode(::_fileno(stdout), _O_BINARY);
    ::_setmode(::_fileno(stderr), _O_BINARY);
    // A console as characters; a file or a pipe as bytes (the C library's
    // streams); no handle at all, the starting program's console.
    if (const HANDLE output = ::GetStdHandle(STD_OUTPUT_HANDLE); IsConsole(output) || !Leads(output)) {
        streams_->outBuffer = std::make_unique<ConsoleBuffer>(IsConsole(output) ? output : nullptr);
        streams_->out = std::make_unique<std::ostream>(streams_->outBuffer.get());
    }
    if (const HANDLE error = ::GetStdHandle(STD_ERROR_HANDLE); IsConsole(error) || !Leads(error)) {
        streams_->errBuffer = std::make_unique<ConsoleBuffer>(IsConsole(error) ? error : nullptr);
        streams_->err = std::make_unique<std::ostream>(streams_->errBuffer.get());
        streams_->err->setf(std::ios::unitbuf);
    }
}

ConsoleProgram::~ConsoleProgram()
{
    if (streams_->out)
        streams_->out->flush();
    if (streams_->err)
        streams_->err->flush();
}

std::FILE* ConsoleProgram::In() const
{
    return stdin;
}

std::ostream& ConsoleProgram::Out()
{
    return streams_->out ? *streams_->out : std::cout;
}

std::ostream& ConsoleProgram::Err()
{
    return streams_->err ? *streams_->err : std::cerr;
}

} // namespace ordavia
