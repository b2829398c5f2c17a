#pragma once

// What the fuzz targets share: a check that stops the run where a promise
// breaks (libFuzzer keeps the input), a file that hands out its bytes a few
// at a time, and the comparison of two quizzes' questions.

#include "InputFilesInterface.h"
#include "QuestionTable.h"

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>

namespace ordavia::fuzz {

[[noreturn]] inline void Broken(const char* promise, const char* file, int line)
{
    std::fprintf(stderr, "%s:%d: broken: %s\n", file, line, promise);
    std::abort();
}

#define ORDAVIA_CHECK(promise) ((promise) ? (void)0 : ::ordavia::fuzz::Broken(#promise, __FILE__, __LINE__))

// Reads of one to seven bytes in an irregular pattern, so that fields,
// quotes and CR LF pairs fall across reads in every way.
class TricklingFile : public InputFile {
public:
    explicit TricklingFile(std::string_view bytes) : bytes_(bytes) {}

    std::ptrdiff_t Read(char* buffer, std::size_t size) override
    {
        const std::size_t step = 1 + (calls_++ * 5) % 7;
        const std::size_t n = std::min({size, step, bytes_.size() - offset_});
        if (n > 0)
            std::memcpy(buffer, bytes_.data() + offset_, n);
        offset_ += n;
        return static_cast<std::ptrdiff_t>(n);
    }

    std::uint64_t Length() const override { return bytes_.size(); }

    // Bytes handed out so far.
    std::size_t Consumed() const { return offset_; }

private:
    std::string_view bytes_;
    std::size_t offset_ = 0;
    std::size_t calls_ = 0;
};

// Records 1-20 alike; the check record is the file's own.
inline bool SameQuestions(const QuestionTable& a, const QuestionTable& b)
{
    for (int row = 1; row <= QuestionRecords; ++row)
        for (int column = 0; column < QuestionTable::Columns; ++column)
            if (!(a(row, column) == b(row, column)))
                return false;
    return true;
}

} // namespace ordavia::fuzz
