#include "CodePage932.h"

#include "Utf8.h"

#include <cerrno>
#include <iconv.h>

namespace ordavia::cp932 {

namespace {

constexpr std::string_view Replacement = "\xEF\xBF\xBD"; // U+FFFD

// One conversion descriptor per call: opening one is cheap next to a file
// read, and keeping none around means no shared state.
class Converter {
public:
    Converter(const char* to, const char* from) : cd_(iconv_open(to, from)) {}
    ~Converter()
    {
        if (ok())
            iconv_close(cd_);
    }
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;

    bool ok() const { return cd_ != reinterpret_cast<iconv_t>(-1); }

    // Converts as much of `in` as it can, appending to `out`. Returns 0 when
    // all of it went through, otherwise the errno that stopped it (EILSEQ or
    // EINVAL), with `in` advanced to the offending bytes.
    int Convert(std::string_view& in, std::string& out)
    {
        char chunk[1024];
        while (!in.empty()) {
            char* inPtr = const_cast<char*>(in.data()); // iconv never writes through it
            std::size_t inLeft = in.size();
            char* outPtr = chunk;
            std::size_t outLeft = sizeof chunk;
            const std::size_t result = iconv(cd_, &inPtr, &inLeft, &outPtr, &outLeft);
            const int error = result == static_cast<std::size_t>(-1) ? errno : 0;
            out.append(chunk, static_cast<std::size_t>(outPtr - chunk));
            in.remove_prefix(in.size() - inLeft);
            if (error != 0 && error != E2BIG)
                return error;
        }
        return 0;
    }

private:
    iconv_t cd_;
};

bool IsAscii(std::string_view text)
{
    for (char c : text)
        if (static_cast<unsigned char>(c) >= 0x80)
            return false;
    return true;
}

} // namespace

EncodeResult Encode(std::string_view utf8)
{
    EncodeResult result;
    if (IsAscii(utf8)) {
        result.bytes = std::string(utf8);
        return result;
    }
    if (!utf8::IsValid(utf8)) {
        // There is no character to name; U+FFFD stands for the broken bytes.
        result.badCharacter = std::string(Replacement);
        return result;
    }
    Converter converter("CP932", "UTF-8");
    if (!converter.ok()) {
        result.badCharacter = std::string(utf8::First(utf8));
        return result;
    }
    std::string bytes;
    std::string_view rest = utf8;
    if (converter.Convert(rest, bytes) != 0) {
        result.badCharacter = std::string(utf8::First(rest));
        return result;
    }
    result.bytes = std::move(bytes);
    return result;
}

std::string Decode(std::string_view bytes)
{
    if (IsAscii(bytes))
        return std::string(bytes); // the code page's ASCII half is ASCII
    Converter converter("UTF-8", "CP932");
    std::string text;
    if (!converter.ok()) {
        for (char c : bytes)
            text += static_cast<unsigned char>(c) < 0x80 ? std::string(1, c) : std::string(Replacement);
        return text;
    }
    std::string_view rest = bytes;
    for (int error; (error = converter.Convert(rest, text)) != 0;) {
        text += Replacement;
        // After a bad byte the next one may start a good character (0x81 0x20
        // is a stray byte and a space), so step over one byte only; a
        // sequence cut off at the end goes as a whole.
        rest.remove_prefix(error == EINVAL ? rest.size() : 1);
    }
    return text;
}

} // namespace ordavia::cp932
