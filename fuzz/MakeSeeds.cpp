// Writes the fuzzers' first inputs, made the way the tests make their
// files: question files that pass, that fail each check, and that the
// reader refuses, in several layouts; and the source of each quiz as
// `ordavia-dat dump` writes it.
//
//   ordavia_fuzz_seeds <question-file folder> <source folder>

#include "QuestionFile.h"
#include "QuestionFileMaker.h"
#include "QuizBytes.h"
#include "QuizSource.h"

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

namespace {

using namespace ordavia;
using namespace ordavia::testing;

bool Write(const std::string& folder, const std::string& name, const std::string& bytes)
{
    std::ofstream out(folder + "/" + name, std::ios::binary | std::ios::trunc);
    out << bytes;
    out.close();
    if (!out) {
        std::fprintf(stderr, "cannot write %s/%s\n", folder.c_str(), name.c_str());
        return false;
    }
    return true;
}

std::vector<QuizQuestion> VariedQuiz()
{
    auto quiz = UniformQuiz({"0", "2.5", "5"});
    quiz[0] = {"兄弟でケーキを分けるには？",
               {"一人が切り、もう一人が選ぶ", "年上が多めに, 取る", " 親が決める "},
               {"5", "0", "2"}};
    quiz[1] = {"2000", {"-1.5", "1e3", ".5"}, {"-3", "0.25", "1e1"}};
    quiz[2] = {"ｱｲｳ（半角カナ）", {"〜波ダッシュ", "#で始まる答え", "a\\b"}, {"0", "+4", "5."}};
    return quiz;
}

std::string Records(const std::vector<QuizQuestion>& quiz, const std::string& betweenFields,
                    const std::string& betweenRecords, bool quoteTexts)
{
    std::string bytes;
    for (const QuizQuestion& q : quiz) {
        const auto text = [&](const std::string& t) { return quoteTexts ? "\"" + Sjis(t) + "\"" : Sjis(t); };
        bytes += text(q.text);
        for (const std::string& answer : q.answers)
            bytes += betweenFields + text(answer);
        for (const std::string& point : q.points)
            bytes += betweenFields + point;
        bytes += betweenRecords;
    }
    return bytes;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s <question-file folder> <source folder>\n", argv[0]);
        return 2;
    }
    const std::string files = argv[1];
    const std::string sources = argv[2];

    const auto uniform = UniformQuiz();
    const auto varied = VariedQuiz();
    const std::string records = QuestionRecordsBytes(uniform);
    const std::string sum = std::to_string(RunningPointSum(uniform));
    const std::string lf = Records(varied, "\n", "\n", true);
    const std::string oneLine = Records(uniform, ",", ",", false);
    auto large = uniform;
    large[2].points[1] = "3e9";

    const struct {
        const char* name;
        std::string bytes;
    } seeds[] = {
        {"uniform.dat", QuizBytes(uniform)},
        {"varied.dat", QuizBytes(varied)},
        {"one-field-a-line-lf.dat", lf + CheckRecordLine(lf.size(), std::to_string(RunningPointSum(varied)))},
        {"all-on-one-line-unquoted.dat", oneLine + CheckRecordLine(oneLine.size(), sum)},
        {"reserved-fields-hold-anything.dat",
         records + CheckRecordLine(records.size(), "1.6e2", 0, "\"" + Sjis("予備、何でも") + "\",abc,,1e999,\"x,y\"")},
        {"wrong-sum.dat", records + CheckRecordLine(records.size(), "161")},
        {"added-line-break.dat", QuizBytes(uniform) + "\r\n"},
        {"ends-early.dat", records},
        {"sum-too-large.dat", QuestionRecordsBytes(large) + CheckRecordLine(0, sum)},
        {"quoted-point.dat", records + "\"160\"," + std::to_string(records.size() + 20) + ",0,0,0,0,0\r\n"},
        {"unclosed-quote.dat", "\"" + Sjis("閉じない引用符") + ",1,2\r\n"},
    };
    for (const auto& seed : seeds) {
        if (!Write(files, seed.name, seed.bytes))
            return 1;
        // The source of every quiz that reads, as the dump writes it.
        const QuestionFileReport report = dat::ReadQuestionBytes(seed.bytes);
        if (report.problem != ReadProblem::None)
            continue;
        const dat::DumpedSource dumped = dat::DumpSource(report.table);
        if (!dumped.problems.empty())
            continue;
        std::string name = seed.name;
        name.replace(name.size() - 4, 4, ".txt");
        if (!Write(sources, name, dumped.text))
            return 1;
    }

    // What an author's editor may add: a byte order mark, CR LF, comments
    // and empty lines between the questions.
    std::string edited = "\xEF\xBB\xBF# 作者のメモ\r\n\r\n";
    const dat::DumpedSource dumped = dat::DumpSource(dat::ReadQuestionBytes(QuizBytes(varied)).table);
    for (const char c : dumped.text)
        edited += c == '\n' ? std::string("\r\n\r\n") : std::string(1, c);
    return Write(sources, "edited.txt", edited) ? 0 : 1;
}
