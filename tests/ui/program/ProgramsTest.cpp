// Each program as its composition makes it: a board press that fails on the
// way is told and the game runs on, and every box and file dialog of the
// game and of the editor sits on its program's window.

#include "TestQuizzes.h"
#include "UiTestSupport.h"

#include "ConsoleProgram.h"
#include "EditorProgram.h"
#include "FakeProgram.h"
#include "FileWriter.h"
#include "GameProgram.h"
#include "PdfPrinters.h"
#include "ProgramCommandLine.h"
#include "SystemProgramStarter.h"
#include "SystemRegistry.h"

#include <QProcess>
#include <QWindow>

#include <cstdio>
#include <sstream>
#include <stdexcept>

using namespace ordavia;
using namespace ordavia::uitest;

namespace {

// Set in a child of this test: which program's start it goes through.
constexpr char ChildVariable[] = "ORDAVIA_PROGRAMS_TEST_CHILD";

// A save that fails as nothing in the program expects.
class BrokenWriter : public ui::FileWriter {
public:
    CheckResult Check(const std::string&, const HeldFiles&) override { throw std::runtime_error("disk on fire"); }
    ReplaceResult Replace(ReplaceTarget, std::string_view, const HeldFiles&) override
    {
        throw std::runtime_error("disk on fire");
    }
};

// The game with boxes answered in place, and what it is made from.
struct Game {
    ScriptedProvider provider;
    testing::FakeProgram end;
    PdfPrinters printers;
    ui::SaveFileWriter goodWriter;
    BrokenWriter brokenWriter;
    about::SystemRegistry registry;
    about::SystemProgramStarter starter;
    ui::GameProgram program;

    explicit Game(bool broken = false)
        : program({provider, end, printers, broken ? static_cast<ui::FileWriter&>(brokenWriter) : goodWriter, registry,
                   starter, QString()})
    {
        program.Start();
    }

    void Press(BoardButton button) { static_cast<QAbstractButton*>(program.window.Widget(ElementOf(button)))->click(); }
};

// Notes the window a dialog belongs to, and closes it.
ScriptedProvider::Answer NoteOwner(QWidget*& owner)
{
    return [&owner](QDialog& dialog) {
        owner = dialog.parentWidget();
        dialog.reject();
        return static_cast<int>(QDialog::Rejected);
    };
}

} // namespace

class ProgramsTest : public QObject {
    Q_OBJECT

private:
    QTemporaryDir folder_;

private slots:
    void initTestCase()
    {
        PrepareUiTests();
        QVERIFY(folder_.isValid());
    }

    void init() { RemoveSettings(); }

    void aFailingPressIsToldAndTheGameRunsOn()
    {
        Game game(true);
        game.provider.answers.push_back(Choose(WriteQuiz(folder_.path(), QStringLiteral("壊れた保存.dat"))));
        game.Press(BoardButton::Middle);
        game.Press(BoardButton::Left);
        for (int n = 1; n <= 20; ++n)
            game.Press(BoardButton::Left);
        QCOMPARE(game.program.state.screen, Screen::Result);

        game.provider.answers.push_back(Choose(folder_.filePath(QStringLiteral("結果.txt"))));
        game.provider.answers.push_back(Press(QMessageBox::Ok));
        game.Press(BoardButton::Left); // 結果保存, whose write throws
        const ShownDialog& told = game.provider.shown.back();
        QCOMPARE(told.text, QStringLiteral("問題が発生したため、操作を中止しました。"));
        QCOMPARE(told.icon, QMessageBox::Warning);
        QCOMPARE(game.program.state.screen, Screen::Result);

        game.Press(BoardButton::Middle); // 新規開始
        QCOMPARE(game.program.state.screen, Screen::Title);
        QCOMPARE(game.provider.unexpected, 0);
        QCOMPARE(game.end.ends, 0);
    }

    // The window has the program's icon, and the program has it for every
    // window: where the window system draws the title bar (Wayland), it
    // shows the window's.
    // Run once more on a laptop's screen at twice the pixel density
    // (laptop-screen-2x.json): each program's window opens on the screen,
    // not above its top edge.
    void eachProgramsWindowOpensOnTheScreen()
    {
        // Without a window manager the toolkit leaves a window at the
        // screen's corner, its frame beyond it: only the small screen tells.
        if (QGuiApplication::primaryScreen()->availableGeometry().height() > 600)
            QSKIP("Run on a laptop's screen (laptop-screen-2x.json).");
        Game game;
        QVERIFY(QTest::qWaitForWindowExposed(&game.program.window));
        ScriptedProvider provider;
        editor::EditorProgram editor({provider, QString()});
        editor.Start();
        QVERIFY(QTest::qWaitForWindowExposed(&editor.window));
        for (QWidget* window : std::initializer_list<QWidget*>{&game.program.window, &editor.window}) {
            const QRect room = window->screen()->availableGeometry();
            QVERIFY2(QTest::qWaitFor([&] { return room.contains(window->frameGeometry()); }),
                     qPrintable(QStringLiteral("%1: %2,%3 %4x%5 in %6x%7")
                                    .arg(window->objectName())
                                    .arg(window->frameGeometry().x())
                                    .arg(window->frameGeometry().y())
                                    .arg(window->frameGeometry().width())
                                    .arg(window->frameGeometry().height())
                                    .arg(room.width())
                                    .arg(room.height())));
        }
    }

    void bothProgramsShowTheProgramIcon()
    {
        const auto carriesTheIcon = [](QWidget& window) {
            return window.windowHandle() != nullptr && !window.windowHandle()->icon().isNull() &&
                   window.windowIcon().availableSizes().contains(QSize(32, 32)) &&
                   QApplication::windowIcon().availableSizes().contains(QSize(32, 32));
        };
        {
            Game game;
            QVERIFY(carriesTheIcon(game.program.window));
        }
        QApplication::setWindowIcon(QIcon());
        ScriptedProvider provider;
        editor::EditorProgram editor({provider, QString()});
        editor.Start();
        QVERIFY(carriesTheIcon(editor.window));
    }

    void boxesSitOnTheirProgramsWindow_data()
    {
        QTest::addColumn<QString>("program");
        QTest::addColumn<QString>("dialog");
        for (const char* program : {"game", "editor"})
            for (const char* dialog : {"message", "file"})
                QTest::addRow("%s, %s", program, dialog) << program << dialog;
    }

    void boxesSitOnTheirProgramsWindow()
    {
        QFETCH(QString, program);
        QFETCH(QString, dialog);
        const bool message = dialog == QLatin1String("message");
        QWidget* owner = nullptr;
        if (program == QLatin1String("game")) {
            Game game;
            game.provider.answers.push_back(NoteOwner(owner));
            game.Press(message ? BoardButton::Left : BoardButton::Middle); // no data yet, or the open dialog
            QCOMPARE(game.provider.shown.size(), std::size_t{1});
            QCOMPARE(game.provider.shown.front().kind, dialog);
            QCOMPARE(owner, &game.program.window);
        } else {
            ScriptedProvider provider;
            editor::EditorProgram editor({provider, QString()});
            editor.Start();
            provider.answers.push_back(NoteOwner(owner));
            if (message)
                editor.window.Open(folder_.filePath(QStringLiteral("ない.dat")).toStdString()); // says why not
            else
                editor.window.ExportSource();
            QCOMPARE(provider.shown.size(), std::size_t{1});
            QCOMPARE(provider.shown.front().kind, dialog);
            QCOMPARE(owner, &editor.window);
        }
    }

    // A name the system's command line holds reaches each program whole,
    // as its main reads it: on Windows that line is UTF-16, and the ANSI
    // argv beside it has no form for the last character, not even in code
    // page 932.
    void aNameOnTheCommandLineReachesEachProgram_data()
    {
        QTest::addColumn<QString>("program");
        QTest::newRow("game") << QStringLiteral("game");
        QTest::newRow("editor") << QStringLiteral("editor");
    }

    void aNameOnTheCommandLineReachesEachProgram()
    {
        QFETCH(QString, program);
        const QString quiz = WriteQuiz(folder_.path(), QStringLiteral("公平な問題𠮷.dat"));
        QProcess child;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QLatin1String(ChildVariable), program);
        child.setProcessEnvironment(environment);
        child.start(QCoreApplication::applicationFilePath(), {quiz});
        QVERIFY(child.waitForFinished(60000));
        QCOMPARE(child.exitStatus(), QProcess::NormalExit);
        const QStringList lines =
            QString::fromUtf8(child.readAllStandardOutput()).split(QRegularExpression(QStringLiteral("\r?\n")));
        QCOMPARE(child.exitCode(), 0);
        QCOMPARE(lines.value(0), QStringLiteral("file ") + quiz);
        if (program == QLatin1String("game"))
            QCOMPARE(lines.value(1), QStringLiteral("loaded 公平な問題𠮷"));
        else
            QCOMPARE(lines.value(1), QStringLiteral("opened ") + quiz);
    }
};

namespace {

// The child of aNameOnTheCommandLineReachesEachProgram: the command line as
// each program's main reads it, and the file it names opened as each
// program opens it. It says what it read and what it opened, in UTF-8.
int CommandLineChild(const QString& program, int argc, char** argv)
{
    const bool game = program == QLatin1String("game");
    ConsoleProgram console(argc, argv);
    const ui::CommandLine line = ui::ReadCommandLine(
        console.Arguments(), game ? ui::commandline::Game : ui::commandline::Editor, console.Out(), console.Err());
    if (line.exitStatus || !line.file)
        return 2;
    ui::ToolkitArguments toolkit(argc, argv, console.Arguments(), line);
    QApplication application(toolkit.Count(), toolkit.Values());
    QStandardPaths::setTestModeEnabled(true);
    std::printf("file %s\n", line.file->c_str());
    if (game) {
        Game started;
        started.program.Open(*line.file);
        // It loads once the window shows.
        if (!QTest::qWaitForWindowExposed(&started.program.window))
            return 3;
        QTest::qWait(0);
        if (started.program.state.quizLoaded)
            std::printf("loaded %s\n", DisplayText(started.program.state.dataName).c_str());
    } else {
        ScriptedProvider provider;
        editor::EditorProgram editor({provider, QString()});
        editor.Start();
        if (editor.window.Open(*line.file))
            std::printf("opened %s\n", editor.window.QuestionFilePath().c_str());
    }
    std::fflush(stdout);
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    if (const QString child = qEnvironmentVariable(ChildVariable); !child.isEmpty())
        return CommandLineChild(child, argc, argv);
    QApplication application(argc, argv);
    ProgramsTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "ProgramsTest.moc"
