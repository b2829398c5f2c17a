// The engine's table against the system's own code page 932 on Windows:
// every byte, every pair of bytes and every character, with the differences
// listed in CodePage932Testing.h and no others.

#ifdef _WIN32

#include "CodePage932Testing.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <string>

namespace ordavia {
namespace {

constexpr UINT CodePage = 932;

// A file's bytes read as Windows programs read them, without flags: a byte
// or a pair without a character comes out as the code page's default
// character (U+30FB for 932), which the bytes of that character itself
// also give. Wine refuses 0xA0 and 0xFD to 0xFF when asked to report
// invalid bytes (MB_ERR_INVALID_CHARS), though it reads them without.
class WindowsCodePage final : public testing::SystemCodePage {
public:
    WindowsCodePage()
    {
        CPINFOEXW info{};
        if (GetCPInfoExW(CodePage, 0, &info))
            defaultCharacter_ = info.UnicodeDefaultChar;
        if (defaultCharacter_ != 0)
            defaultBytes_ = Code(defaultCharacter_).value_or("");
    }

    bool ok() const { return defaultCharacter_ != 0 && !defaultBytes_.empty(); }

    std::optional<char32_t> Character(std::string_view bytes) override
    {
        wchar_t wide[4];
        const int length = MultiByteToWideChar(CodePage, 0, bytes.data(), static_cast<int>(bytes.size()), wide, 4);
        if (length != 1 || (wide[0] == defaultCharacter_ && bytes != defaultBytes_))
            return std::nullopt;
        return static_cast<char32_t>(wide[0]);
    }

    std::optional<std::string> Code(char32_t c) override
    {
        wchar_t wide[2];
        int wideLength = 1;
        if (c < 0x10000) {
            wide[0] = static_cast<wchar_t>(c);
        } else {
            wide[0] = static_cast<wchar_t>(0xD800 + ((c - 0x10000) >> 10));
            wide[1] = static_cast<wchar_t>(0xDC00 + ((c - 0x10000) & 0x3FF));
            wideLength = 2;
        }
        char bytes[8];
        BOOL usedDefault = FALSE;
        const int length = WideCharToMultiByte(CodePage, WC_NO_BEST_FIT_CHARS, wide, wideLength, bytes, sizeof bytes,
                                               nullptr, &usedDefault);
        if (length <= 0 || usedDefault)
            return std::nullopt;
        return std::string(bytes, static_cast<std::size_t>(length));
    }

private:
    wchar_t defaultCharacter_ = 0;
    std::string defaultBytes_;
};

TEST(CodePage932AgainstWindows, DiffersFromTheSystemOnlyAsListed)
{
    WindowsCodePage windows;
    ASSERT_TRUE(windows.ok()) << "no default character for code page 932";
    testing::ExpectTableDiffersFromWindowsOnlyAsListed(windows);
}

} // namespace
} // namespace ordavia

#endif
