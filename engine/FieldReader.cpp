#include "FieldReader.h"

#include "CodePage932.h"

#include <algorithm>
#include <charconv>
#include <system_error>

namespace ordavia {

namespace {

constexpr int End = -1;
constexpr int Failed = -2;
constexpr int AtLimit = -3;

bool IsSeparator(int c)
{
    return c == ',' || c == '\r' || c == '\n';
}

bool IsBlank(int c)
{
    return c == ' ' || c == '\t';
}

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

// Why a field stops short: a failed read, or the limit.
FieldReader::Status Stopped(int c)
{
    return c == AtLimit ? FieldReader::Status::LimitReached : FieldReader::Status::ReadError;
}

} // namespace

FieldReader::FieldReader(InputFile& file, std::uint64_t limit) : file_(file), limit_(limit), buffer_(BlockBytes) {}

int FieldReader::Peek()
{
    if (position_ == filled_) {
        if (failed_)
            return Failed;
        if (atEnd_)
            return End;
        if (overLimit_)
            return AtLimit;
        if (read_ == limit_) {
            // One byte more tells a file that ends at the limit from one
            // that goes on past it.
            char probe = 0;
            const std::ptrdiff_t more = file_.Read(&probe, 1);
            if (more < 0) {
                failed_ = true;
                return Failed;
            }
            if (more == 0) {
                atEnd_ = true;
                return End;
            }
            Keep(&probe, 1);
            overLimit_ = true;
            return AtLimit;
        }
        // Never asked for more than the limit leaves, so that the bytes read
        // stay within it too.
        const auto want = static_cast<std::size_t>(std::min<std::uint64_t>(buffer_.size(), limit_ - read_));
        const std::ptrdiff_t got = file_.Read(buffer_.data(), want);
        if (got < 0) {
            failed_ = true; // stays failed: the stream cannot be trusted past this
            return Failed;
        }
        if (got == 0) {
            atEnd_ = true;
            return End;
        }
        position_ = 0;
        filled_ = static_cast<std::size_t>(got);
        read_ += filled_;
        Keep(buffer_.data(), filled_);
    }
    return static_cast<unsigned char>(buffer_[position_]);
}

void FieldReader::Skip()
{
    ++position_;
}

void FieldReader::Keep(const char* bytes, std::size_t size)
{
    opening_.append(bytes, std::min(size, BlockBytes - std::min(BlockBytes, opening_.size())));
}

std::string_view FieldReader::Opening()
{
    std::vector<char> more(BlockBytes);
    while (opening_.size() < BlockBytes && !failed_ && !atEnd_ && !overLimit_ && read_ < limit_) {
        const auto want =
            static_cast<std::size_t>(std::min<std::uint64_t>(BlockBytes - opening_.size(), limit_ - read_));
        const std::ptrdiff_t got = file_.Read(more.data(), want);
        if (got <= 0)
            break;
        read_ += static_cast<std::size_t>(got);
        Keep(more.data(), static_cast<std::size_t>(got));
    }
    return opening_;
}

FieldReader::Status FieldReader::Next(Field& field)
{
    field.bytes.clear();
    field.quoted = false;

    int c = Peek();
    while (IsBlank(c)) {
        Skip();
        c = Peek();
    }
    if (c < End)
        return Stopped(c);
    if (c == End)
        return Status::EndOfFile;

    if (c == '"') {
        Skip();
        field.quoted = true;
        for (c = Peek(); c != '"'; c = Peek()) {
            if (c < End)
                return Stopped(c);
            if (c == End)
                return Status::Ok; // an unclosed quote runs to the end
            if (field.bytes.size() == MaxFieldBytes)
                return Status::TooLong;
            field.bytes.push_back(static_cast<char>(c));
            Skip();
        }
        Skip();
        // Whatever follows the closing quote up to the separator is dropped.
        for (c = Peek(); !IsSeparator(c); c = Peek()) {
            if (c < End)
                return Stopped(c);
            if (c == End)
                return Status::Ok;
            Skip();
        }
    } else {
        // Trailing blanks are held back until something else follows, so
        // that they neither count toward the limit nor end up in the field.
        std::string blanks;
        bool tooManyBlanks = false;
        for (; !IsSeparator(c); c = Peek()) {
            if (c < End)
                return Stopped(c);
            if (c == End)
                return Status::Ok;
            if (IsBlank(c)) {
                if (field.bytes.size() + blanks.size() < MaxFieldBytes)
                    blanks.push_back(static_cast<char>(c));
                else
                    tooManyBlanks = true;
            } else {
                if (tooManyBlanks || field.bytes.size() + blanks.size() == MaxFieldBytes)
                    return Status::TooLong;
                field.bytes += blanks;
                blanks.clear();
                field.bytes.push_back(static_cast<char>(c));
            }
            Skip();
        }
    }

    // c is the separator; CR LF counts as one. A failure while looking past
    // a CR surfaces at the next field, this one being complete.
    Skip();
    if (c == '\r' && Peek() == '\n')
        Skip();
    return Status::Ok;
}

Cell FieldToCell(const Field& field)
{
    if (!field.quoted) {
        if (field.bytes.empty())
            return Cell();
        if (const std::optional<double> number = ParseNumber(field.bytes))
            return Cell(*number);
    }
    return Cell(cp932::Decode(field.bytes));
}

std::optional<double> ParseNumber(const std::string& text)
{
    // The grammar is checked here; from_chars alone would also take "inf",
    // "nan" and forms without digits before an exponent.
    std::size_t at = 0;
    const auto more = [&] { return at < text.size(); };
    const bool plus = more() && text[at] == '+';
    if (more() && (text[at] == '+' || text[at] == '-'))
        ++at;

    // order: the power of ten of the first nonzero digit, for telling an
    // overflow from an underflow below.
    long order = 0;
    bool nonzero = false;
    std::size_t mantissaDigits = 0;
    for (; more() && IsDigit(text[at]); ++at, ++mantissaDigits) {
        if (nonzero)
            ++order;
        else if (text[at] != '0')
            nonzero = true;
    }
    if (more() && text[at] == '.') {
        ++at;
        for (; more() && IsDigit(text[at]); ++at, ++mantissaDigits) {
            if (!nonzero) {
                --order;
                nonzero = text[at] != '0';
            }
        }
    }
    if (mantissaDigits == 0)
        return std::nullopt;

    long exponent = 0;
    if (more() && (text[at] == 'e' || text[at] == 'E')) {
        ++at;
        bool negative = false;
        if (more() && (text[at] == '+' || text[at] == '-'))
            negative = text[at++] == '-';
        std::size_t exponentDigits = 0;
        for (; more() && IsDigit(text[at]); ++at, ++exponentDigits)
            if (exponent < 100000) // far beyond any double; stop growing
                exponent = exponent * 10 + (text[at] - '0');
        if (exponentDigits == 0)
            return std::nullopt;
        if (negative)
            exponent = -exponent;
    }
    if (more())
        return std::nullopt;

    // from_chars takes no leading "+"; it ignores the locale.
    const char* first = text.data() + (plus ? 1 : 0);
    const char* last = text.data() + text.size();
    double value = 0;
    const auto [end, ec] = std::from_chars(first, last, value, std::chars_format::general);
    if (ec == std::errc::result_out_of_range) {
        if (order + exponent > 0)
            return std::nullopt; // too large
        value = 0;               // too small
    } else if (ec != std::errc() || end != last) {
        return std::nullopt;
    }
    return value == 0 ? 0.0 : value;
}

} // namespace ordavia
