// The game's save, ordavia-dat make and the editor's save on every file
// system a Linux player saves onto (a Windows partition, USB sticks, the
// system's own, a read-only one), each made and mounted by the test: each
// writes a new file and replaces its own, says the true cause where a
// write cannot be, in its own words, and leaves nothing else behind.

#include "OutputsRig.h"
#include "UiTestSupport.h"

#include "DatCommands.h"
#include "FileSystems.h"
#include "HeldFiles.h"
#include "QuizFiles.h"
#include "QuizSource.h"
#include "ResultSheet.h"

#include <QTemporaryDir>
#include <QTest>

#include <cstdio>
#include <sstream>

using namespace ordavia;
using namespace ordavia::uitest;
using Outcome = ui::ResultOutputs::Outcome;
using testing::FileSystem;

Q_DECLARE_METATYPE(ordavia::testing::FileSystem)

namespace {

std::string QuizSource()
{
    std::string source;
    for (int n = 1; n <= 20; ++n)
        source += "第" + std::to_string(n) + "問\tあ\tい\tう\t1\t3\t5\n";
    return source;
}

// ordavia-dat as its main runs it, in this process.
struct DatRun {
    int status = -1;
    std::string err;
};

DatRun RunDat(const std::vector<std::string>& arguments)
{
    std::ostringstream out, err;
    dat::Console console{stdin, out, err};
    DatRun run;
    run.status = dat::RunCommandLine(arguments, console);
    run.err = err.str();
    return run;
}

} // namespace

class FileSystemsTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { PrepareUiTests(); }

    void everyProgramWritesThere_data()
    {
        QTest::addColumn<FileSystem>("system");
        for (FileSystem system : testing::EveryFileSystem())
            QTest::newRow(testing::NameOf(system)) << system;
    }

    void everyProgramWritesThere()
    {
        QFETCH(FileSystem, system);
        QTemporaryDir work;
        QVERIFY(work.isValid());
        testing::MountedFileSystem mounted(system, Str(work.path()));
        if (!mounted.Mounted())
            QSKIP(mounted.WhyNot().c_str());
        const QString folder = QString::fromStdString(mounted.Folder());
        const auto at = [&](const char* name) { return Str(QDir(folder).filePath(QString::fromUtf8(name))); };
        const bool readOnly = system == FileSystem::ReadOnly;
        const QString refusedName = QStringLiteral("結果?.txt");
        const bool refusesAName = !testing::TakesName(mounted.Folder(), Str(refusedName));
        // Each cause reads the same in the game, the tool and the editor.
        const QString readOnlyCause = QStringLiteral("読み取り専用のファイルシステムです。");
        const QString refusedNameCause = QStringLiteral("書き込み先のファイルシステムが、この名前を受け付けません");
        WriteBytes(QString::fromStdString(at("quiz.txt")), QByteArray::fromStdString(QuizSource()));
        if (readOnly) {
            // What the programs would replace is there before it turns read-only.
            WriteBytes(QString::fromStdString(at("result.txt")), OlderSheet());
            QVERIFY2(mounted.MakeReadOnly(), mounted.WhyNot().c_str());
        }
        const QStringList before = Entries(folder);

        // The game's save, of a new sheet and over its own.
        OutputsRig rig(Finished("公平な判断", 85, "高等裁判所裁判官"));
        for (int round = 0; round < 2; ++round) {
            rig.dialog.choices.push_back(at("result.txt"));
            rig.dialogs.inputs.push_back("Tanuki");
            const Outcome outcome = rig.outputs.Save();
            if (readOnly) {
                QCOMPARE(outcome, Outcome::Failed);
                QVERIFY2(Q(rig.dialogs.messages.back().text).endsWith(QStringLiteral("原因：") + readOnlyCause),
                         rig.dialogs.messages.back().text.c_str());
            } else {
                QCOMPARE(outcome, Outcome::Done);
                QVERIFY(IsResultSheet(ReadBytes(QString::fromStdString(at("result.txt"))).toStdString()));
            }
        }

        // ordavia-dat make, of a new question file and over its own.
        for (int round = 0; round < 2; ++round) {
            const DatRun made = RunDat({"make", at("quiz.txt"), "-o", at("quiz.dat")});
            if (readOnly) {
                QCOMPARE(made.status, dat::ExitFailed);
                QVERIFY2(QString::fromStdString(made.err).contains(readOnlyCause), made.err.c_str());
            } else {
                QCOMPARE(made.status, dat::ExitAccepted);
                QVERIFY2(made.err.empty(), made.err.c_str());
                QCOMPARE(RunDat({"check", at("quiz.dat")}).status, dat::ExitAccepted);
            }
        }

        // The editor's save, likewise.
        const dat::ParsedSource parsed = dat::ParseSource(QuizSource());
        QVERIFY(parsed.Ok());
        HeldFiles files;
        for (int round = 0; round < 2; ++round) {
            const editor::WriteResult saved = editor::SaveQuestionFile(at("editor.dat"), parsed.table, files);
            if (readOnly)
                QVERIFY2(QString::fromStdString(saved.message).contains(readOnlyCause), saved.message.c_str());
            else
                QVERIFY2(saved, saved.message.c_str());
        }

        // A name that the file system takes no file of, refused in words
        // that say so.
        if (refusesAName && !readOnly) {
            rig.dialog.choices.push_back(Str(QDir(folder).filePath(refusedName)));
            rig.dialogs.inputs.push_back("Tanuki");
            QCOMPARE(rig.outputs.Save(), Outcome::Failed);
            QVERIFY2(Q(rig.dialogs.messages.back().text).contains(refusedNameCause),
                     rig.dialogs.messages.back().text.c_str());
            const DatRun made = RunDat({"make", at("quiz.txt"), "-o", Str(QDir(folder).filePath(refusedName))});
            QCOMPARE(made.status, dat::ExitFailed);
            QVERIFY2(QString::fromStdString(made.err).contains(refusedNameCause), made.err.c_str());
            const editor::WriteResult saved =
                editor::SaveQuestionFile(Str(QDir(folder).filePath(refusedName)), parsed.table, files);
            QVERIFY2(QString::fromStdString(saved.message).contains(refusedNameCause), saved.message.c_str());
        }

        QStringList expected = before;
        if (!readOnly)
            expected << QStringLiteral("editor.dat") << QStringLiteral("quiz.dat") << QStringLiteral("result.txt");
        expected.sort();
        QCOMPARE(Entries(folder), expected);
    }

private:
    static QByteArray OlderSheet()
    {
        return QByteArray::fromStdString(
            *EncodeSheet(MakeSheetLines(Finished("前の問題", 40, "中学生"), "Kitsune")).bytes);
    }
};

QTEST_MAIN(FileSystemsTest)
#include "FileSystemsTest.moc"
