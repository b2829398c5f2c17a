// The parser that reads every command's arguments by the command's table of
// options: what it tells a user who typed something it cannot use, word for
// word, and which arguments it leaves to the command as operands.

#include "DatCommands.h"
#include "ToolTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace ordavia::dat {
namespace {

using testing::RunInProcess;

const std::string Usage = "使い方: ordavia-dat make ソース -o 問題ファイル.dat\n"
                          "        ordavia-dat check 問題ファイル.dat...\n"
                          "        ordavia-dat dump 問題ファイル.dat [-o ソース]\n"
                          "        ordavia-dat code [--raw] ハンドル名 点数\n"
                          "        ordavia-dat names [--apply] フォルダ\n"
                          "詳しくは「ordavia-dat --help」を見て下さい。\n";

std::string Shown(const std::vector<std::string>& arguments)
{
    std::string shown;
    for (const std::string& argument : arguments)
        shown += "[" + argument + "]";
    return shown;
}

TEST(CommandLine, SaysWhatItCannotUseAndHowItIsUsed)
{
    const struct {
        std::vector<std::string> arguments;
        std::string message;
    } cases[] = {
        {{}, "コマンドを指定して下さい。"},
        {{"frob"}, "不明なコマンド「frob」です。"},
        // An unknown option is named before an unknown command.
        {{"frob", "-x"}, "不明なオプション「-x」です。"},
        {{"make", "quiz.txt"}, "make にはソースを1つと、-o で出力する問題ファイルを指定して下さい。"},
        {{"make", "a.txt", "b.txt", "-o", "quiz.dat"},
         "make にはソースを1つと、-o で出力する問題ファイルを指定して下さい。"},
        {{"make", "quiz.txt", "-o"}, "-o の後に出力する問題ファイルの名前を指定して下さい。"},
        {{"make", "quiz.txt", "-o", "a.dat", "-o", "b.dat"}, "-o は1回だけ指定して下さい。"},
        {{"make", "quiz.txt", "-o", ""}, "出力する問題ファイルの名前が空です。"},
        {{"make", "quiz.txt", "-o", "-"},
         "-o - は使えません。問題ファイルは標準出力には書かないので、ファイルの名前を指定して下さい。"},
        // Each command takes only its own options.
        {{"make", "quiz.txt", "--raw", "-o", "quiz.dat"}, "不明なオプション「--raw」です。"},
        {{"check"}, "check には問題ファイルを1つ以上指定して下さい。"},
        {{"check", "-o", "quiz.dat"}, "不明なオプション「-o」です。"},
        {{"dump", "a.dat", "b.dat"}, "dump には問題ファイルを1つだけ指定して下さい。"},
        {{"code", "T"}, "code にはハンドル名と点数を指定して下さい。"},
        {{"code", "--apply", "T", "50"}, "code にはハンドル名と点数を指定して下さい。"},
        {{"code", "T", "五十"}, "点数「五十」は数値ではありません。"},
        {{"names"}, "names にはフォルダを1つだけ指定して下さい。"},
        {{"names", "--raw", "folder"}, "不明なオプション「--raw」です。"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(Shown(c.arguments));
        const testing::ToolRun run = RunInProcess(c.arguments);
        EXPECT_EQ(run.status, ExitFailed);
        EXPECT_EQ(run.err, "ordavia-dat: " + c.message + "\n" + Usage);
        EXPECT_EQ(run.out, "");
    }
}

TEST(CommandLine, LeavesOperandsToTheCommand)
{
    // A code's name may begin with "-", and after "--" any argument is an
    // operand: both names here start with "-", code 45.
    for (const std::vector<std::string>& arguments :
         {std::vector<std::string>{"code", "-x", "50"}, {"code", "--", "--raw", "50"}}) {
        SCOPED_TRACE(Shown(arguments));
        const testing::ToolRun run = RunInProcess(arguments);
        EXPECT_EQ(run.status, ExitAccepted) << run.err;
        EXPECT_EQ(run.out, "45␒2\n");
    }
    // The value of -o is whatever follows it.
    const testing::ToolRun run = RunInProcess({"make", "-o", "--", "-"}, "");
    EXPECT_EQ(run.status, ExitRefused) << run.err;
    EXPECT_NE(run.err.find("「--」は作りませんでした"), std::string::npos) << run.err;
}

// After "--" a source may begin with "-", and -o with its value may still
// follow it as the usage writes it; an -o that has been given, or has no
// value after it, is an operand there.
TEST(CommandLine, MakeTakesItsOutputAfterTheEndOfOptions)
{
    const struct {
        std::vector<std::string> arguments;
        std::string source; // the operand that make tries to read
    } cases[] = {
        {{"make", "--", "-source.txt", "-o", "x.dat"}, "-source.txt"},
        {{"make", "-o", "x.dat", "--", "-source.txt"}, "-source.txt"},
        {{"make", "-o", "x.dat", "--", "-o"}, "-o"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(Shown(c.arguments));
        const testing::ToolRun run = RunInProcess(c.arguments);
        EXPECT_EQ(run.status, ExitFailed);
        EXPECT_EQ(run.err.rfind("ソース「" + c.source + "」を開けませんでした。", 0), 0u) << run.err;
        EXPECT_EQ(run.err.find("使い方"), std::string::npos) << run.err;
    }
    const testing::ToolRun alone = RunInProcess({"make", "--", "-source.txt", "-o"});
    EXPECT_EQ(alone.status, ExitFailed);
    EXPECT_EQ(alone.err, "ordavia-dat: make にはソースを1つと、-o で出力する問題ファイルを指定して下さい。\n" + Usage);
}

} // namespace
} // namespace ordavia::dat
