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

// Reads the system's UTF-16 command line, as main's narrow arguments depend on the code page and
// may have lost characters. The program's own name, at index 0, is left out; a command line that
// cannot be split gives an empty list.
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
    // GetConsoleMode fails for a file or a pipe, which is how redirected output is told from a
    // console.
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

// UTF-8 text handed on in whole characters: a character split between two
// writes waits for the rest of it.
class TextBuffer : public std::streambuf {
public:
    ~TextBuffer() override = default;

protected:
    // Whole characters of UTF-8 text; false when they could not go.
    virtual bool Write(std::string_view text) = 0;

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
        const std::size_t whole = WholeCharacters();
        const bool written = Write(std::string_view(pending_).substr(0, whole));
        pending_.erase(0, whole);
        return written ? 0 : -1;
    }

    // What is still pending goes as it is, a character cut short too.
    void Finish()
    {
        sync();
        if (!pending_.empty())
            Write(pending_);
        pending_.clear();
    }

private:
    // How much of what is pending ends on a whole character.
    std::size_t WholeCharacters() const
    {
        std::size_t end = pending_.size();
        // The longest UTF-8 character has four bytes, so an unfinished one shows at most three.
        // With E3 81 at the end, 81 is a continuation byte and E3, two back, announces three
        // bytes: 3 > 2, so the end moves back by two.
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

    std::string pending_;
};

// Text written to a console as characters: what the console shows then does
// not depend on its code page. Without a console given, the starting
// program's is reached at the first write.
class ConsoleBuffer : public TextBuffer {
public:
    explicit ConsoleBuffer(HANDLE console) : console_(console) {}
    ~ConsoleBuffer() override { Finish(); }

protected:
    bool Write(std::string_view text) override
    {
        if (console_ == nullptr)
            console_ = StartingConsole();
        if (console_ == nullptr)
            return false; // nowhere to write it
        const std::wstring wide = ToUtf16Shown(text);
        std::size_t done = 0;
        while (done < wide.size()) {
            DWORD written = 0;
            const DWORD size = static_cast<DWORD>(std::min<std::size_t>(wide.size() - done, 8192));
            if (!::WriteConsoleW(console_, wide.data() + done, size, &written, nullptr) || written == 0)
                return false;
            done += written;
        }
        return true;
    }

private:
    HANDLE console_;
};

// Text written to a file or a pipe as the system's console programs write
// it there: in the console's output code page (932 on a Japanese Windows),
// each character that the code page lacks as "?".
class CodePageBuffer : public TextBuffer {
public:
    CodePageBuffer(std::streambuf& bytes, UINT codePage) : bytes_(bytes), codePage_(codePage) {}
    ~CodePageBuffer() override
    {
        Finish();
        bytes_.pubsync();
    }

protected:
    bool Write(std::string_view text) override
    {
        const std::wstring wide = ToUtf16Shown(text);
        std::string encoded;
        for (std::size_t at = 0; at < wide.size();) {
            const bool pair = IS_HIGH_SURROGATE(wide[at]) && at + 1 < wide.size() && IS_LOW_SURROGATE(wide[at + 1]);
            const int units = pair ? 2 : 1;
            char bytes[16];
            BOOL lacked = FALSE;
            const int length = ::WideCharToMultiByte(codePage_, WC_NO_BEST_FIT_CHARS, wide.data() + at, units, bytes,
                                                     sizeof bytes, "?", &lacked);
            if (length <= 0 || lacked)
                encoded += '?';
            else
                encoded.append(bytes, static_cast<std::size_t>(length));
            at += static_cast<std::size_t>(units);
        }
        const auto size = static_cast<std::streamsize>(encoded.size());
        return bytes_.sputn(encoded.data(), size) == size && bytes_.pubsync() == 0;
    }

private:
    std::streambuf& bytes_;
    UINT codePage_;
};

// The code page of the process's console, or of the console it would have:
// a console opens with the OEM code page.
UINT ConsoleOutputCodePage()
{
    const UINT codePage = ::GetConsoleOutputCP();
    return codePage != 0 ? codePage : ::GetOEMCP();
}

} // namespace

struct ConsoleProgram::Streams {
    std::unique_ptr<TextBuffer> outBuffer;
    std::unique_ptr<TextBuffer> errBuffer;
    std::unique_ptr<std::ostream> out;
    std::unique_ptr<std::ostream> err;
};

namespace {

// A stream of UTF-8 text over a standard handle: characters on a console,
// or on the starting program's console where the handle leads nowhere;
// else, as asked, bytes in the console's code page, left as they are where
// that is UTF-8; nothing where the bytes go as they are.
std::unique_ptr<TextBuffer> TextBufferFor(DWORD standard, std::ostream& bytes, ConsoleProgram::Redirected redirected)
{
    const HANDLE handle = ::GetStdHandle(standard);
    if (IsConsole(handle))
        return std::make_unique<ConsoleBuffer>(handle);
    if (!Leads(handle))
        return std::make_unique<ConsoleBuffer>(nullptr);
    if (redirected == ConsoleProgram::Redirected::Utf8)
        return nullptr;
    if (const UINT codePage = ConsoleOutputCodePage(); codePage != CP_UTF8)
        return std::make_unique<CodePageBuffer>(*bytes.rdbuf(), codePage);
    return nullptr;
}

} // namespace

ConsoleProgram::ConsoleProgram(int, char**, Redirected redirected)
    : arguments_(CommandLineArguments()), streams_(std::make_unique<Streams>())
{
    std::ios::sync_with_stdio(false);
    // Bytes in and out as they are: no CR added before a line end, none
    // taken away, no end at a Ctrl+Z.
    ::_setmode(::_fileno(stdin), _O_BINARY);
    ::_setmode(::_fileno(stdout), _O_BINARY);
    ::_setmode(::_fileno(stderr), _O_BINARY);
    if ((streams_->outBuffer = TextBufferFor(STD_OUTPUT_HANDLE, std::cout, redirected)))
        streams_->out = std::make_unique<std::ostream>(streams_->outBuffer.get());
    if ((streams_->errBuffer = TextBufferFor(STD_ERROR_HANDLE, std::cerr, redirected))) {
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
