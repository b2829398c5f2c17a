// The desktop programs' command line, read as main() reads it: the
// terminal's answers before the toolkit starts, the one file after.

#include "CommandLine.h"

#include <gtest/gtest.h>

#include <sstream>
#include <vector>

using namespace ordavia::ui;

namespace {

// Puts an argument list through the two steps of reading a command line, AnswerOnTerminal and then
// ReadOperands, without starting a program. Read() gathers what they return and print into one
// Reading, which the tests compare with exact text. A run that the first step answers never
// reaches the second, so its operands and err keep their defaults.
struct Reading {
    std::optional<int> answered;
    std::string out;
    Operands operands;
    std::string err;
};

Reading Read(std::vector<const char*> arguments, const CommandLineUsage& usage = commandline::Game)
{
    // The program's name becomes argv[0], so callers list only what a user would type. No null
    // pointer follows the last argument: argc alone marks the end.
    arguments.insert(arguments.begin(), usage.program.data());
    const int argc = static_cast<int>(arguments.size());
    Reading run;
    std::ostringstream out, err;
    run.answered = AnswerOnTerminal(argc, arguments.data(), usage, out);
    if (!run.answered)
        run.operands = ReadOperands(argc, arguments.data(), usage, err);
    run.out = out.str();
    run.err = err.str();
    return run;
}

} // namespace

TEST(CommandLine, HelpAndVersionAnswerOnTheTerminalWhereverTheyStand)
{
    for (const CommandLineUsage* usage : {&commandline::Game, &commandline::Editor}) {
        const std::string program(usage->program);
        for (const auto& arguments : std::vector<std::vector<const char*>>{
                 {"--help"}, {"-h"}, {"quiz.dat", "--help"}, {"-platform", "xcb", "--help"}}) {
            const Reading run = Read(arguments, *usage);
            EXPECT_EQ(run.answered, ExitAnswered);
            EXPECT_EQ(run.out, std::string(usage->synopsis) + std::string(usage->description));
            // Searching backwards from position 0 can match only at the very start, so this is a
            // prefix test.
            EXPECT_EQ(run.out.rfind("使い方: " + program + " ", 0), 0u) << run.out;
        }
        const Reading version = Read({"x.dat", "--version"}, *usage);
        EXPECT_EQ(version.answered, ExitAnswered);
        EXPECT_EQ(version.out, program + " " + ORDAVIA_VERSION + "\n");
    }
}

TEST(CommandLine, FileIsKeptAsItsBytes)
{
    // "--" ends the options for both steps: with {"--", "--help"} the first must stay silent and
    // the second must give "--help" as the file.
    const struct {
        std::vector<const char*> arguments;
        std::optional<std::string> file;
    } cases[] = {
        {{}, std::nullopt},
        {{"/home/a/公平な判断.dat"}, "/home/a/公平な判断.dat"},
        {{"\x8c\xf6\x95\xbd.dat"}, "\x8c\xf6\x95\xbd.dat"}, // a code page 932 name stays as it is
        {{"-"}, "-"},
        {{"--", "--help"}, "--help"},
        {{"--", "-x.dat"}, "-x.dat"},
    };
    for (const auto& c : cases) {
        const Reading run = Read(c.arguments);
        // Tests for an empty optional: an exit status of 0 would count as answered too.
        EXPECT_FALSE(run.answered);
        EXPECT_FALSE(run.operands.exitStatus) << run.err;
        EXPECT_EQ(run.operands.file, c.file);
        EXPECT_EQ(run.out + run.err, "");
    }
}

TEST(CommandLine, UsageErrorsSayWhatIsWrongAndEndTheProgram)
{
    // After "--" a leading dash means nothing, so the last row is one file too many, not a bad
    // option.
    const struct {
        std::vector<const char*> arguments;
        std::string message;
    } cases[] = {
        {{"-x"}, "使えないオプションが指定されています。"},
        {{"a.dat", "--bogus\x1b]0;title\x07"}, "使えないオプションが指定されています。"},
        {{"a.dat", "b.dat"}, "ファイルは一つだけ指定して下さい。"},
        {{"--", "a.dat", "-b.dat"}, "ファイルは一つだけ指定して下さい。"},
    };
    for (const auto& c : cases) {
        const Reading run = Read(c.arguments);
        EXPECT_EQ(run.operands.exitStatus, ExitUsage);
        // Even where a.dat came first and was a usable name, a later wrong argument leaves no
        // file.
        EXPECT_FALSE(run.operands.file);
        // The offending bytes are never echoed to the terminal.
        EXPECT_EQ(run.err, "ordavia: " + c.message + "\n" + std::string(commandline::Game.synopsis));
    }
}
