// The real starter, with small programs made for each test: shell scripts
// on POSIX, copies of a program of the tests' own on Windows.

#include "SystemProgramStarter.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>

#include <optional>

#ifndef _WIN32
#include <fcntl.h>
#include <unistd.h>
#endif

using ordavia::about::SystemProgramStarter;

namespace {

// A program at path that writes how many arguments it was given ("arguments
// N") into its report, and where that report goes.
struct TestProgram {
    QString path;
    QString report;
};

#ifdef _WIN32

// A copy of StartedProgram.cpp's program, which reports beside itself.
std::optional<TestProgram> MakeProgram(const QString& path)
{
    const QString original =
        QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("ordavia_started_program.exe"));
    if (!QFile::copy(original, path))
        return std::nullopt;
    return TestProgram{path, path + QStringLiteral(".started")};
}

#else

std::optional<TestProgram> MakeProgram(const QString& path)
{
    const QString report = QFileInfo(path).dir().filePath(QStringLiteral("report"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return std::nullopt;
    const QByteArray script = "#!/bin/sh\necho \"arguments $#\" > '" + report.toUtf8() + "'\n";
    if (file.write(script) != script.size())
        return std::nullopt;
    file.close();
    if (!file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner))
        return std::nullopt;
    return TestProgram{path, report};
}

#endif

// The report's lines, once the program has written it; it runs on its own,
// so this waits a bounded time.
QList<QByteArray> Report(const TestProgram& program)
{
    QFile reported(program.report);
    if (!QTest::qWaitFor([&] { return reported.exists() && reported.size() > 0; }, 10000))
        return {};
    if (!reported.open(QIODevice::ReadOnly))
        return {};
    return reported.readAll().trimmed().split('\n');
}

} // namespace

class SystemProgramStarterTest : public QObject {
    Q_OBJECT

private slots:
    void startsTheWholePathWithoutArguments_data();
    void startsTheWholePathWithoutArguments();
    void reportsWhatCannotStart();
    void fileExists();
#ifdef _WIN32
    void startsInANormalWindowWithTheFocus();
#else
    void runsOnItsOwnHoldingNoneOfTheGamesFiles();
#endif
};

void SystemProgramStarterTest::startsTheWholePathWithoutArguments_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("plain") << QStringLiteral("sysinfo");
    // A shell would split these, expand them, or run the second half.
    QTest::newRow("spaces") << QStringLiteral("system info tool");
#ifdef _WIN32
    // The command interpreter's own characters; Windows allows no quotes
    // in a name.
    QTest::newRow("shell characters") << QStringLiteral("info;false %PATH% ^& (x) 'q' !y! ,z");
#else
    QTest::newRow("shell characters") << QStringLiteral("info;false $HOME 'q' \"d\" `x` &");
#endif
    QTest::newRow("Japanese") << QStringLiteral(u"ｼｽﾃﾑ情報");
}

void SystemProgramStarterTest::startsTheWholePathWithoutArguments()
{
    QFETCH(QString, name);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const std::optional<TestProgram> program = MakeProgram(dir.filePath(name));
    QVERIFY(program);

    SystemProgramStarter starter;
    QVERIFY(starter.Start(program->path.toStdString()));
    QCOMPARE(Report(*program).value(0), QByteArray("arguments 0"));
}

void SystemProgramStarterTest::reportsWhatCannotStart()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QFile plain(dir.filePath(QStringLiteral("not a program.txt")));
    QVERIFY(plain.open(QIODevice::WriteOnly));
    plain.write("text\n");
    plain.close();

    SystemProgramStarter starter;
    QVERIFY(!starter.Start(""));
    QVERIFY(!starter.Start(dir.filePath(QStringLiteral("missing")).toStdString()));
    QVERIFY(!starter.Start(dir.path().toStdString()));
    QVERIFY(!starter.Start(plain.fileName().toStdString()));
}

void SystemProgramStarterTest::fileExists()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QFile file(dir.filePath(QStringLiteral("MSINFO32.EXE")));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();

    SystemProgramStarter starter;
    QVERIFY(starter.FileExists(file.fileName().toStdString()));
    QVERIFY(!starter.FileExists(dir.path().toStdString())); // a folder
    QVERIFY(!starter.FileExists(dir.filePath(QStringLiteral("missing")).toStdString()));
    QVERIFY(!starter.FileExists(""));
}

#ifdef _WIN32
// As the system-information tool is started from a button: told to show a
// normal window, which comes up in front with the focus. Only the run for
// the windows platform has a screen; the others' sessions have none, and the
// program makes no window there.
void SystemProgramStarterTest::startsInANormalWindowWithTheFocus()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const std::optional<TestProgram> program = MakeProgram(dir.filePath(QStringLiteral("tool.exe")));
    QVERIFY(program);
    const bool screen = QGuiApplication::platformName() == QLatin1String("windows");
    // The game's window is in front when its button is pressed, and gives
    // the foreground away to the tool.
    QWidget game;
    if (screen) {
        game.show();
        game.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&game));
    }
    SystemProgramStarter starter;
    QVERIFY(starter.Start(program->path.toStdString()));
    const QList<QByteArray> report = Report(*program);
    QCOMPARE(report.mid(0, 3), (QList<QByteArray>{"arguments 0", "show-window 1", "show 1"}));
    if (screen)
        QCOMPARE(report.mid(3), (QList<QByteArray>{"placement 1", "foreground 1"}));
    else
        QCOMPARE(report.size(), 3);
}
#endif

#ifndef _WIN32
// A descriptor the game left inheritable (as a library may) stays with the
// game, and the tool leads a session of its own, so that the game's end
// takes nothing of it along.
void SystemProgramStarterTest::runsOnItsOwnHoldingNoneOfTheGamesFiles()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString held = dir.filePath(QStringLiteral("held question file"));
    const QString report = dir.filePath(QStringLiteral("report"));
    QFile file(held);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QVERIFY(::fcntl(file.handle(), F_SETFD, 0) == 0);
    const QString tool = dir.filePath(QStringLiteral("tool"));
    QFile script(tool);
    QVERIFY(script.open(QIODevice::WriteOnly));
    script.write("#!/bin/sh\n{ ps -o sid= -p $$; readlink /proc/$$/fd/*; } > '" + report.toUtf8() +
                 ".part'\n"
                 "mv '" +
                 report.toUtf8() + ".part' '" + report.toUtf8() + "'\n");
    script.close();
    QVERIFY(script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));

    SystemProgramStarter starter;
    QVERIFY(starter.Start(tool.toStdString()));
    const QList<QByteArray> lines = Report(TestProgram{tool, report});
    QVERIFY(!lines.isEmpty());
    QVERIFY(lines.first().trimmed().toLongLong() != ::getsid(0));
    QVERIFY2(!lines.contains(held.toUtf8()), lines.join('\n').constData());
}
#endif

QTEST_MAIN(SystemProgramStarterTest)

#include "SystemProgramStarterTest.moc"
