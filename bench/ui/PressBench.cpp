// From a press of a board button to the next screen painted: an answer that
// brings the next question, the twentieth answer (the rating and the result
// screen), a new start back to the title screen, and the start of a quiz.
// Each is pressed alternately with the mouse and with its key ("1" for the
// left button, "2" for the middle one), on the board as the program wires
// it, and timed on its own; what brings the board back to the screen before
// it (loading the quiz, the presses in between) is not. Prints the median,
// the 90th percentile and the worst of all presses of a kind, and the first
// one in the process, when the fonts of a screen not shown before are
// loaded. Asserts nothing. Run by hand: ordavia_press_bench [quizzes].

#include "ActiveWindow.h"
#include "BoardFonts.h"
#include "ProgramHarness.h"
#include "TestQuizzes.h"

#include <QTest>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <vector>

using namespace ordavia;
using namespace ordavia::uitest;

namespace {

// Sees the window's update request, in which the toolkit paints whatever
// the press changed, and the paints it brings.
class UpdateSeen : public QObject {
public:
    bool seen = false;
    int paints = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::UpdateRequest)
            seen = true;
        else if (event->type() == QEvent::Paint)
            ++paints;
        return false;
    }
};

enum class Via { Mouse, Key };

enum class Kind { Start, Question, LastAnswer, NewStart };

const char* NameOf(Kind kind)
{
    switch (kind) {
    case Kind::Start: return "start: title -> question 1";
    case Kind::Question: return "answer -> next question";
    case Kind::LastAnswer: return "20th answer -> rating, result";
    case Kind::NewStart: return "new start: result -> title";
    }
    return "";
}

struct Board {
    QTemporaryDir folder;
    QString quiz;
    ProgramHarness game;
    UpdateSeen updates;

    Board()
    {
        quiz = WriteQuiz(folder.path(), QStringLiteral("押す.dat"));
        game.Start();
        game.window.activateWindow();
        if (!WaitActive(game.window))
            qFatal("the board never became the active window, so its keys would not reach it");
        qApp->installEventFilter(&updates);
        Settle();
    }

    // Every event waiting handled, the last paint included.
    static void Settle()
    {
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
    }

    // A press and the repaint it brings; the microseconds they took.
    double Press(BoardButton button, Via via)
    {
        updates.seen = false;
        updates.paints = 0;
        const auto start = std::chrono::steady_clock::now();
        if (via == Via::Mouse) {
            QWidget* widget = game.window.Widget(ElementOf(button));
            QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center());
        } else {
            const int key = Qt::Key_1 + static_cast<int>(PositionOf(button));
            QTest::keyClick(&game.window, static_cast<Qt::Key>(key));
        }
        for (int spins = 0; !updates.seen && spins < 1000; ++spins)
            QCoreApplication::processEvents();
        const auto end = std::chrono::steady_clock::now();
        if (!updates.seen || updates.paints == 0)
            qFatal("a press painted nothing");
        return std::chrono::duration<double, std::micro>(end - start).count();
    }

    // Untimed: the quiz loaded on the title screen.
    void Load()
    {
        if (game.loader.LoadPath(quiz.toStdString()) != QuestionLoader::Outcome::Loaded)
            qFatal("the quiz did not load");
        Settle();
    }
};

struct Figures {
    std::vector<double> times;
    double first = -1;
};

void Print(const char* name, const char* via, Figures figures)
{
    std::vector<double>& times = figures.times;
    if (times.empty())
        return;
    std::sort(times.begin(), times.end());
    const auto at = [&times](double share) {
        return times[std::min(times.size() - 1, static_cast<std::size_t>(share * static_cast<double>(times.size())))];
    };
    std::printf("%-32s %-6s %6zu %10.0f %10.0f %10.0f %10.0f\n", name, via, times.size(), at(0.5), at(0.9),
                times.back(), figures.first);
}

} // namespace

int main(int argc, char** argv)
{
    const int quizzes = argc > 1 ? std::max(1, std::atoi(argv[1])) : 100;
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    ui::PreferJapaneseFallbackFonts();
    int qtArgc = 1;
    QApplication application(qtArgc, argv);
    PrepareUiTests();
    auto board = std::make_unique<Board>();

    std::map<std::pair<Kind, Via>, Figures> figures;
    const auto note = [&figures](Kind kind, Via via, double micros) {
        Figures& f = figures[{kind, via}];
        if (f.first < 0)
            f.first = micros;
        f.times.push_back(micros);
    };
    for (int round = 0; round < quizzes; ++round) {
        const Via via = round % 2 == 0 ? Via::Mouse : Via::Key;
        board->Load();
        note(Kind::Start, via, board->Press(BoardButton::Left, via));
        while (board->game.state.questionNumber < QuestionRecords) {
            Board::Settle();
            note(Kind::Question, via, board->Press(BoardButton::Left, via));
        }
        Board::Settle();
        note(Kind::LastAnswer, via, board->Press(BoardButton::Left, via));
        Board::Settle();
        note(Kind::NewStart, via, board->Press(BoardButton::Middle, via));
        Board::Settle();
    }

    std::printf("platform %s, %d quizzes, pressed by mouse and by key in turn; microseconds\n",
                qPrintable(QGuiApplication::platformName()), quizzes);
    std::printf("%-32s %-6s %6s %10s %10s %10s %10s\n", "press to the next screen painted", "by", "count", "median",
                "p90", "worst", "first");
    for (Kind kind : {Kind::Start, Kind::Question, Kind::LastAnswer, Kind::NewStart}) {
        Print(NameOf(kind), "mouse", figures[{kind, Via::Mouse}]);
        Print(NameOf(kind), kind == Kind::NewStart ? "key 2" : "key 1", figures[{kind, Via::Key}]);
    }
    board.reset();
    return 0;
}
