#include "Cell.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string_view>
#include <system_error>

namespace ordavia {

namespace {

constexpr int SignificantDigits = 15;
// Outside 1e-15 <= |x| < 1e15 the plain form would need more than fifteen
// digits or a long run of zeros, so such numbers take the exponent form.
constexpr int LargestPlainExponent = 14;
constexpr int SmallestPlainExponent = -15;

} // namespace

std::string FormatNumber(double number)
{
    if (std::isnan(number))
        return "NaN";
    if (std::isinf(number))
        return number < 0 ? "-∞" : "∞";
    if (number == 0)
        return "0"; // never "-0"

    // to_chars is independent of the locale, unlike printf, which a toolkit
    // may have switched to the user's decimal comma.
    std::array<char, 64> buffer{};
    const auto [end, ec] = std::to_chars(buffer.data(), buffer.data() + buffer.size(), number,
                                         std::chars_format::scientific, SignificantDigits - 1);
    if (ec != std::errc())
        return "?";
    const std::string_view scientific(buffer.data(), static_cast<std::size_t>(end - buffer.data()));

    // "-d.ddddddddddddddde+XX": split into sign, digits and exponent.
    const bool negative = scientific.front() == '-';
    const std::size_t e = scientific.find('e');
    std::string digits;
    for (char c : scientific.substr(negative ? 1 : 0, e - (negative ? 1 : 0)))
        if (c != '.')
            digits.push_back(c);
    const int exponent = std::atoi(std::string(scientific.substr(e + 1)).c_str());
    while (digits.size() > 1 && digits.back() == '0')
        digits.pop_back();

    std::string result = negative ? "-" : "";
    if (exponent > LargestPlainExponent || exponent < SmallestPlainExponent) {
        result += digits.front();
        if (digits.size() > 1) {
            result += '.';
            result.append(digits, 1);
        }
        result += exponent < 0 ? "E-" : "E+";
        const std::string magnitude = std::to_string(std::abs(exponent));
        if (magnitude.size() < 2)
            result += '0';
        result += magnitude;
        return result;
    }

    if (exponent < 0) {
        result += "0.";
        result.append(static_cast<std::size_t>(-exponent - 1), '0');
        result += digits;
        return result;
    }
    const auto integerDigits = static_cast<std::size_t>(exponent) + 1;
    if (digits.size() <= integerDigits) {
        result += digits;
        result.append(integerDigits - digits.size(), '0');
    } else {
        result.append(digits, 0, integerDigits);
        result += '.';
        result.append(digits, integerDigits);
    }
    return result;
}

std::string DisplayText(const Cell& cell)
{
    if (cell.isNumber())
        return FormatNumber(cell.number());
    if (cell.isText())
        return cell.text();
    return {};
}

double RoundHalfEven(double number)
{
    // Done by hand so that the result never depends on the floating-point
    // rounding mode; x - floor(x) is exact for every double.
    if (!std::isfinite(number))
        return number;
    const double below = std::floor(number);
    const double fraction = number - below;
    double rounded = below;
    if (fraction > 0.5 || (fraction == 0.5 && std::fmod(below, 2.0) != 0))
        rounded = below + 1;
    return rounded == 0 ? 0.0 : rounded;
}

} // namespace ordavia
