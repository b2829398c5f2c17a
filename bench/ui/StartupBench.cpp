// Starts fresh processes, one at a time and in turn: a bare window that shows
// one label, and the game as the program makes it. Each reports the moment
// its window was first painted; the parent takes the time from before the
// start of the process to that moment, and the process's peak resident
// memory when it has ended. Medians and minima are printed.

#include "DialogProvider.h"
#include "GameFlow.h"
#include "GameState.h"
#include "BoardFonts.h"
#include "LoadedWindows.h"
#include "MainWindow.h"
#include "PosixInputFiles.h"
#include "ProgramLook.h"
#include "QtDialogs.h"
#include "QtFileDialog.h"
#include "QtProgram.h"
#include "QuestionLoader.h"
#include "SampleFolder.h"
#include "SettingsStore.h"

#include <QApplication>
#include <QLabel>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

long long Now()
{
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<long long>(t.tv_sec) * 1000000000LL + t.tv_nsec;
}

// Reports the first paint of `widget` once it is done, then quits.
class FirstPaint : public QObject {
public:
    explicit FirstPaint(QWidget& widget) { widget.installEventFilter(this); }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && !seen_) {
            seen_ = true;
            QMetaObject::invokeMethod(
                qApp,
                [] {
                    std::printf("%lld\n", Now());
                    std::fflush(stdout);
                    QCoreApplication::quit();
                },
                Qt::QueuedConnection);
        }
        return false;
    }

private:
    bool seen_ = false;
};

int Bare(int argc, char** argv)
{
    QApplication application(argc, argv);
    QLabel label(QStringLiteral("ordavia"));
    FirstPaint paint(label);
    label.show();
    return application.exec();
}

// The objects as the program makes them, up to its title screen.
int Game(int argc, char** argv)
{
    using namespace ordavia;
    using namespace ordavia::ui;
    PreferJapaneseFallbackFonts();
    QApplication application(argc, argv);
    SetUpProgramLook(application);
    ModalDialogProvider provider;
    QtDialogs dialogs(provider);
    QtFileDialog fileDialog(provider, SampleFolder());
    PosixInputFiles files;
    QtProgram program;
    SettingsStore settings;
    LoadedWindows windows;
    GameState state;
    MainWindow window({dialogs, program, settings, windows});
    QuestionLoader loader(state, window.Questions(), fileDialog, files, dialogs, program);
    GameFlow flow(state, window.Questions(), window, dialogs, loader, {nullptr, [&window] { window.ConfirmQuit(); }});
    QObject::connect(&window, &MainWindow::Loaded, &window, [&] { flow.Reset(); });
    FirstPaint paint(*window.Client());
    window.Load();
    window.show();
    return application.exec();
}

struct Sample {
    double startupMs = 0;
    double peakMiB = 0;
    bool ok = false;
};

Sample Run(const std::string& self, const char* mode)
{
    int out[2];
    if (pipe(out) != 0)
        return {};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    std::vector<char*> args{const_cast<char*>(self.c_str()), const_cast<char*>(mode), nullptr};

    const long long started = Now();
    pid_t child = 0;
    const int spawned = posix_spawn(&child, self.c_str(), &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    if (spawned != 0) {
        close(out[0]);
        return {};
    }
    std::string reported;
    char buffer[64];
    for (ssize_t n; (n = read(out[0], buffer, sizeof buffer)) > 0;)
        reported.append(buffer, static_cast<std::size_t>(n));
    close(out[0]);
    int status = 0;
    rusage usage{};
    wait4(child, &status, 0, &usage);

    Sample sample;
    const long long painted = std::atoll(reported.c_str());
    sample.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0 && painted > started;
    sample.startupMs = static_cast<double>(painted - started) / 1e6;
    sample.peakMiB = static_cast<double>(usage.ru_maxrss) / 1024.0; // KiB on Linux
    return sample;
}

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc == 2 && std::strcmp(argv[1], "--bare") == 0)
        return Bare(argc, argv);
    if (argc == 2 && std::strcmp(argv[1], "--game") == 0)
        return Game(argc, argv);

    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 10;
    if (std::getenv("DISPLAY") == nullptr && std::getenv("WAYLAND_DISPLAY") == nullptr)
        setenv("QT_QPA_PLATFORM", "offscreen", 0);
    const char* platform = std::getenv("QT_QPA_PLATFORM");
    char self[4096];
    const ssize_t length = readlink("/proc/self/exe", self, sizeof self - 1);
    if (length <= 0)
        return 1;
    self[length] = '\0';

    std::vector<double> time[2], memory[2];
    const char* modes[2] = {"--bare", "--game"};
    for (int round = 0; round < rounds; ++round) {
        for (int m = 0; m < 2; ++m) {
            const Sample s = Run(self, modes[m]);
            if (!s.ok) {
                std::fprintf(stderr, "run %s failed\n", modes[m]);
                return 1;
            }
            time[m].push_back(s.startupMs);
            memory[m].push_back(s.peakMiB);
        }
    }

    std::printf("platform %s, %d rounds, each a fresh process\n", platform ? platform : "(default)", rounds);
    std::printf("%-34s %12s %12s %14s\n", "", "median ms", "min ms", "peak RSS MiB");
    const char* names[2] = {"bare window, one label", "ordavia, title screen"};
    for (int m = 0; m < 2; ++m)
        std::printf("%-34s %12.1f %12.1f %14.1f\n", names[m], Median(time[m]),
                    *std::min_element(time[m].begin(), time[m].end()), Median(memory[m]));
    std::printf("%-34s %12.1f %12s %14.1f\n", "ordavia beyond the bare window", Median(time[1]) - Median(time[0]), "",
                Median(memory[1]) - Median(memory[0]));
    return 0;
}
