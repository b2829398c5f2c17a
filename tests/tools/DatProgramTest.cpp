// The built program, run as an author runs it.
#include "ToolTestSupport.h"

#include "CodePage932.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <functional>
#include <iostream>
#include <map>
#include <string>

#ifdef _WIN32
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>
#endif

namespace ordavia::testing {
namespace {

// Commas, blanks, texts that read as numbers, half-width kana, fractions.
std::vector<QuizQuestion> AuthorsQuiz()
{
    auto quiz = UniformQuiz({"0", "2.5", "5"});
    quiz[0] = {"ケーキを分けるには、どうする？", {"切る人, 選ぶ人", " 先に空白", "100"}, {"5", "0", "2"}};
    quiz[9] = {"ｺｳﾍｲ", {"-1", "1e3", "〜"}, {"0.5", "-1", "4"}};
    return quiz;
}

// The system's own wordings of its errors, in English, which no message of
// the tool's may hold: the C library's, and on Windows FormatMessage's.
std::vector<std::string> SystemWordings()
{
    std::vector<std::string> wordings;
    for (int error = 1; error < 134; ++error)
        wordings.push_back(std::strerror(error));
#ifdef _WIN32
    for (DWORD error = 1; error < 1400; ++error) {
        char text[512];
        const DWORD length =
            ::FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, error,
                             MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US), text, sizeof text, nullptr);
        std::string wording(text, length);
        while (!wording.empty() && (wording.back() == '\n' || wording.back() == '\r' || wording.back() == '.'))
            wording.pop_back();
        if (wording.size() > 8)
            wordings.push_back(wording);
    }
#endif
    return wordings;
}

// A source that dump writes to a file of its own (-o) is UTF-8 on every
// system, so making it again gives the same bytes however the shell would
// have redirected standard output.
TEST(DatProgram, MakeCheckDumpMakeGivesTheSameBytes)
{
    TempFolder folder;
    WriteFile(folder / "quiz.txt", "# 作者のメモ\n\n" + SourceText(AuthorsQuiz()));

    const ToolRun made = RunProgram(folder, {"make", folder / "quiz.txt", "-o", folder / "quiz.dat"});
    ASSERT_EQ(made.status, 0) << made.err;
    const ToolRun checked = RunProgram(folder, {"check", folder / "quiz.dat"});
    EXPECT_EQ(checked.status, 0) << checked.err;
    const ToolRun dumped = RunProgram(folder, {"dump", folder / "quiz.dat", "-o", folder / "again.txt"});
    ASSERT_EQ(dumped.status, 0) << dumped.err;
    EXPECT_EQ(dumped.out, "");
    EXPECT_EQ(ReadFile(folder / "again.txt"), RunInProcess({"dump", folder / "quiz.dat"}).out);
    const ToolRun again = RunProgram(folder, {"make", folder / "again.txt", "-o", folder / "again.dat"});
    ASSERT_EQ(again.status, 0) << again.err;

    EXPECT_EQ(ReadFile(folder / "again.dat"), ReadFile(folder / "quiz.dat"));
}

// Redirected into a file, standard output and error are what a console of
// the system would read back: UTF-8 on POSIX; on Windows the console's
// code page, 932 on a Japanese Windows (as the tests run there), read
// here by the engine's own table of it.
TEST(DatProgram, WritesRedirectedOutputInTheConsolesCodePage)
{
    TempFolder folder;
    WriteFile(folder / "quiz.txt", SourceText(AuthorsQuiz()));
    ASSERT_EQ(RunProgram(folder, {"make", folder / "quiz.txt", "-o", folder / "判断.dat"}).status, 0);
    WriteFile(folder / "改造.dat", ReadFile(folder / "判断.dat") + "\r\n");
    const std::vector<std::string> check{"check", folder / "判断.dat", folder / "改造.dat"};

    const ToolRun redirected = RunProgramBytes(folder, check);
    const ToolRun inProcess = RunInProcess(check);
    ASSERT_EQ(redirected.status, 1);
    ASSERT_NE(inProcess.out.find("受け付けます"), std::string::npos);
    ASSERT_NE(inProcess.err.find("ファイルの長さ"), std::string::npos);
#ifdef _WIN32
    for (const auto& [bytes, utf8] :
         {std::pair{redirected.out, inProcess.out}, std::pair{redirected.err, inProcess.err}}) {
        EXPECT_NE(bytes, utf8);
        EXPECT_EQ(cp932::Decode(bytes), utf8);
    }
#else
    EXPECT_EQ(redirected.out, inProcess.out);
    EXPECT_EQ(redirected.err, inProcess.err);
#endif
}

// With the game's own fonts and board.
TEST(DatProgram, CheckWarnsOfTextsTheBoardShrinksOrCuts)
{
#ifndef ORDAVIA_QT_BOARD_MEASURE
    GTEST_SKIP() << "built without the desktop program, so ordavia-dat has no board to measure on";
#endif
    TempFolder folder;
    auto quiz = UniformQuiz();
    std::string question;
    for (int i = 0; i < 40; ++i)
        question += "この問題文は盤面に収まらないほど長く書かれています。";
    quiz[0].text = question;
    quiz[1].answers[2] = "あいうえおかきくけこさしすせそたちつてとなにぬねのはひふへほ";
    quiz[2].answers[0] = "選ぶ";
    WriteFile(folder / "quiz.txt", SourceText(quiz));
    ASSERT_EQ(RunProgram(folder, {"make", folder / "quiz.txt", "-o", folder / "quiz.dat"}).status, 0);

    const ToolRun checked = RunProgram(folder, {"check", folder / "quiz.dat"});
    EXPECT_EQ(checked.status, 0) << checked.err;
    EXPECT_NE(checked.err.find("1問目の問題文は、盤面に収まらず"), std::string::npos) << checked.err;
    EXPECT_NE(checked.err.find("2問目の答え3は、ボタンに収まらず"), std::string::npos) << checked.err;
    EXPECT_EQ(checked.err.find("3問目の"), std::string::npos) << checked.err;
    // Nothing but the tool's own words.
    EXPECT_EQ(checked.err.find("QStandardPaths"), std::string::npos) << checked.err;

    const ToolRun sample = RunProgram(folder, {"check", std::string(ORDAVIA_DATA_DIR) + "/公平な判断.dat"});
    EXPECT_EQ(sample.err.find("ポイント"), std::string::npos) << sample.err;
}

// A copy of the tool measures the board only with a module of its own
// version where it looks for one; any other is refused, or counts as
// none, and check says why it does not measure.
TEST(DatProgram, CheckMeasuresOnlyWithABoardModuleOfItsOwnVersion)
{
#ifndef ORDAVIA_OWN_BOARD_MEASURE
    GTEST_SKIP() << "built without the desktop program, so there is no board measure module";
#else
    const std::string unmeasured = "盤面やボタンに収まるかどうかは調べません。";
    const std::string cut = "1問目の答え1は、ボタンに収まらず";
    const struct {
        const char* name;
        std::string module; // copied where the tool looks; empty: none there
        std::string said;   // what it says of the board; empty: it measures
    } cases[] = {
        {"its own version", ORDAVIA_OWN_BOARD_MEASURE, {}},
        {"another version", ORDAVIA_STRANGER_BOARD_MEASURE,
         "ゲーム（ordavia）のバージョン 0.9.0 が、この ordavia-dat のバージョン " +
             std::string(ORDAVIA_EXPECTED_VERSION) + " と違うため、" + unmeasured},
        {"the first release's, which tells no version", ORDAVIA_UNVERSIONED_BOARD_MEASURE,
         "ゲーム（ordavia）のバージョンが、この ordavia-dat のバージョン " + std::string(ORDAVIA_EXPECTED_VERSION) +
             " と違うため、" + unmeasured},
        {"none", "", "ゲーム（ordavia）がインストールされていないため、" + unmeasured},
        {"a file that is no module", "-", "ゲーム（ordavia）がインストールされていないため、" + unmeasured},
    };
    TempFolder folder;
    auto quiz = UniformQuiz();
    quiz[0].answers[0] = "あいうえおかきくけこさしすせそたちつてとなにぬねのはひふへほ";
    WriteFile(folder / "quiz.txt", SourceText(quiz));
    ASSERT_EQ(RunProgram(folder, {"make", folder / "quiz.txt", "-o", folder / "quiz.dat"}).status, 0);
    const std::filesystem::path built = PathOf(ORDAVIA_DAT_PROGRAM);
    int number = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::filesystem::path bin = PathOf(folder / std::to_string(++number)) / "bin";
        std::filesystem::create_directories(bin);
        const std::filesystem::path tool = bin / built.filename();
        std::filesystem::copy_file(built, tool);
        const std::filesystem::path module = (bin / PathOf(ORDAVIA_BOARD_MEASURE_FROM_BIN)).lexically_normal();
        std::filesystem::create_directories(module.parent_path());
        if (c.module == "-")
            WriteFile(Utf8Of(module), "no module");
        else if (!c.module.empty())
            std::filesystem::copy_file(PathOf(c.module), module);

        ToolRun checked = RunChild(Utf8Of(tool), {"check", folder / "quiz.dat"}, Utf8Of(folder.path()));
        checked.err = AsRead(checked.err);
        EXPECT_EQ(checked.status, 0) << checked.err;
        EXPECT_EQ(checked.err.find(cut) != std::string::npos, c.said.empty()) << checked.err;
        EXPECT_EQ(checked.err.find(c.said.empty() ? unmeasured : c.said) != std::string::npos, !c.said.empty())
            << checked.err;
    }
#endif
}

TEST(DatProgram, EndsWithZeroOneOrTwo)
{
    TempFolder folder;
    WriteFile(folder / "good.txt", SourceText(UniformQuiz()));
    auto quiz = UniformQuiz();
    quiz[4].text = "引用符\"入り";
    WriteFile(folder / "bad.txt", SourceText(quiz));

    const ToolRun good = RunProgram(folder, {"make", folder / "good.txt", "-o", folder / "good.dat"});
    EXPECT_EQ(good.status, 0);
    EXPECT_EQ(good.out, "");
    const ToolRun bad = RunProgram(folder, {"make", folder / "bad.txt", "-o", folder / "bad.dat"});
    EXPECT_EQ(bad.status, 1);
    EXPECT_NE(bad.err.find(folder / "bad.txt" + ":5:4: "), std::string::npos) << bad.err;
    EXPECT_EQ(RunProgram(folder, {"check", folder / "missing.dat"}).status, 2);
    EXPECT_EQ(RunProgram(folder, {"unknown"}).status, 2);

    const ToolRun version = RunProgram(folder, {"--version"});
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.out, std::string("ordavia-dat ") + ORDAVIA_EXPECTED_VERSION + "\n");
    const ToolRun raw = RunProgram(folder, {"code", "--raw", "T", "42"});
    EXPECT_EQ(raw.out, "84\n*");
}

// Names that the ANSI code page cannot hold, and one that UTF-16 holds as a
// surrogate pair (U+20BB7), reach the tool whole: on Windows through its
// UTF-16 command line. They come back in its messages as given, but for
// what a redirected output's code page lacks, which is "?" on Windows.
TEST(DatProgram, TakesJapaneseNamesFromItsCommandLine)
{
    TempFolder folder;
    const struct {
        std::string name;
        std::string redirected; // on Windows, as code page 932 holds it
    } names[] = {
        {"公平な判断", "公平な判断"},
        {"\xF0\xA0\xAE\xB7野家のｸｲｽﾞ", "?野家のｸｲｽﾞ"},
    };
    for (const auto& [name, redirected] : names) {
        SCOPED_TRACE(name);
#ifdef _WIN32
        const std::string shown = redirected;
#else
        const std::string& shown = name;
#endif
        const std::string source = folder / (name + ".txt");
        const std::string made = folder / (name + "（作成）.dat");
        WriteFile(source, SourceText(AuthorsQuiz()));
        const ToolRun make = RunProgram(folder, {"make", source, "-o", made});
        ASSERT_EQ(make.status, 0) << make.err;
        EXPECT_EQ(ReadFile(made), ReadFile(folder / "公平な判断（作成）.dat"));
        const ToolRun checked = RunProgram(folder, {"check", made});
        EXPECT_EQ(checked.status, 0) << checked.err;
        EXPECT_EQ(checked.out.rfind(folder / (shown + "（作成）.dat") + ": 受け付けます", 0), 0u) << checked.out;
        // Its standard output as the command wrote it: no CR before a line end.
        const ToolRun dumped = RunProgram(folder, {"dump", made});
        EXPECT_EQ(dumped.status, 0) << dumped.err;
        EXPECT_EQ(dumped.out, RunInProcess({"dump", made}).out);

        const ToolRun missing = RunProgram(folder, {"check", folder / (name + "（なし）.dat")});
        EXPECT_EQ(missing.status, 2);
        EXPECT_NE(missing.err.find("「" + folder / (shown + "（なし）.dat") + "」"), std::string::npos) << missing.err;
    }
}

// What each name in a folder is: a link, a regular file, a pipe, a device.
std::map<std::string, std::filesystem::file_type> Kinds(const TempFolder& folder)
{
    std::map<std::string, std::filesystem::file_type> kinds;
    for (const std::string& name : folder.Names())
        kinds[name] = std::filesystem::symlink_status(PathOf(folder / name)).type();
    return kinds;
}

// What an author may point make at, through the shell: the output is
// written (through a link, under the longest name) or refused with the
// tool's own words, exit 2 as the manual says, leaving nothing behind.
TEST(DatProgram, MakeWritesOnlyARegularFileAndReadsOnlyASource)
{
    using Arrange = std::function<std::string(const TempFolder&)>; // why it cannot be made here; empty when made
    using InTool = std::function<void(const TempFolder&)>;
    const Arrange nothing = [](const TempFolder&) { return std::string(); };
    const std::string longest = std::string(251, 'n') + ".dat";
    const struct {
        const char* name;
        std::vector<std::string> arguments; // beyond "make"; names in the folder
        Arrange arrange;                    // what the folder holds beside the source
        InTool inTool;                      // run in the tool's process before it starts (POSIX only)
        int status;
        std::string said;       // part of the message; empty when written
        std::string receives;   // the file that the bytes go to, when written
        std::string input = {}; // the file in the folder that its standard input reads
    } cases[] = {
#ifndef _WIN32
        // POSIX only: no Windows program starts with its standard input
        // closed or a folder, and none can be run under a file-size limit;
        // Windows has no device nodes or named pipes in a folder, and gives
        // few accounts the right to make a symbolic link (wine makes none).
        {"standard input closed",
         {"-", "-o", "out.dat"},
         nothing,
         [](const TempFolder&) { ::close(0); },
         2,
         "標準入力を読めません（閉じています）",
         {}},
        {"standard input a folder",
         {"-", "-o", "out.dat"},
         nothing,
         [](const TempFolder& folder) { ::dup2(::open(folder.path().c_str(), O_RDONLY | O_DIRECTORY), 0); },
         2,
         "標準入力がフォルダです",
         {}},
        {"a device node as the output",
         {"quiz.txt", "-o", "null.dat"},
         // A node of its own, never one of /dev; only root may make one.
         [](const TempFolder& folder) {
             return ::mknod((folder / "null.dat").c_str(), S_IFCHR | 0600, makedev(1, 3)) == 0
                        ? std::string()
                        : std::string("no device node can be made here (root only)");
         },
         {},
         2,
         "に書き込めません。通常のファイルではありません（デバイス）",
         {}},
        {"a named pipe as the output",
         {"quiz.txt", "-o", "pipe.dat"},
         [](const TempFolder& folder) {
             return ::mkfifo((folder / "pipe.dat").c_str(), 0600) == 0 ? std::string()
                                                                       : std::string(std::strerror(errno));
         },
         {},
         2,
         "に書き込めません。通常のファイルではありません（名前付きパイプ）",
         {}},
        {"a link as the output",
         {"quiz.txt", "-o", "link.dat"},
         [](const TempFolder& folder) {
             WriteFile(folder / "target.dat", "old");
             std::filesystem::create_symlink("target.dat", folder / "link.dat");
             return std::string();
         },
         {},
         0,
         {},
         "target.dat"},
        {"a file-size limit",
         {"quiz.txt", "-o", "out.dat"},
         nothing,
         [](const TempFolder&) {
             const rlimit limit{512, 512}; // less than the question file
             ::setrlimit(RLIMIT_FSIZE, &limit);
         },
         2,
         "に書き込めません。ファイルの大きさの上限を超えました。",
         {}},
#endif
        {"the source as the output, through standard input",
         {"-", "-o", "quiz.txt"},
         nothing,
         {},
         2,
         "に書き込めません。ソースと同じファイルなので、上書きしません。別の名前を指定して下さい。",
         {},
         "quiz.txt"},
        {"an output name of 255 bytes", {"quiz.txt", "-o", longest}, nothing, {}, 0, {}, longest},
        {"standard output as the output", {"quiz.txt", "-o", "-"}, nothing, {}, 2, "-o - は使えません", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder folder;
        const std::string source = SourceText(AuthorsQuiz());
        WriteFile(folder / "quiz.txt", source);
        if (const std::string whyNot = c.arrange(folder); !whyNot.empty()) {
            std::cerr << "[ note     ] " << c.name << ": " << whyNot << "\n";
            continue; // the other cases still run
        }
        std::vector<std::string> arguments{"make"};
        for (const std::string& argument : c.arguments)
            arguments.push_back(argument.front() == '-' ? argument : folder / argument);
        auto kinds = Kinds(folder);

        const ToolRun run =
            RunProgram(folder, arguments, c.inTool ? [&] { c.inTool(folder); } : std::function<void()>(),
                       c.input.empty() ? std::string() : folder / c.input);
        EXPECT_EQ(run.status, c.status) << run.err;
        for (const std::string& wording : SystemWordings())
            EXPECT_EQ(run.err.find(wording), std::string::npos) << "English: " << run.err;
        EXPECT_EQ(ReadFile(folder / "quiz.txt"), source);
        if (c.said.empty()) {
            EXPECT_EQ(run.err, "");
            EXPECT_EQ(RunProgram(folder, {"check", folder / c.receives}).status, 0);
            kinds[c.receives] = std::filesystem::file_type::regular;
        } else {
            EXPECT_NE(run.err.find(c.said), std::string::npos) << run.err;
        }
        // Nothing left beside, and every link, pipe and node still what it was.
        EXPECT_EQ(Kinds(folder), kinds);
    }
}

#ifdef _WIN32
// Names that lead to no file of their own on Windows, refused by the name
// alone, each in the words of what the file was to be: a device as the
// source or the quiz, a stream of a file (NTFS's "file:stream") as the
// output, whether the file exists or not.
TEST(DatProgram, RefusesWindowsNamesOfNoFileByWhatTheFileIsFor)
{
    TempFolder folder;
    const std::string source = SourceText(AuthorsQuiz());
    WriteFile(folder / "quiz.txt", source);
    WriteFile(folder / "old.dat", "old");
    const struct {
        std::vector<std::string> arguments;
        std::string said;
    } cases[] = {
        {{"make", "CON", "-o", folder / "out.dat"}, "ソース「CON」を開けませんでした。"},
        {{"check", "aux"}, "問題ファイル「aux」を開けませんでした。"},
        {{"dump", "NUL"}, "問題ファイル「NUL」を開けませんでした。"},
        {{"make", folder / "quiz.txt", "-o", folder / "old.dat:stream"},
         "出力先「" + folder / "old.dat:stream" +
             "」に書き込めません。通常のファイルではありません（ファイルの代替データストリーム）"},
        {{"make", folder / "quiz.txt", "-o", folder / "new.dat:stream"},
         "に書き込めません。通常のファイルではありません（ファイルの代替データストリーム）"},
        {{"check", folder / "old.dat:stream"}, "」を開けませんでした。\n通常のファイルではありません"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments.at(1));
        const ToolRun run = RunProgram(folder, c.arguments);
        EXPECT_EQ(run.status, 2) << run.err;
        EXPECT_NE(run.err.find(c.said), std::string::npos) << run.err;
    }
    std::vector<std::string> names = folder.Names();
    std::erase_if(names, [](const std::string& name) { return name.starts_with(".run-"); }); // the runs' output
    EXPECT_EQ(names, (std::vector<std::string>{"old.dat", "quiz.txt"}));
    EXPECT_EQ(ReadFile(folder / "old.dat"), "old");
    EXPECT_EQ(ReadFile(folder / "quiz.txt"), source);
}
#endif

} // namespace
} // namespace ordavia::testing
