// What a click on a window's title bar asks of the window system, under a
// real one: weston, where the toolkit draws the title bar itself and its
// maximise button asks to maximise any window (run-on-weston.sh), and X11
// under openbox (run-on-openbox.sh). A window of fixed size keeps its size
// and the game runs on; the editor, which may be resized, maximises. Under
// weston, its own keys too (Super+Shift+M and F), which maximize or
// fullscreen whatever window has the keyboard: a fixed one survives them
// and shows whole on weston's screen again.

#include "ProgramHarness.h"
#include "UiTestSupport.h"

#include "EditorProgram.h"
#include "PreviewWindow.h"
#include "QtDialogs.h"

#include <QDir>
#include <QImage>
#include <QInputDialog>
#include <QMessageBox>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <QWindow>

#include <optional>

using namespace ordavia;
using namespace ordavia::uitest;

namespace {

// What the title bar's maximise button does.
void AskToMaximise(QWidget& window)
{
    window.windowHandle()->setWindowStates(window.windowHandle()->windowStates() ^ Qt::WindowMaximized);
}

// Waits until the window system has answered every request made so far: a
// window shown after them is shown once they are dealt with. The window is
// drawn anew all the while, so that whatever size the window system has
// given it reaches the screen at once.
bool WindowSystemAnswered(QWidget& window)
{
    QTimer redraw;
    QObject::connect(&redraw, &QTimer::timeout, &window, [&window] { window.repaint(); });
    redraw.start(0);
    QWidget probe;
    probe.resize(40, 30);
    probe.show();
    const bool exposed = QTest::qWaitForWindowExposed(&probe, 60000);
    QTest::qWait(0);
    return exposed;
}

// The X display weston runs in, where its own keys are pressed and its
// screen is seen; none elsewhere.
QString WestonDisplay()
{
    return qEnvironmentVariable("ORDAVIA_WESTON_X_DISPLAY");
}

// Runs xdotool on weston's X display; what it printed, or nothing when it
// failed.
std::optional<QString> OnWestonsDisplay(const QStringList& arguments)
{
    QProcess xdotool;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("DISPLAY"), WestonDisplay());
    xdotool.setProcessEnvironment(environment);
    xdotool.start(QStringLiteral("xdotool"), arguments);
    if (!xdotool.waitForFinished(60000) || xdotool.exitStatus() != QProcess::NormalExit || xdotool.exitCode() != 0)
        return std::nullopt;
    return QString::fromLocal8Bit(xdotool.readAllStandardOutput()).trimmed();
}

// Weston's own window on its X display.
QString WestonsWindow()
{
    const std::optional<QString> found =
        OnWestonsDisplay({QStringLiteral("search"), QStringLiteral("--class"), QStringLiteral("^Weston Compositor$")});
    return found ? found->split(QLatin1Char('\n')).front() : QString();
}

// Presses keys of weston's own, as a person at its keyboard: its window on
// the X display has the keyboard, and weston gives the keys to the window
// that has its own.
bool PressWestonsKeys(const QString& keys)
{
    const QString window = WestonsWindow();
    return !window.isEmpty() && OnWestonsDisplay({QStringLiteral("windowfocus"), QStringLiteral("--sync"), window}) &&
           OnWestonsDisplay({QStringLiteral("mousemove"), QStringLiteral("--window"), window, QStringLiteral("2"),
                             QStringLiteral("2")}) &&
           OnWestonsDisplay({QStringLiteral("key"), keys});
}

// What weston's screen shows now.
QImage WestonsScreen(const QString& folder)
{
    const QString window = WestonsWindow();
    if (window.isEmpty())
        return {};
    const QString file = QDir(folder).filePath(QStringLiteral("screen.png"));
    QProcess grab;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("DISPLAY"), WestonDisplay());
    environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
    grab.setProcessEnvironment(environment);
    grab.start(QStringLiteral(ORDAVIA_SCREEN_GRAB), {file, window});
    if (!grab.waitForFinished(60000) || grab.exitCode() != 0)
        return {};
    return QImage(file);
}

int Pixels(const QImage& image, QRgb colour)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            count += (image.pixel(x, y) & 0xFFFFFF) == (colour & 0xFFFFFF);
    return count;
}

// Whether weston's screen shows the window whole: the window's own board
// green, and no more black than the window draws itself (weston fills the
// screen black behind a fullscreen window, and the toolkit drew parts of
// one black). Looked at until it does, as weston draws at its next frames
// and fades its screen in as it starts. Empty, or what it shows.
QString ShowsWhole(QWidget& window, const QString& folder)
{
    const QImage own = window.grab().toImage();
    const QRgb green = qRgb(0x00, 0x40, 0x00);
    const QRgb black = qRgb(0, 0, 0);
    QString seen;
    const bool whole = QTest::qWaitFor(
        [&] {
            const QImage screen = WestonsScreen(folder);
            if (screen.isNull()) {
                seen = QStringLiteral("weston's screen could not be read");
                return false;
            }
            const int greenSeen = Pixels(screen, green);
            const int blackSeen = Pixels(screen, black);
            seen = QStringLiteral("weston shows %1 of %2's %3 board green pixels, and %4 black ones to its %5")
                       .arg(greenSeen)
                       .arg(window.objectName())
                       .arg(Pixels(own, green))
                       .arg(blackSeen)
                       .arg(Pixels(own, black));
            return greenSeen >= Pixels(own, green) * 95 / 100 && blackSeen <= Pixels(own, black) + 2000;
        },
        30000);
    return whole ? QString() : seen;
}

// Weston's maximize and fullscreen keys (or some of them) on a fixed
// window: each state comes and goes, the window keeps its size, the connection lives, and weston's
// screen shows the window whole as before. Empty, or what went wrong.
QString SurvivesWestonsKeys(QWidget& window, const QString& folder, const QStringList& keysPressed)
{
    QWindow* handle = window.windowHandle();
    const QSize size = window.size();
    if (const QString shown = ShowsWhole(window, folder); !shown.isEmpty())
        return QStringLiteral("before the keys %1").arg(shown);
    for (const QString& keys : keysPressed) {
        if (!QTest::qWaitFor([&window] { return QApplication::activeWindow() == &window; }, 60000))
            return QStringLiteral("%1 never had weston's keyboard").arg(window.objectName());
        bool enlarged = false;
        const QMetaObject::Connection noted =
            QObject::connect(handle, &QWindow::windowStateChanged, [&enlarged](Qt::WindowState state) {
                enlarged = enlarged || state == Qt::WindowMaximized || state == Qt::WindowFullScreen;
            });
        // Pressed again while weston has not answered, as a person would.
        for (int attempt = 0; attempt < 3; ++attempt) {
            if (!PressWestonsKeys(keys))
                return QStringLiteral("xdotool could not press %1 on weston's display").arg(keys);
            if (QTest::qWaitFor([&enlarged] { return enlarged; }, 10000))
                break;
        }
        const bool back = QTest::qWaitFor(
            [&] {
                window.repaint(); // a commit in a state the window does not match ends the connection
                return enlarged && !(handle->windowStates() & (Qt::WindowMaximized | Qt::WindowFullScreen)) &&
                       window.size() == size;
            },
            60000);
        QObject::disconnect(noted);
        if (!back)
            return QStringLiteral("after %1 %2 is %3x%4, in the states %5")
                .arg(keys, window.objectName())
                .arg(window.width())
                .arg(window.height())
                .arg(int(handle->windowStates()));
        // Looked at until weston shows it whole: a window shown to wait
        // for weston would take its keyboard from the window.
        if (const QString shown = ShowsWhole(window, folder); !shown.isEmpty())
            return QStringLiteral("after %1 %2").arg(keys, shown);
    }
    return {};
}

} // namespace

class WindowFrameTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { PrepareUiTests(); }

    void theBoardKeepsItsSize()
    {
        ProgramHarness game;
        game.Start();
        QVERIFY(QTest::qWaitForWindowExposed(&game.window, 60000));
        const QSize size = game.window.size();
        AskToMaximise(game.window);
        QVERIFY(WindowSystemAnswered(game.window));
        QVERIFY(QTest::qWaitFor(
            [&] { return !game.window.windowHandle()->windowStates().testFlag(Qt::WindowMaximized); }, 60000));
        QCOMPARE(game.window.size(), size);
        QVERIFY(!game.window.isMaximized());
    }

    void aMessageBoxKeepsItsSize()
    {
        ProgramHarness game;
        game.Start();
        QVERIFY(QTest::qWaitForWindowExposed(&game.window, 60000));
        ui::ModalDialogProvider modal;
        ui::QtDialogs dialogs(modal, &game.window);
        QSize before;
        QSize after;
        bool maximised = true;
        ModalAnswerer answerer(
            [&](QWidget& box) {
                if (!QTest::qWaitForWindowExposed(&box, 60000)) {
                    box.close();
                    return;
                }
                before = box.size();
                AskToMaximise(box);
                if (WindowSystemAnswered(box) &&
                    QTest::qWaitFor([&] { return !box.windowHandle()->windowStates().testFlag(Qt::WindowMaximized); },
                                    60000))
                    maximised = false;
                after = box.size();
                box.close();
            },
            60000);
        dialogs.MsgBox("最大化できない箱です。", MessageButtons::OK, MessageIcon::None);
        QVERIFY(answerer.Answered());
        QVERIFY(!maximised);
        QCOMPARE(after, before);
    }

    // The board, the preview and the quit question under weston's own keys.
    void aFixedWindowSurvivesTheCompositorsOwnKeys()
    {
        if (WestonDisplay().isEmpty())
            QSKIP("only weston has keys of its own here (run it through run-on-weston.sh)");
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        ui::ModalDialogProvider modal;
        ProgramHarness game({}, &modal);
        game.Start();
        QVERIFY(QTest::qWaitForWindowExposed(&game.window, 60000));
        const QStringList both{QStringLiteral("super+shift+m"), QStringLiteral("super+shift+f")};
        QString failure = SurvivesWestonsKeys(game.window, folder.path(), both);
        QVERIFY2(failure.isEmpty(), qPrintable(failure));

        // The preview of a result: the handle name typed in its box.
        game.state.questionNumber = ResultQuestionNumber;
        ModalAnswerer named([](QWidget& box) {
            static_cast<QInputDialog&>(box).setTextValue(QStringLiteral("player"));
            static_cast<QInputDialog&>(box).accept();
        });
        game.outputs.ShowPreview();
        ui::PreviewWindow* preview = game.outputs.LoadedPreview();
        QVERIFY(preview != nullptr);
        QVERIFY(QTest::qWaitForWindowExposed(preview, 60000));
        failure = SurvivesWestonsKeys(*preview, folder.path(), both);
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
        preview->close();

        // "終了", its question open, answered No once it has survived;
        // weston makes no box fullscreen.
        ModalAnswerer asked(
            [&](QWidget& box) {
                if (QTest::qWaitForWindowExposed(&box, 60000))
                    failure = SurvivesWestonsKeys(box, folder.path(), {QStringLiteral("super+shift+m")});
                static_cast<QMessageBox&>(box).button(QMessageBox::No)->click();
            },
            60000);
        game.window.ConfirmQuit();
        QVERIFY(asked.Answered());
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
        QCOMPARE(game.fakeProgram.ends, 0);
    }

    void theEditorMaximises()
    {
        ScriptedProvider provider;
        editor::EditorProgram editor({provider, QString()});
        editor.Start();
        QVERIFY(QTest::qWaitForWindowExposed(&editor.window, 60000));
        const QSize size = editor.window.size();
        AskToMaximise(editor.window);
        QVERIFY(QTest::qWaitFor([&] { return editor.window.isMaximized() && editor.window.size() != size; }, 60000));
    }
};

QTEST_MAIN(WindowFrameTest)
#include "WindowFrameTest.moc"
