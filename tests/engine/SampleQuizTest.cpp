/*
 * Checks the sample question file on disk: that the reader accepts it, that it matches its
 * readable source, and that its points allow each level to be reached. SetUp copies the file into
 * a MemoryFiles store and reads it into report, which the tests then examine.
 */
#include "MemoryFiles.h"
#include "QuestionFile.h"
#include "QuestionFileTexts.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bitset>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

namespace ordavia {
namespace {

const std::string DataDir = ORDAVIA_DATA_DIR;
const std::string SamplePath = DataDir + "/公平な判断.dat";
const std::string SourcePath = DataDir + "/公平な判断.txt";

// The path is UTF-8 text, as std::filesystem takes a char8_t string on every
// system: Windows would read a char string in its own code page.
std::string Slurp(const std::string& path)
{
    // Binary mode keeps CR LF pairs as they are on Windows, where text mode would shorten them and
    // upset the length check. A file that cannot be opened gives an empty string.
    std::ifstream in(std::filesystem::path(std::u8string(path.begin(), path.end())), std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The questions of the readable source: one tab-separated line each.
std::vector<std::vector<std::string>> SourceQuestions()
{
    std::vector<std::vector<std::string>> questions;
    std::istringstream source(Slurp(SourcePath));
    for (std::string line; std::getline(source, line);) {
        if (line.empty() || line[0] == '#')
            continue;
        std::vector<std::string> fields;
        std::istringstream split(line);
        // std::getline yields no field after a final tab, so a missing last value shows up as
        // fewer than seven fields.
        for (std::string field; std::getline(split, field, '\t');)
            fields.push_back(field);
        questions.push_back(fields);
    }
    return questions;
}

class SampleQuiz : public ::testing::Test {
protected:
    void SetUp() override
    {
        const std::string bytes = Slurp(SamplePath);
        ASSERT_FALSE(bytes.empty()) << "cannot read " << SamplePath;
        files.Add(SamplePath, bytes);
        auto file = files.Open(SamplePath).file;
        report = ReadQuestionFile(*file);
    }

    testing::MemoryFiles files;
    QuestionFileReport report;
};

TEST_F(SampleQuiz, IsAccepted)
{
    EXPECT_EQ(report.problem, ReadProblem::None) << ProblemMessage(report, SamplePath);
    EXPECT_TRUE(report.sumMatches);
    EXPECT_TRUE(report.lengthMatches);
}

TEST_F(SampleQuiz, HoldsTheQuestionsOfItsSource)
{
    const auto questions = SourceQuestions();
    ASSERT_EQ(questions.size(), 20u);
    for (int r = 1; r <= 20; ++r) {
        SCOPED_TRACE("question " + std::to_string(r));
        // Table rows count from 1, the source questions from 0.
        const auto& fields = questions[static_cast<std::size_t>(r - 1)];
        ASSERT_EQ(fields.size(), 7u);
        for (int c = 0; c < 4; ++c)
            EXPECT_EQ(report.table(r, c), Cell(fields[static_cast<std::size_t>(c)]));
        for (int c = 4; c < 7; ++c)
            EXPECT_EQ(report.table(r, c), Cell(std::stod(fields[static_cast<std::size_t>(c)])));
    }
}

TEST_F(SampleQuiz, LetsEveryLevelBeReached)
{
    // Every question has an answer worth nothing and one worth the most.
    std::bitset<101> reachable;
    // Bit n says whether a total of n can be reached; before the first question that is 0 alone.
    // 20 questions of at most 5 points give up to 100, hence 101 bits.
    reachable[0] = true;
    for (int r = 1; r <= 20; ++r) {
        SCOPED_TRACE("question " + std::to_string(r));
        std::vector<int> points;
        for (int c = 4; c < 7; ++c) {
            ASSERT_TRUE(report.table(r, c).isNumber());
            const double p = report.table(r, c).number();
            // The range is tested before the cast, and has to hold before a point is used as a
            // shift width below.
            ASSERT_TRUE(p >= 0 && p <= 5 && p == static_cast<int>(p)) << p;
            points.push_back(static_cast<int>(p));
        }
        EXPECT_EQ(*std::min_element(points.begin(), points.end()), 0);
        EXPECT_EQ(*std::max_element(points.begin(), points.end()), 5);
        // A question is answered exactly once, so the new set is built from shifted copies of the
        // old one: with points 0, 2 and 5, the totals 0 and 5 become 0, 2, 5, 7 and 10.
        std::bitset<101> next;
        for (int p : points)
            next |= reachable << static_cast<std::size_t>(p);
        reachable = next;
    }
    // Levels are the tens 0-9 and exactly 100.
    for (int level = 0; level < 10; ++level) {
        bool any = false;
        for (int score = level * 10; score < level * 10 + 10; ++score)
            any = any || reachable[static_cast<std::size_t>(score)];
        EXPECT_TRUE(any) << "no total from " << level * 10;
    }
    EXPECT_TRUE(reachable[100]);
}

} // namespace
} // namespace ordavia
