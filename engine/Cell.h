#pragma once

#include <string>
#include <variant>

namespace ordavia {

// A value that is empty, a number or a text (UTF-8). Question-table cells,
// the score and the data name are cells.
class Cell {
public:
    Cell() = default;
    Cell(double number) : value_(number) {}
    Cell(std::string text) : value_(std::move(text)) {}
    Cell(const char* text) : value_(std::string(text)) {}

    bool isEmpty() const { return std::holds_alternative<std::monostate>(value_); }
    bool isNumber() const { return std::holds_alternative<double>(value_); }
    bool isText() const { return std::holds_alternative<std::string>(value_); }

    // Only valid for the matching kind.
    double number() const { return std::get<double>(value_); }
    const std::string& text() const { return std::get<std::string>(value_); }

    friend bool operator==(const Cell&, const Cell&) = default;

private:
    std::variant<std::monostate, double, std::string> value_;
};

// A number as a person writes it: at most fifteen significant digits, a
// leading "-" when negative, no thousands separators, no trailing zeros and
// a decimal point only when there is a fraction (0.1 + 0.2 gives "0.3").
// Zero is always "0", never "-0". Numbers of 1e15 and above, or nonzero ones
// below 1e-15, in magnitude, take an exponent of at least two digits after
// the same mantissa: "1E+20", "-1.5E+15", "2.5E-16". Infinities give "∞" and
// "-∞", a NaN "NaN"; read question files never produce them.
std::string FormatNumber(double number);

// The number a cell holds; empty and texts count as 0, as when the game adds
// up points.
inline double NumberOrZero(const Cell& cell)
{
    return cell.isNumber() ? cell.number() : 0.0;
}

// Empty gives "", a text gives itself, a number gives FormatNumber.
std::string DisplayText(const Cell& cell);

// Rounds to the nearest integer, ties to the even one (2.5 -> 2, 3.5 -> 4).
double RoundHalfEven(double number);

} // namespace ordavia
