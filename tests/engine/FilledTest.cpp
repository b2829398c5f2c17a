#include "Filled.h"

#include <gtest/gtest.h>

namespace ordavia {
namespace {

TEST(Filled, PutsEachPartInItsPlaceholder)
{
    const struct {
        const char* text;
        std::initializer_list<std::string_view> parts;
        std::string filled;
    } cases[] = {
        {"%1を%2として読みました。", {"「a.txt」", "UTF-8"}, "「a.txt」をUTF-8として読みました。"},
        {"%2、%1、%2", {"一", "二"}, "二、一、二"},
        // A part is put in as it stands, its own placeholders too.
        {"%1%2", {"%2", "x"}, "%2x"},
        {"100%%、%1", {"済み"}, "100%、済み"},
        // A placeholder without a part, and a lone percent sign, stay.
        {"%3と%", {"a"}, "%3と%"},
        {"%0%a", {"a"}, "%0%a"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Filled(c.text, c.parts), c.filled) << c.text;
}

} // namespace
} // namespace ordavia
