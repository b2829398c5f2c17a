// The real starter, with small programs made for each test.

#include "QtProgramStarter.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using ordavia::about::QtProgramStarter;

namespace {

// A program that writes how many arguments it was given into a file beside
// itself.
bool MakeProgram(const QString& path, const QString& reportPath)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    // The report's path is fixed by the caller and stands in single quotes, so the quotes and
    // dollar signs in a program's own name never reach the script's text.
    const QByteArray script = "#!/bin/sh\necho \"$#\" > '" + reportPath.toUtf8() + "'\n";
    if (file.write(script) != script.size())
        return false;
    // Writes out what QFile still buffers; Linux also refuses to run a file that is open for
    // writing.
    file.close();
    return file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

} // namespace

class QtProgramStarterTest : public QObject {
    Q_OBJECT

private slots:
    void startsTheWholePathWithoutArguments_data();
    void startsTheWholePathWithoutArguments();
    void reportsWhatCannotStart();
    void fileExists();
};

void QtProgramStarterTest::startsTheWholePathWithoutArguments_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("plain") << QStringLiteral("sysinfo");
    // A shell would split these, expand them, or run the second half.
    QTest::newRow("spaces") << QStringLiteral("system info tool");
    // All legal in a POSIX file name, which excludes only the slash and the null byte.
    QTest::newRow("shell characters") << QStringLiteral("info;false $HOME 'q' \"d\" `x` &");
    QTest::newRow("Japanese") << QStringLiteral(u"ｼｽﾃﾑ情報");
}

void QtProgramStarterTest::startsTheWholePathWithoutArguments()
{
    QFETCH(QString, name);
    // A new folder for each row, so a report left by an earlier row cannot pass for this one's.
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString program = dir.filePath(name);
    const QString report = dir.filePath(QStringLiteral("report"));
    QVERIFY(MakeProgram(program, report));

    QtProgramStarter starter;
    QVERIFY(starter.Start(program.toStdString()));

    // It runs on its own; wait a bounded time for its report.
    QFile reported(report);
    // The shell creates the report empty before echo fills it, so existence alone could let the
    // test read nothing.
    QTRY_VERIFY_WITH_TIMEOUT(reported.exists() && reported.size() > 0, 10000);
    QVERIFY(reported.open(QIODevice::ReadOnly));
    // $# leaves out the program's own name: started with its path alone, the script writes "0" and
    // a newline, which trimmed() drops.
    QCOMPARE(reported.readAll().trimmed(), QByteArray("0"));
}

void QtProgramStarterTest::reportsWhatCannotStart()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QFile plain(dir.filePath(QStringLiteral("not a program.txt")));
    QVERIFY(plain.open(QIODevice::WriteOnly));
    plain.write("text\n");
    plain.close();

    QtProgramStarter starter;
    QVERIFY(!starter.Start(""));
    QVERIFY(!starter.Start(dir.filePath(QStringLiteral("missing")).toStdString()));
    // A folder has execute permission too, where it means search, so that bit alone does not make
    // a program.
    QVERIFY(!starter.Start(dir.path().toStdString()));
    // This file exists and can be read, but was never given execute permission.
    QVERIFY(!starter.Start(plain.fileName().toStdString()));
}

void QtProgramStarterTest::fileExists()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // Opening for writing creates the file; it stays empty and not executable, since only its
    // existence is asked about.
    QFile file(dir.filePath(QStringLiteral("MSINFO32.EXE")));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();

    QtProgramStarter starter;
    QVERIFY(starter.FileExists(file.fileName().toStdString()));
    QVERIFY(!starter.FileExists(dir.path().toStdString())); // a folder
    QVERIFY(!starter.FileExists(dir.filePath(QStringLiteral("missing")).toStdString()));
    QVERIFY(!starter.FileExists(""));
}

QTEST_GUILESS_MAIN(QtProgramStarterTest)

#include "QtProgramStarterTest.moc"
