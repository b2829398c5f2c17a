// The real editor on a real X display (run-on-openbox.sh), a person's keys
// sent through XTEST: unsaved edits, then the program killed (SIGKILL, no
// chance to do anything) or told to end (SIGTERM, as a logout does), then
// a new start, which offers the edits back; restored and saved, they are in
// the file. Each editor runs with a state folder of the test's own.

#include "UiTestSupport.h"

#include "EditorRig.h"
#include "QuestionFile.h"
#include "QuestionFileMaker.h"
#include "Recovery.h"
#include "RunTool.h"

#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>

#include <csignal>

#include <sys/wait.h>
#include <unistd.h>

using namespace ordavia;
using namespace ordavia::uitest;

namespace {

Ran Xdotool(const QStringList& arguments)
{
    return RunTool(QStringLiteral("xdotool"), arguments);
}

bool Keys(const QStringList& keys)
{
    return Xdotool(QStringList{QStringLiteral("key"), QStringLiteral("--delay"), QStringLiteral("150")} + keys).ok;
}

// The real editor, with its state and settings in `home`.
class Editor {
public:
    Editor(const QTemporaryDir& home, const QStringList& arguments)
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("HOME"), home.filePath(QStringLiteral("home")));
        environment.insert(QStringLiteral("XDG_STATE_HOME"), home.filePath(QStringLiteral("state")));
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral("config")));
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        process_.setProcessEnvironment(environment);
        process_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process_.start(QStringLiteral(ORDAVIA_EDITOR_PROGRAM), arguments);
        process_.waitForStarted(60000);
    }
    ~Editor()
    {
        if (process_.state() != QProcess::NotRunning) {
            process_.kill();
            process_.waitForFinished(10000);
        }
    }
    Editor(const Editor&) = delete;
    Editor& operator=(const Editor&) = delete;

    // The program's visible windows, the newest last; waits until there
    // are `count` of them.
    QStringList Windows(int count)
    {
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < 60000 && process_.state() == QProcess::Running) {
            const Ran found = Xdotool({QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                                       QStringLiteral("--pid"), QString::number(process_.processId())});
            const QStringList windows = found.output.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
            if (found.ok && windows.size() >= count)
                return windows;
            QTest::qWait(200);
        }
        return {};
    }
    // Gives the keyboard to the newest of `count` windows.
    bool Activate(int count)
    {
        const QStringList windows = Windows(count);
        return !windows.isEmpty() &&
               Xdotool({QStringLiteral("windowactivate"), QStringLiteral("--sync"), windows.back()}).ok;
    }
    void Signal(int number) { ::kill(static_cast<pid_t>(process_.processId()), number); }
    // How the program ended: the signal that ended it, or 0.
    int EndedBy()
    {
        if (!process_.waitForFinished(60000))
            return -1;
        return process_.exitStatus() == QProcess::CrashExit ? Terminated() : 0;
    }

private:
    // QProcess tells a crash without its signal; the status the system gave
    // is what the shell would show.
    int Terminated() const { return process_.exitCode(); }

    QProcess process_;
};

QStringList Copies(const QString& folder)
{
    return QDir(folder).entryList({QStringLiteral("*.json")}, QDir::Files);
}

// Whether the folder holds one copy, and it reads.
bool CopyReads(const QString& folder)
{
    const QStringList copies = Copies(folder);
    return copies.size() == 1 && editor::ReadCopy(ReadBytes(QDir(folder).filePath(copies.front())));
}

} // namespace

class EditorRecoveryTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { PrepareUiTests(); }

    void editsComeBackAfterTheEditorWasEnded_data();
    void editsComeBackAfterTheEditorWasEnded();
};

void EditorRecoveryTest::editsComeBackAfterTheEditorWasEnded_data()
{
    QTest::addColumn<int>("signal");
    QTest::newRow("SIGKILL") << int(SIGKILL);
    QTest::newRow("SIGTERM") << int(SIGTERM);
    QTest::newRow("SIGHUP") << int(SIGHUP);
}

void EditorRecoveryTest::editsComeBackAfterTheEditorWasEnded()
{
    QFETCH(int, signal);
    QTemporaryDir home;
    const QString quiz = CopyOfSample(home);
    const QString recovery = home.filePath(QStringLiteral("state/ordavia/recovery"));
    {
        Editor editor(home, {quiz});
        QVERIFY2(editor.Activate(1), "the editor's window never showed");
        // Question 1 typed anew, as a person types it into the table.
        QVERIFY(Keys({QStringLiteral("ctrl+Home"), QStringLiteral("r"), QStringLiteral("e"), QStringLiteral("s"),
                      QStringLiteral("t"), QStringLiteral("o"), QStringLiteral("r"), QStringLiteral("e"),
                      QStringLiteral("d"), QStringLiteral("Return")}));
        if (signal == SIGKILL) {
            // Nothing to do on the way out: the copy must be there already,
            // whole (the file is made empty, for the user alone, before the
            // copy replaces it).
            QVERIFY(QTest::qWaitFor([&recovery] { return CopyReads(recovery); }, 10000));
        } else {
            // Before the copy a moment after the change: the signal writes it.
            QVERIFY(Copies(recovery).isEmpty());
        }
        editor.Signal(signal);
        QCOMPARE(editor.EndedBy(), signal);
    }
    QCOMPARE(Copies(recovery).size(), 1);

    // A new start offers the edits back: 復元する, the default; then 上書き保存.
    Editor again(home, {});
    QVERIFY2(again.Activate(2), "no offer of the edits showed");
    QVERIFY(Keys({QStringLiteral("Return")}));
    QVERIFY(again.Activate(1));
    QVERIFY(Keys({QStringLiteral("ctrl+s")}));
    QVERIFY(QTest::qWaitFor(
        [&quiz] { return dat::ReadQuestionBytes(ReadBytes(quiz).toStdString()).table(1, 0) == Cell("restored"); },
        30000));
    QVERIFY(QTest::qWaitFor([&recovery] { return Copies(recovery).isEmpty(); }, 10000));
    QVERIFY(Keys({QStringLiteral("ctrl+q")}));
    QCOMPARE(again.EndedBy(), 0);
}

QTEST_MAIN(EditorRecoveryTest)
#include "EditorRecoveryTest.moc"
