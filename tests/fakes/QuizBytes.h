#pragma once

#include "CodePage932.h"

#include <array>
#include <cmath>
#include <cstddef>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace ordavia::testing {

// One question record as a test writes it: texts in UTF-8, points as they
// stand in the file.
struct QuizQuestion {
    std::string text;
    std::array<std::string, 3> answers;
    std::array<std::string, 3> points;
};

// The code page 932 form of a UTF-8 text.
inline std::string Sjis(std::string_view utf8)
{
    auto encoded = cp932::Encode(utf8);
    if (!encoded.bytes)
        throw std::invalid_argument("no code page 932 form for " + encoded.badCharacter);
    return *encoded.bytes;
}

// Twenty questions "問題1" to "問題20", answers "答えA" to "答えC", every
// question with the same points.
inline std::vector<QuizQuestion> UniformQuiz(std::array<std::string, 3> points = {"0", "3", "5"})
{
    std::vector<QuizQuestion> quiz;
    for (int n = 1; n <= 20; ++n)
        quiz.push_back({"問題" + std::to_string(n), {"答えA", "答えB", "答えC"}, points});
    return quiz;
}

// Records 1-20 as file bytes: texts quoted, points unquoted, CR LF.
inline std::string QuestionRecordsBytes(const std::vector<QuizQuestion>& quiz)
{
    std::string bytes;
    for (const QuizQuestion& q : quiz) {
        bytes += "\"" + Sjis(q.text) + "\"";
        for (const std::string& answer : q.answers)
            bytes += ",\"" + Sjis(answer) + "\"";
        for (const std::string& point : q.points)
            bytes += "," + point;
        bytes += "\r\n";
    }
    return bytes;
}

// The point sum the way the check record states it: each addition rounded,
// ties to even, before the next. Worked out here on its own (nearbyint in
// the default rounding mode), not with the engine's rounding.
inline long long RunningPointSum(const std::vector<QuizQuestion>& quiz)
{
    double sum = 0;
    for (const QuizQuestion& q : quiz)
        for (const std::string& point : q.points)
            sum = std::nearbyint(sum + std::strtod(point.c_str(), nullptr));
    return static_cast<long long>(sum);
}

// The check record line "sum,length,tail" CR LF for a file made of
// `bytesBefore` bytes, this line and `bytesAfter` more bytes: the length
// states the whole file, this line's own digits included.
inline std::string CheckRecordLine(std::size_t bytesBefore, const std::string& sum, std::size_t bytesAfter = 0,
                                   const std::string& tail = "0,0,0,0,0")
{
    std::size_t length = 0;
    for (;;) {
        const std::string line = sum + "," + std::to_string(length) + "," + tail + "\r\n";
        const std::size_t total = bytesBefore + line.size() + bytesAfter;
        if (total == length)
            return line;
        length = total; // settles within a step or two: only the digit count moves it
    }
}

// The 147 fields of the uniform quiz, each as it stands in a valid file, so
// that a test can break one of them.
inline std::vector<std::string> UniformQuizFields()
{
    std::vector<std::string> fields;
    for (const QuizQuestion& q : UniformQuiz()) {
        fields.push_back("\"" + Sjis(q.text) + "\"");
        for (const std::string& answer : q.answers)
            fields.push_back("\"" + Sjis(answer) + "\"");
        for (const std::string& point : q.points)
            fields.push_back(point);
    }
    fields.push_back(std::to_string(RunningPointSum(UniformQuiz())));
    for (const char* check : {"0", "0", "0", "0", "0", "0"})
        fields.push_back(check);
    return fields;
}

// A complete question file that passes both checks.
inline std::string QuizBytes(const std::vector<QuizQuestion>& quiz = UniformQuiz())
{
    const std::string records = QuestionRecordsBytes(quiz);
    return records + CheckRecordLine(records.size(), std::to_string(RunningPointSum(quiz)));
}

} // namespace ordavia::testing
