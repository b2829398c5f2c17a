/*
 * Checks how numbers and cells become text and how halves are rounded. The FormatNumber tests fix
 * its fifteen significant digits, the range written without an exponent, and the words for values
 * that are not finite. DisplayText is checked to keep texts as they are and to write numbers in
 * that same form. Minus zero is tested in both formatting and rounding, since it compares equal to
 * zero and slips through easily.
 */
#include "Cell.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace ordavia {
namespace {

struct FormatCase {
    double number;
    const char* text;
};

TEST(FormatNumber, WritesNumbersAsAPersonWould)
{
    // 0.1 + 0.2 is really 0.30000000000000004; at fifteen digits the stray tail goes, and so do
    // the trailing zeros.
    const FormatCase cases[] = {
        {0.1 + 0.2, "0.3"},
        {2.5, "2.5"},
        {-3, "-3"},
        {100, "100"},
        {-0.5, "-0.5"},
        {123.456, "123.456"},
        {1.0 / 3, "0.333333333333333"},
        {2.0 / 3, "0.666666666666667"},
        {0.000001, "0.000001"},
        {2147483647, "2147483647"},
        {-2147483648.0, "-2147483648"},
    };
    for (const FormatCase& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(FormatNumber(c.number), c.text);
    }
}

TEST(FormatNumber, NeverWritesMinusZero)
{
    EXPECT_EQ(FormatNumber(-0.0), "0");
    EXPECT_EQ(FormatNumber(0.0), "0");
    EXPECT_EQ(FormatNumber(-1e-300 * 1e-300), "0"); // underflows to minus zero
}

TEST(FormatNumber, SwitchesToAnExponentOnlyOutsideFifteenDigits)
{
    // The form is chosen after rounding: 999999999999999.9 lies below 1e15 but rounds up to it, so
    // it takes the exponent. At the small end 1e-15 is still written out, while 9.5e-16 is not.
    const FormatCase cases[] = {
        {1e14, "100000000000000"},
        {999999999999999.0, "999999999999999"},
        {1e-15, "0.000000000000001"},
        {-1.25e-15, "-0.00000000000000125"},
        // Fifteen nines and a fraction round up into the next decade.
        {999999999999999.9, "1E+15"},
        {1e15, "1E+15"},
        {-1.5e15, "-1.5E+15"},
        {1e20, "1E+20"},
        {123456789012345678.0, "1.23456789012346E+17"},
        {1e300, "1E+300"},
        {9.5e-16, "9.5E-16"},
        {2.5e-100, "2.5E-100"},
    };
    for (const FormatCase& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(FormatNumber(c.number), c.text);
    }
}

TEST(FormatNumber, NamesValuesThatAreNotFinite)
{
    EXPECT_EQ(FormatNumber(std::numeric_limits<double>::infinity()), "∞");
    EXPECT_EQ(FormatNumber(-std::numeric_limits<double>::infinity()), "-∞");
    EXPECT_EQ(FormatNumber(std::numeric_limits<double>::quiet_NaN()), "NaN");
}

TEST(DisplayText, ShowsEachKindOfCell)
{
    EXPECT_EQ(DisplayText(Cell()), "");
    EXPECT_EQ(DisplayText(Cell("公平")), "公平");
    EXPECT_EQ(DisplayText(Cell("")), "");
    EXPECT_EQ(DisplayText(Cell("12.50")), "12.50"); // a text stays as written
    EXPECT_EQ(DisplayText(Cell(12.5)), "12.5");
    EXPECT_EQ(DisplayText(Cell(-0.0)), "0");
}

TEST(RoundHalfEven, BreaksTiesTowardTheEvenNeighbour)
{
    // Adding a half and cutting off would fail here: 2.5 would give 3, and 0.49999999999999994 +
    // 0.5 is already 1 in a double. The cases around 2147483647 would show a detour through a
    // 32-bit integer, and 1e300 one through a 64-bit integer.
    const struct {
        double number;
        double rounded;
    } cases[] = {
        {2.5, 2},
        {3.5, 4},
        {-2.5, -2},
        {-3.5, -4},
        {0.5, 0},
        {1.5, 2},
        {2.4, 2},
        {2.6, 3},
        {-2.6, -3},
        {0.49999999999999994, 0}, // just below a half: must not round up
        {2147483646.5, 2147483646},
        {2147483647.5, 2147483648},
        {4503599627370495.5, 4503599627370496}, // the last doubles with a half
        {1e300, 1e300},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.number);
        EXPECT_EQ(RoundHalfEven(c.number), c.rounded);
    }
}

TEST(RoundHalfEven, GivesPlainZeroForSmallNegatives)
{
    for (double number : {-0.5, -0.4, -0.0}) {
        SCOPED_TRACE(number);
        const double rounded = RoundHalfEven(number);
        EXPECT_EQ(rounded, 0);
        // The comparison above passes for -0.0 as well; only the sign bit tells the two zeros
        // apart.
        EXPECT_FALSE(std::signbit(rounded));
    }
}

} // namespace
} // namespace ordavia
