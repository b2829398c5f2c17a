// The desktop programs' command line, read whole as main() reads it before
// the toolkit starts: the terminal's answers, the toolkit's own options,
// the one file, and what the toolkit is handed.

#include "ProgramCommandLine.h"

#include <gtest/gtest.h>

#include <sstream>
#include <streambuf>
#include <vector>

using namespace ordavia::ui;

namespace {

struct Reading {
    CommandLine line;
    std::string out;
    std::string err;
    std::vector<std::string> toolkit; // what the toolkit is handed, its name first
};

Reading Read(std::vector<std::string> arguments, const CommandLineUsage& usage = commandline::Game)
{
    Reading run;
    std::ostringstream out, err;
    run.line = ReadCommandLine(arguments, usage, out, err);
    run.out = out.str();
    run.err = err.str();
    std::vector<std::string> argvWords{std::string(usage.program)};
    argvWords.insert(argvWords.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (std::string& word : argvWords)
        argv.push_back(word.data());
    argv.push_back(nullptr);
    ToolkitArguments toolkit(static_cast<int>(argvWords.size()), argv.data(), arguments, run.line);
    for (int i = 0; i < toolkit.Count(); ++i)
        run.toolkit.emplace_back(toolkit.Values()[i]);
    EXPECT_EQ(toolkit.Values()[toolkit.Count()], nullptr);
    return run;
}

// A stream that takes nothing, as a full disk or a closed pipe.
class Refusing : public std::streambuf {
protected:
    int_type overflow(int_type) override { return traits_type::eof(); }
    std::streamsize xsputn(const char*, std::streamsize) override { return 0; }
};

} // namespace

TEST(CommandLine, HelpAndVersionAnswerOnTheTerminalWhereverTheyStand)
{
    for (const CommandLineUsage* usage : {&commandline::Game, &commandline::Editor}) {
        const std::string program(usage->program);
        for (const auto& arguments : std::vector<std::vector<std::string>>{
                 {"--help"}, {"-h"}, {"quiz.dat", "--help"}, {"-platform", "xcb", "--help"}, {"--bogus", "-h"}}) {
            const Reading run = Read(arguments, *usage);
            EXPECT_EQ(run.line.exitStatus, ExitAnswered);
            EXPECT_EQ(run.out, commandline::HelpText(*usage));
            EXPECT_NE(run.out.find("\n  --         これより後はオプションではなくファイルの名前です。\n"),
                      std::string::npos);
            EXPECT_EQ(run.out.rfind("使い方: " + program + " ", 0), 0u) << run.out;
            EXPECT_EQ(run.err, "");
        }
        const Reading version = Read({"x.dat", "--version"}, *usage);
        EXPECT_EQ(version.line.exitStatus, ExitAnswered);
        EXPECT_EQ(version.out, program + " " + ORDAVIA_VERSION + "\n");
    }
}

// A full disk or a closed pipe must not pass for an answer.
TEST(CommandLine, AnAnswerThatCannotBeWrittenFails)
{
    for (const char* option : {"--help", "--version"}) {
        SCOPED_TRACE(option);
        Refusing refusing;
        std::ostream out(&refusing);
        std::ostringstream err;
        const CommandLine line = ReadCommandLine({option}, commandline::Editor, out, err);
        EXPECT_EQ(line.exitStatus, 2); // as ordavia-dat's
        EXPECT_EQ(err.str(), "ordavia-editor: 標準出力に書き込めません。\n");
    }
}

// The toolkit reads its own options, and only those: a file never reaches
// it, whatever it looks like.
TEST(CommandLine, TheToolkitGetsItsOwnOptionsAndNoFile)
{
    const struct {
        std::vector<std::string> arguments;
        std::optional<std::string> file;
        std::vector<std::string> toolkit; // after the program's name
    } cases[] = {
        {{}, std::nullopt, {}},
        {{"/home/a/公平な判断.dat"}, "/home/a/公平な判断.dat", {}},
        {{"\x8c\xf6\x95\xbd.dat"}, "\x8c\xf6\x95\xbd.dat", {}}, // a code page 932 name stays as it is
        {{"-"}, "-", {}},
        {{"--", "--help"}, "--help", {}},
        {{"--", "-x.dat"}, "-x.dat", {}},
        {{"--", "-stylesheet=red.qss"}, "-stylesheet=red.qss", {}},
        {{"--", "-platform"}, "-platform", {}},
        {{"-platform", "offscreen", "quiz.dat"}, "quiz.dat", {"-platform", "offscreen"}},
        {{"quiz.dat", "--platform", "offscreen"}, "quiz.dat", {"--platform", "offscreen"}},
        // A value is the option's, whatever it looks like.
        {{"-platform", "-x.dat"}, std::nullopt, {"-platform", "-x.dat"}},
        {{"-style=fusion", "-stylesheet", "my.qss", "-reverse", "--", "-style=x.dat"},
         "-style=x.dat",
         {"-style=fusion", "-stylesheet", "my.qss", "-reverse"}},
        {{"-display", ":1", "-name", "quiz", "-nograb", "a.dat"},
         "a.dat",
         {"-display", ":1", "-name", "quiz", "-nograb"}},
        {{"-qwindowgeometry", "640x480", "-qwindowtitle", "t", "-session", "s1"},
         std::nullopt,
         {"-qwindowgeometry", "640x480", "-qwindowtitle", "t", "-session", "s1"}},
    };
    for (const auto& c : cases) {
        std::string shown;
        for (const std::string& argument : c.arguments)
            shown += " " + argument;
        SCOPED_TRACE(shown);
        const Reading run = Read(c.arguments);
        EXPECT_FALSE(run.line.exitStatus) << run.err;
        EXPECT_EQ(run.line.file, c.file);
        std::vector<std::string> toolkit{"ordavia"};
        toolkit.insert(toolkit.end(), c.toolkit.begin(), c.toolkit.end());
        EXPECT_EQ(run.toolkit, toolkit);
        EXPECT_EQ(run.out + run.err, "");
    }
}

TEST(CommandLine, UsageErrorsSayWhatIsWrongAndEndTheProgram)
{
    const struct {
        std::vector<std::string> arguments;
        std::string message;
    } cases[] = {
        {{"-x"}, "使えないオプションが指定されています。"},
        {{"--bogus"}, "使えないオプションが指定されています。"},
        {{"a.dat", "--bogus\x1b]0;title\x07"}, "使えないオプションが指定されています。"},
        {{"-stylesheet"}, "オプション「-stylesheet」の後に値を指定して下さい。"},
        {{"a.dat", "--platform"}, "オプション「-platform」の後に値を指定して下さい。"},
        {{"a.dat", "b.dat"}, "ファイルは一つだけ指定して下さい。"},
        {{"--", "a.dat", "-b.dat"}, "ファイルは一つだけ指定して下さい。"},
        {{"-platform", "offscreen", "--", "-stylesheet=red.qss", "*.dat"}, "ファイルは一つだけ指定して下さい。"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        const Reading run = Read(c.arguments);
        EXPECT_EQ(run.line.exitStatus, ExitUsage);
        EXPECT_FALSE(run.line.file);
        // The offending bytes are never echoed to the terminal.
        EXPECT_EQ(run.err, "ordavia: " + c.message + "\n" + std::string(commandline::Game.synopsis));
        EXPECT_EQ(run.out, "");
    }
}

// Where the system's C library split the command line into other words
// than the arguments that were read (a Windows program whose arguments come
// from its UTF-16 command line), the toolkit gets the arguments themselves.
TEST(CommandLine, TheToolkitGetsTheArgumentsWhereArgvIsSplitOtherwise)
{
    const std::vector<std::string> arguments{"-platform", "offscreen", "a b.dat"};
    std::ostringstream out, err;
    const CommandLine line = ReadCommandLine(arguments, commandline::Game, out, err);
    std::string words[] = {"ordavia", "-platform", "offscreen", "a", "b.dat"};
    char* argv[] = {words[0].data(), words[1].data(), words[2].data(), words[3].data(), words[4].data(), nullptr};
    ToolkitArguments toolkit(5, argv, arguments, line);
    ASSERT_EQ(toolkit.Count(), 3);
    EXPECT_STREQ(toolkit.Values()[0], "ordavia");
    EXPECT_STREQ(toolkit.Values()[1], "-platform");
    EXPECT_STREQ(toolkit.Values()[2], "offscreen");
    EXPECT_EQ(toolkit.Values()[3], nullptr);
}
