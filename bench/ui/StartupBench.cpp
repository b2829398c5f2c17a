// Starts fresh processes, one at a time and in turn: a bare window that shows
// one label; the title screen's texts, in their fonts and places, on plain
// labels and buttons under the menu bar's captions, which is what drawing
// that screen costs the toolkit at the least; and the game as the program
// makes it. Each notes the moments
// its steps end and its peak resident memory then, up to the moment its
// window was first painted; the parent takes the time from before the start
// of the process, and the process's peak resident memory when it has ended.
// Medians and minima are printed, the others' against the bare window's, and
// then where the time and the memory go, step by step.
//
// The machine's other work moves the figures; pinned to one core with a
// real-time priority (chrt -f 10 taskset -c N, as root) they hold far
// steadier. Peak memory counts the pages of files the process maps, so it
// also depends on how many pages the kernel maps around each one touched.

#include "BoardFonts.h"
#include "BoardLayout.h"
#include "FirstPaint.h"
#include "GameProgram.h"
#include "ProgramLook.h"
#include "ProgramTexts.h"
#include "QtText.h"
#include "SystemGamePlatform.h"

#include <QApplication>
#include <QLabel>
#include <QMainWindow>
#include <QMenuBar>
#include <QPushButton>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

using ordavia::bench::FirstPaint;
using ordavia::bench::Median;
using ordavia::bench::Min;
using ordavia::bench::Now;

// The peak resident memory so far, in KiB.
long PeakKiB()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// The end of each step of the child: its name, the time, the peak memory.
// Printed at once when the window has been painted, so that the notes cost
// nothing while it starts.
class Steps {
public:
    void End(const char* name) { steps_.push_back({name, Now(), PeakKiB()}); }

    void Print() const
    {
        for (const Step& step : steps_)
            std::printf("%s %lld %ld\n", step.name, step.at, step.peakKiB);
        std::fflush(stdout);
    }

private:
    struct Step {
        const char* name;
        long long at;
        long peakKiB;
    };
    std::vector<Step> steps_;
};

Steps steps;

// Notes the end of the first paint, and every step's, then quits.
void PrintSteps()
{
    steps.End("painted");
    steps.Print();
}

// A child up to its application object, then `rest`, which shows a window
// and runs the application. Japanese asks for the board's choice of faces.
template <typename Rest>
int Child(int argc, char** argv, bool japanese, Rest rest)
{
    steps.End("main");
    if (japanese)
        ordavia::ui::PreferJapaneseFallbackFonts();
    QApplication application(argc, argv);
    steps.End("application");
    return rest(application);
}

int Bare(QApplication& application)
{
    QLabel label(QStringLiteral("ordavia"));
    FirstPaint paint(label, PrintSteps);
    steps.End("window");
    label.show();
    steps.End("shown");
    return application.exec();
}

// What the title screen shows, in the toolkit's own widgets: the menu bar's
// captions, and each text in its element's font at its element's place.
int Plain(QApplication& application)
{
    using namespace ordavia;
    using namespace ordavia::ui;
    QApplication::setFont(DefaultFont());
    QMainWindow window;
    for (std::string_view caption : {MainWindowTexts::FileMenu, MainWindowTexts::ViewMenu, MainWindowTexts::HelpMenu})
        window.menuBar()->addMenu(FromUtf8(caption));
    auto* client = new QWidget(&window);
    client->setFixedSize(ClientArea.ToPixels(96, 96).size());
    window.setCentralWidget(client);
    const std::pair<BoardElement, std::string_view> texts[] = {
        {BoardElement::Title, ProgramTexts::Name},
        {BoardElement::Version, ProgramTexts::Version},
        {BoardElement::Credits, ProgramTexts::Credits},
        {BoardElement::LeftButton, GameFlowTexts::Start},
        {BoardElement::MiddleButton, BoardViewTexts::OpenAtStartup},
        {BoardElement::RightButton, GameFlowTexts::Quit},
    };
    for (const auto& [element, text] : texts) {
        const bool button = element == BoardElement::LeftButton || element == BoardElement::MiddleButton ||
                            element == BoardElement::RightButton;
        QWidget* widget = button ? static_cast<QWidget*>(new QPushButton(FromUtf8(text), client))
                                 : new QLabel(FromUtf8(text), client);
        widget->setFont(FontOf(element));
        widget->setGeometry(LookOf(element).place.ToPixels(96, 96));
    }
    FirstPaint paint(*client, PrintSteps);
    steps.End("window");
    window.show();
    steps.End("shown");
    return application.exec();
}

// The game as the program makes it, up to its title screen.
int Game(QApplication& application)
{
    using namespace ordavia;
    using namespace ordavia::ui;
    SetUpProgramLook(application);
    steps.End("look");
    SystemGamePlatform system;
    steps.End("platform");
    GameProgram game(system.Parts());
    steps.End("window");
    FirstPaint paint(*game.window.Client(), PrintSteps);
    game.Start();
    steps.End("shown");
    return application.exec();
}

// What each step stands for, in the order they come.
struct StepName {
    const char* name;
    const char* meaning;
};
constexpr StepName StepNames[] = {
    {"main", "process start to main (loading, linking)"},
    {"application", "application object"},
    {"look", "program look (icon, style, Japanese)"},
    {"platform", "platform objects handed in"},
    {"window", "window made (the game: all, wired)"},
    {"shown", "shown (the game: loaded first)"},
    {"painted", "shown to first paint done"},
};

struct Sample {
    std::map<std::string, double> stepMs;   // each step's own time
    std::map<std::string, double> stepPeak; // the peak at each step's end, MiB
    double startupMs = 0;
    double peakMiB = 0;
    bool ok = false;
};

Sample StepsOf(const ordavia::bench::ChildRun& run)
{
    Sample sample;
    std::istringstream lines(run.printed);
    std::string name;
    long long at = 0;
    long peak = 0;
    long long previous = run.started;
    while (lines >> name >> at >> peak) {
        sample.stepMs[name] = static_cast<double>(at - previous) / 1e6;
        sample.stepPeak[name] = static_cast<double>(peak) / 1024.0;
        previous = at;
    }
    sample.ok = run.ok && sample.stepMs.count("painted") == 1;
    sample.startupMs = static_cast<double>(previous - run.started) / 1e6;
    sample.peakMiB = run.peakMiB;
    if (!sample.ok)
        std::fputs(run.errors.c_str(), stderr);
    return sample;
}

} // namespace

int main(int argc, char** argv)
{
    using ordavia::bench::Contender;
    enum { BareWindow, PlainTexts, TheGame, Modes };
    const std::vector<Contender> contenders{
        {"--bare", "bare window", [](int c, char** v) { return Child(c, v, false, Bare); }, {}},
        {"--plain",
         "title screen's texts, plain",
         [](int c, char** v) { return Child(c, v, true, Plain); },
         {},
         BareWindow},
        {"--game", "ordavia's title screen", [](int c, char** v) { return Child(c, v, true, Game); }, {}, BareWindow},
    };
    if (const std::optional<int> child = ordavia::bench::StartChild(argc, argv, contenders))
        return *child;
    const std::optional<ordavia::bench::Rounds> rounds = ordavia::bench::RunRounds(argc, argv, contenders);
    if (!rounds)
        return 1;
    std::vector<Sample> samples[Modes];
    for (int m = 0; m < Modes; ++m) {
        for (const ordavia::bench::ChildRun& run : rounds->runs[static_cast<std::size_t>(m)]) {
            Sample sample = StepsOf(run);
            if (!sample.ok) {
                std::fprintf(stderr, "run %s failed\n", contenders[static_cast<std::size_t>(m)].flag);
                return 1;
            }
            samples[m].push_back(std::move(sample));
        }
    }
    const auto each = [&samples](int m, auto value) {
        std::vector<double> values;
        for (const Sample& s : samples[m])
            values.push_back(value(s));
        return values;
    };
    const auto startup = [](const Sample& s) { return s.startupMs; };
    const auto peak = [](const Sample& s) { return s.peakMiB; };

    std::vector<std::vector<double>> ms, peakMiB;
    for (int m = 0; m < Modes; ++m) {
        ms.push_back(each(m, startup));
        peakMiB.push_back(each(m, peak));
    }
    const int width = ordavia::bench::PrintStartups(rounds->count, contenders, ms, peakMiB);
    for (int m : {TheGame, PlainTexts})
        std::printf("%-*s %11.2fx %11.2fx %13.2fx\n", width,
                    m == TheGame ? "ordavia / bare window" : "plain texts / bare window",
                    Median(ms[m]) / Median(ms[BareWindow]), Min(ms[m]) / Min(ms[BareWindow]),
                    Median(peakMiB[m]) / Median(peakMiB[BareWindow]));

    // Step by step: the median of each step's own time, and the median peak
    // memory when it ends. A step a child has not is left blank.
    std::printf("\nstep by step (medians)%-18s %8s %8s %8s %9s %9s %9s\n", "", "bare ms", "plain ms", "game ms",
                "bare MiB", "plain MiB", "game MiB");
    for (const StepName& step : StepNames) {
        const auto time = [&step](const Sample& s) {
            const auto found = s.stepMs.find(step.name);
            return found != s.stepMs.end() ? found->second : -1;
        };
        const auto memory = [&step](const Sample& s) {
            const auto found = s.stepPeak.find(step.name);
            return found != s.stepPeak.end() ? found->second : -1;
        };
        std::printf("%-40s", step.meaning);
        for (int column = 0; column < 2 * Modes; ++column) {
            const int m = column % Modes;
            const double figure = column < Modes ? Median(each(m, time)) : Median(each(m, memory));
            if (figure < 0)
                std::printf(" %*s", column < Modes ? 8 : 9, "");
            else
                std::printf(column < Modes ? " %8.2f" : " %9.1f", figure);
        }
        std::printf("\n");
    }
    return 0;
}
