#pragma once

// Start-up to the first painted window, each contender in fresh processes,
// one at a time and in turn. Each child reports the moment its window was
// first painted; the parent takes the time from before the start of the
// process to that moment, and the process's peak resident memory when it has
// ended. Medians and minima are printed, and how far a contender lies
// beyond the one it is held against.

#include <QApplication>
#include <QEvent>
#include <QLabel>
#include <QWidget>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace ordavia::bench {

inline long long Now()
{
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<long long>(t.tv_sec) * 1000000000LL + t.tv_nsec;
}

// The moment a child's window was first painted, as its only output.
inline void PrintNow()
{
    std::printf("%lld\n", Now());
    std::fflush(stdout);
}

// Once the first paint of `widget` is done, runs `report`, then quits.
class FirstPaint : public QObject {
public:
    explicit FirstPaint(QWidget& widget, std::function<void()> report = PrintNow) : report_(std::move(report))
    {
        widget.installEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && !seen_) {
            seen_ = true;
            QMetaObject::invokeMethod(
                qApp,
                [this] {
                    report_();
                    QCoreApplication::quit();
                },
                Qt::QueuedConnection);
        }
        return false;
    }

private:
    std::function<void()> report_;
    bool seen_ = false;
};

// The floor every start-up stands on: a window that shows one label.
inline int BareWindow(int argc, char** argv)
{
    QApplication application(argc, argv);
    QLabel label(QStringLiteral("ordavia"));
    FirstPaint paint(label);
    label.show();
    return application.exec();
}

// A child run to its end, with `mode` as its one argument: what it printed,
// whether it ended well, when it was started, its peak resident memory, and
// what it said on stderr, which is kept aside so that only a failed child's
// warnings show.
struct ChildRun {
    std::string printed;
    bool ok = false;
    long long started = 0;
    double peakMiB = 0;
    std::string errors;
};

inline ChildRun RunChild(const std::string& program, const char* mode)
{
    ChildRun run;
    int out[2];
    if (pipe(out) != 0)
        return run;
    char errors[] = "/tmp/ordavia_bench.XXXXXX";
    const int errorFile = mkstemp(errors);
    if (errorFile >= 0)
        unlink(errors);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    if (errorFile >= 0)
        posix_spawn_file_actions_adddup2(&actions, errorFile, STDERR_FILENO);
    std::vector<char*> args{const_cast<char*>(program.c_str()), const_cast<char*>(mode), nullptr};

    run.started = Now();
    pid_t child = 0;
    const int spawned = posix_spawn(&child, program.c_str(), &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    if (spawned == 0) {
        char buffer[256];
        for (ssize_t n; (n = read(out[0], buffer, sizeof buffer)) > 0;)
            run.printed.append(buffer, static_cast<std::size_t>(n));
        int status = 0;
        rusage usage{};
        wait4(child, &status, 0, &usage);
        run.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
        run.peakMiB = static_cast<double>(usage.ru_maxrss) / 1024.0; // KiB on Linux
    }
    close(out[0]);
    if (errorFile >= 0) {
        char buffer[4096];
        lseek(errorFile, 0, SEEK_SET);
        for (ssize_t n; (n = read(errorFile, buffer, sizeof buffer)) > 0;)
            run.errors.append(buffer, static_cast<std::size_t>(n));
        close(errorFile);
    }
    return run;
}

// The parent's side: the offscreen platform unless a display is there, and
// this program's own path, which its children are started from; empty when
// it cannot be known.
inline std::string PrepareParent()
{
    if (std::getenv("DISPLAY") == nullptr && std::getenv("WAYLAND_DISPLAY") == nullptr)
        setenv("QT_QPA_PLATFORM", "offscreen", 0);
    char self[4096];
    const ssize_t length = readlink("/proc/self/exe", self, sizeof self - 1);
    return length > 0 ? std::string(self, static_cast<std::size_t>(length)) : std::string();
}

inline const char* PlatformName()
{
    const char* platform = std::getenv("QT_QPA_PLATFORM");
    return platform != nullptr ? platform : "(default)";
}

inline double Median(std::vector<double> values)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

inline double Min(const std::vector<double>& values)
{
    return values.empty() ? 0 : *std::min_element(values.begin(), values.end());
}

// One way of starting: the flag its child runs under, its name in the
// table, and what the child does; `program` is another executable that
// knows the flag, or empty for this one; `against` the index of the
// contender it is held against, or -1.
struct Contender {
    const char* flag;
    const char* name;
    std::function<int(int, char**)> start;
    std::string program;
    int against = -1;
};

// The child's part, when argv[1] is the flag of a contender that this
// program starts; nothing when this is the parent.
inline std::optional<int> StartChild(int argc, char** argv, const std::vector<Contender>& contenders)
{
    if (argc != 2)
        return std::nullopt;
    for (const Contender& contender : contenders) {
        if (std::strcmp(argv[1], contender.flag) != 0)
            continue;
        if (!contender.start) {
            std::fprintf(stderr, "%s is started by %s\n", contender.flag, contender.program.c_str());
            return 2;
        }
        return contender.start(argc, argv);
    }
    return std::nullopt;
}

// The parent's part: `rounds` (argv[1], 10 by default) of every contender
// in turn, each in a fresh process; every contender's runs, or nothing when
// one failed, having said so.
struct Rounds {
    int count = 0;
    std::vector<std::vector<ChildRun>> runs; // by contender, then by round
};
inline std::optional<Rounds> RunRounds(int argc, char** argv, const std::vector<Contender>& contenders)
{
    const std::string self = PrepareParent();
    if (self.empty())
        return std::nullopt;
    Rounds rounds;
    rounds.count = argc > 1 ? std::max(1, std::atoi(argv[1])) : 10;
    rounds.runs.resize(contenders.size());
    for (int round = 0; round < rounds.count; ++round) {
        for (std::size_t m = 0; m < contenders.size(); ++m) {
            const std::string program = contenders[m].program.empty() ? self : contenders[m].program;
            ChildRun run = RunChild(program, contenders[m].flag);
            if (!run.ok) {
                std::fprintf(stderr, "run %s failed\n%s", contenders[m].flag, run.errors.c_str());
                return std::nullopt;
            }
            rounds.runs[m].push_back(std::move(run));
        }
    }
    return rounds;
}

// The table: each contender's median and least start-up time and its median
// peak memory, then how far each lies beyond the one it is held against.
// The width of its first column, for lines that follow it.
inline int PrintStartups(int rounds, const std::vector<Contender>& contenders,
                         const std::vector<std::vector<double>>& ms, const std::vector<std::vector<double>>& peakMiB)
{
    const auto beyond = [&contenders](std::size_t m) {
        return std::string(contenders[m].name) + " beyond " +
               contenders[static_cast<std::size_t>(contenders[m].against)].name;
    };
    int width = 0;
    for (std::size_t m = 0; m < contenders.size(); ++m)
        width = std::max(
            width, static_cast<int>(contenders[m].against < 0 ? std::strlen(contenders[m].name) : beyond(m).size()));
    std::printf("platform %s, %d rounds, each a fresh process\n", PlatformName(), rounds);
    std::printf("%-*s %12s %12s %14s\n", width, "", "median ms", "min ms", "peak RSS MiB");
    for (std::size_t m = 0; m < contenders.size(); ++m)
        std::printf("%-*s %12.1f %12.1f %14.1f\n", width, contenders[m].name, Median(ms[m]), Min(ms[m]),
                    Median(peakMiB[m]));
    for (std::size_t m = 0; m < contenders.size(); ++m) {
        if (contenders[m].against < 0)
            continue;
        const auto base = static_cast<std::size_t>(contenders[m].against);
        std::printf("%-*s %12.1f %12s %14.1f\n", width, beyond(m).c_str(), Median(ms[m]) - Median(ms[base]), "",
                    Median(peakMiB[m]) - Median(peakMiB[base]));
    }
    return width;
}

// A child prints the moment of its first paint; the time is from before
// its start.
inline int CompareStartups(int argc, char** argv, const std::vector<Contender>& contenders)
{
    if (const std::optional<int> child = StartChild(argc, argv, contenders))
        return *child;
    const std::optional<Rounds> rounds = RunRounds(argc, argv, contenders);
    if (!rounds)
        return 1;
    std::vector<std::vector<double>> ms(contenders.size()), peakMiB(contenders.size());
    for (std::size_t m = 0; m < contenders.size(); ++m) {
        for (const ChildRun& run : rounds->runs[m]) {
            const long long painted = std::atoll(run.printed.c_str());
            if (painted <= run.started) {
                std::fprintf(stderr, "run %s printed no first paint\n%s", contenders[m].flag, run.errors.c_str());
                return 1;
            }
            ms[m].push_back(static_cast<double>(painted - run.started) / 1e6);
            peakMiB[m].push_back(run.peakMiB);
        }
    }
    PrintStartups(rounds->count, contenders, ms, peakMiB);
    return 0;
}

} // namespace ordavia::bench
