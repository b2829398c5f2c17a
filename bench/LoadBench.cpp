// How long a load takes: the sample quiz, and a quiz followed by 100 MB that
// its check record counts. Only the first blocks of either are read, so the
// two should cost about the same.

#include "HeldFiles.h"
#include "QuestionFile.h"
#include "QuestionFileTexts.h"
#include "QuizBytes.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>

namespace {

namespace fs = std::filesystem;

// Times opening and reading a quiz file, once per iteration, with one HeldFiles kept for the whole
// run. The huge quiz is written to a temporary folder before anything is timed, and Load is
// registered for both the sample and that file. The folder has to outlive the benchmarks, since
// Load opens its path in each iteration; it goes when main returns.
constexpr std::uint64_t HugeBytes = 100'000'000;

// The valid quiz, then junk up to exactly HugeBytes.
bool WriteHugeQuiz(const fs::path& path)
{
    using namespace ordavia::testing;
    const auto quiz = UniformQuiz();
    const std::string records = QuestionRecordsBytes(quiz);
    const std::string check =
        std::to_string(RunningPointSum(quiz)) + "," + std::to_string(HugeBytes) + ",0,0,0,0,0\r\n";
    std::ofstream out(path, std::ios::binary);
    out << records << check;
    const std::string line = "\"" + Sjis("読まれない行") + "\",0,0,0,0,0,0\r\n";
    std::string chunk;
    while (chunk.size() < (1 << 20))
        chunk += line;
    // The subtraction is unsigned, so records and check together must stay below HugeBytes or left
    // would wrap round. The last piece is cut to what is left, perhaps in mid-line, so that the
    // file's size matches the number in the check line to the byte.
    for (std::uint64_t left = HugeBytes - records.size() - check.size(); left > 0;) {
        const std::uint64_t n = std::min<std::uint64_t>(left, chunk.size());
        out.write(chunk.data(), static_cast<std::streamsize>(n));
        left -= n;
    }
    // A failed write leaves the stream's error state set, so this one test covers the writes above
    // too.
    return static_cast<bool>(out.flush());
}

void Load(benchmark::State& state, const std::string& path)
{
    ordavia::HeldFiles files;
    std::uint64_t length = 0;
    for (auto _ : state) {
        const ordavia::OpenResult opened = files.Open(path);
        if (!opened) {
            state.SkipWithError(ordavia::OpenErrorMessage(opened.error, path).c_str());
            return;
        }
        const ordavia::QuestionFileReport report = ordavia::ReadQuestionFile(*opened.file);
        if (!report.Accepted()) {
            state.SkipWithError("the quiz was refused");
            return;
        }
        length = report.fileLength;
        benchmark::DoNotOptimize(report.pointSum);
    }
    // Decimal megabytes: 100,000,000 bytes show as 100.
    state.counters["file_MB"] = static_cast<double>(length) / 1e6;
}

// Removes the temporary folder however main returns.
struct TemporaryFolder {
    fs::path path;
    ~TemporaryFolder()
    {
        std::error_code ignored;
        // The path stays empty until mkdtemp has succeeded, so a failed start removes nothing.
        if (!path.empty())
            fs::remove_all(path, ignored);
    }
};

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);

    TemporaryFolder folder;
    std::string pattern = (fs::temp_directory_path() / "ordavia-bench-XXXXXX").string();
    // mkdtemp replaces the X's in place, so pattern holds the folder's real name only after this
    // call.
    if (::mkdtemp(pattern.data()) == nullptr) {
        std::perror("mkdtemp");
        return 1;
    }
    folder.path = pattern;
    const fs::path huge = folder.path / "huge.dat";
    if (!WriteHugeQuiz(huge)) {
        std::fprintf(stderr, "cannot write %s\n", huge.c_str());
        return 1;
    }

    const std::string sample = std::string(ORDAVIA_DATA_DIR) + "/公平な判断.dat";
    benchmark::RegisterBenchmark("LoadSampleQuiz", Load, sample)->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("LoadQuizWith100MBAfterIt", Load, huge.string())->Unit(benchmark::kMicrosecond);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
