// A quiz source whose text is longer than a question file's field is
// refused at that text, with the length counted as the file stores it: every
// source the tool takes makes a file the game accepts, as fuzz_quiz_source
// holds it to.

#include "FieldReader.h"
#include "QuestionFileMaker.h"
#include "QuestionFileTexts.h"
#include "QuizBytes.h"
#include "QuizSource.h"
#include "Utf8.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace ordavia::dat {
namespace {

using testing::QuizQuestion;
using testing::UniformQuiz;

// One line a question, columns separated by tabs.
std::string SourceText(const std::vector<QuizQuestion>& quiz)
{
    std::string text;
    for (const QuizQuestion& q : quiz)
        text += q.text + "\t" + q.answers[0] + "\t" + q.answers[1] + "\t" + q.answers[2] + "\t" + q.points[0] + "\t" +
                q.points[1] + "\t" + q.points[2] + "\n";
    return text;
}

std::string Repeat(const std::string& text, std::size_t times)
{
    std::string repeated;
    for (std::size_t i = 0; i < times; ++i)
        repeated += text;
    return repeated;
}

TEST(SourceFieldLimit, TakesTextsUpToTheLongestFieldAndNoLonger)
{
    constexpr std::size_t Max = FieldReader::MaxFieldBytes;
    const struct {
        const char* name;
        int question; // 1-20, on that line of the source
        int column;   // 0 question, 1-3 answers
        std::string text;
        std::string problem; // empty when the source is taken
    } cases[] = {
        {"a question as long as a field", 1, 0, std::string(Max, 'a'), ""},
        {"a question one byte longer", 1, 0, std::string(Max + 1, 'a'),
         "1問目の問題文が長すぎます（問題ファイルでは65537バイトになります。1つの項目は65536バイトまでです）。"},
        // Two bytes a kanji in the file, three in the source.
        {"an answer of kanji as long as a field", 7, 2, Repeat("問", Max / 2), ""},
        {"an answer of kanji and one letter more", 7, 2, Repeat("問", Max / 2) + "a",
         "7問目の答え2が長すぎます（問題ファイルでは65537バイトになります。1つの項目は65536バイトまでです）。"},
        // One byte a half-width kana in the file, three in the source.
        {"half-width kana count one byte each", 20, 3, Repeat("ｱ", Max), ""},
        // Quotes around it cost nothing: the limit is on what they hold.
        {"a text that needs quotes", 3, 1, "," + std::string(Max - 1, 'a'), ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto quiz = UniformQuiz();
        auto& question = quiz[static_cast<std::size_t>(c.question - 1)];
        (c.column == 0 ? question.text : question.answers[static_cast<std::size_t>(c.column - 1)]) = c.text;
        const ParsedSource parsed = ParseSource(SourceText(quiz));

        if (!c.problem.empty()) {
            ASSERT_EQ(parsed.problems.size(), 1u);
            EXPECT_EQ(parsed.problems[0].line, c.question);
            // The column where the text starts, counted in characters.
            std::size_t start = 1;
            for (int before = 0; before < c.column; ++before)
                start +=
                    utf8::Length(before == 0 ? question.text : question.answers[static_cast<std::size_t>(before - 1)]) +
                    1;
            EXPECT_EQ(parsed.problems[0].column, static_cast<int>(start));
            EXPECT_EQ(parsed.problems[0].message, c.problem);
            continue;
        }
        ASSERT_TRUE(parsed.Ok()) << parsed.problems.front().message;
        const auto made = QuestionFileBytes(parsed.table);
        ASSERT_TRUE(made.has_value());
        const QuestionFileReport read = ReadQuestionBytes(*made);
        EXPECT_TRUE(read.Accepted()) << ProblemMessage(read, "made.dat");
        EXPECT_EQ(read.table(c.question, c.column), Cell(c.text));
    }
}

} // namespace
} // namespace ordavia::dat
