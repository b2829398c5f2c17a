// The engine's table against Windows' own code page 932 where there is no
// Windows: Microsoft's table as Perl's Encode carries it, written out by
// cp932-windows-witness.pl at build time. It may differ from the table only
// as CodePage932Testing.h lists, as Windows itself may.

#include "CodePage932Testing.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>
#include <string>

namespace ordavia {
namespace {

#ifdef ORDAVIA_CP932_WITNESS

class PerlsMicrosoftTable : public testing::SystemCodePage {
public:
    explicit PerlsMicrosoftTable(const std::string& path)
    {
        std::ifstream in(path);
        std::string kind, from, to;
        while (in >> kind >> from >> to) {
            if (kind == "B")
                characters_[Bytes(from)] = static_cast<char32_t>(std::stoul(to, nullptr, 16));
            else if (kind == "C")
                codes_[static_cast<char32_t>(std::stoul(from, nullptr, 16))] = Bytes(to);
        }
    }

    bool empty() const { return characters_.empty() || codes_.empty(); }

    std::optional<char32_t> Character(std::string_view bytes) override
    {
        const auto found = characters_.find(std::string(bytes));
        return found == characters_.end() ? std::nullopt : std::optional(found->second);
    }

    std::optional<std::string> Code(char32_t c) override
    {
        const auto found = codes_.find(c);
        return found == codes_.end() ? std::nullopt : std::optional(found->second);
    }

private:
    static std::string Bytes(const std::string& hex)
    {
        std::string bytes;
        for (std::size_t i = 0; i + 1 < hex.size(); i += 2)
            bytes += static_cast<char>(std::stoul(hex.substr(i, 2), nullptr, 16));
        return bytes;
    }

    std::map<std::string, char32_t> characters_;
    std::map<char32_t, std::string> codes_;
};

TEST(CodePage932AgainstWindows, DiffersFromMicrosoftsTableOnlyAsListed)
{
    PerlsMicrosoftTable windows(ORDAVIA_CP932_WITNESS);
    ASSERT_FALSE(windows.empty()) << "cannot read " << ORDAVIA_CP932_WITNESS;
    testing::ExpectTableDiffersFromWindowsOnlyAsListed(windows);
}

#else

TEST(CodePage932AgainstWindows, DiffersFromMicrosoftsTableOnlyAsListed)
{
    GTEST_SKIP() << "no Perl with Encode::JP, which carries Microsoft's table";
}

#endif

} // namespace
} // namespace ordavia
