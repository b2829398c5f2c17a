// What a click on a window's title bar asks of the window system, under a
// real one: weston, where the toolkit draws the title bar itself and its
// maximise button asks to maximise any window (run-on-weston.sh), and X11
// under openbox (run-on-openbox.sh). A window of fixed size keeps its size
// and the game runs on; the editor, which may be resized, maximises.

#include "ProgramHarness.h"
#include "UiTestSupport.h"

#include "EditorProgram.h"
#include "QtDialogs.h"

#include <QMessageBox>
#include <QTimer>
#include <QWindow>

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
