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

class WindowsCodePage : public testing::SystemCodePage {
public:
    std::optional<char32_t> Character(std::string_view bytes) override
    {
        wchar_t wide[4];
        const int length =
            MultiByteToWideChar(CodePage, MB_ERR_INVALID_CHARS, bytes.data(), static_cast<int>(bytes.size()), wide, 4);
        if (length != 1)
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
};

TEST(CodePage932AgainstWindows, DiffersFromTheSystemOnlyAsListed)
{
    WindowsCodePage windows;
    testing::ExpectTableDiffersFromWindowsOnlyAsListed(windows);
}

} // namespace
} // namespace ordavia

#endif
