// Writes the fuzzers' first inputs: the question files of the tests'
// corpus, which pass, fail each check and are refused in every way the
// reader knows, in several layouts; and the source of each that reads, as
// `ordavia-dat dump` writes it, with one more as an author's editor leaves it.
//
//   ordavia_fuzz_seeds <question-file folder> <source folder>

#include "QuestionFile.h"
#include "QuestionFileCorpus.h"
#include "QuestionFileMaker.h"
#include "QuizSource.h"

#include <cstdio>
#include <fstream>
#include <set>
#include <string>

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

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s <question-file folder> <source folder>\n", argv[0]);
        return 2;
    }
    const std::string files = argv[1];
    const std::string sources = argv[2];

    std::set<std::string> written;
    std::set<std::string> dumps; // many files hold the same quiz
    for (const CorpusFile& seed : QuestionFileCorpus()) {
        if (!written.insert(seed.FileName()).second) {
            std::fprintf(stderr, "two seeds named %s\n", seed.FileName().c_str());
            return 1;
        }
        if (!Write(files, seed.FileName(), seed.bytes))
            return 1;
        if (!seed.Reads())
            continue;
        const dat::DumpedSource dumped = dat::DumpSource(dat::ReadQuestionBytes(seed.bytes).table);
        if (!dumped.problems.empty() || !dumps.insert(dumped.text).second)
            continue;
        std::string name = seed.FileName();
        name.replace(name.size() - 4, 4, ".txt");
        if (!Write(sources, name, dumped.text))
            return 1;
    }

    // What an author's editor may add: a byte order mark, CR LF, comments
    // and empty lines between the questions.
    std::string edited = "\xEF\xBB\xBF# 作者のメモ\r\n\r\n";
    const dat::DumpedSource dumped =
        dat::DumpSource(dat::ReadQuestionBytes(CorpusFileNamed("odd texts and points written every way").bytes).table);
    for (const char c : dumped.text)
        edited += c == '\n' ? std::string("\r\n\r\n") : std::string(1, c);
    return Write(sources, "edited.txt", edited) ? 0 : 1;
}
