// The game started with a question file on its command line, wired as
// GameProgram wires it: the file loads as the open dialog's choice would,
// with the same checks, the same messages and the same end.

#include "ProgramCommandLine.h"
#include "ProgramHarness.h"
#include "QuestionFileTexts.h"
#include "TestQuizzes.h"

#include "QuestionFile.h"

#include <sstream>

using namespace ordavia;
using namespace ordavia::uitest;

namespace {

// qFatal ends the whole run when a fixture cannot be written, so a setup failure cannot pass for a
// load the game refused.
void WriteFile(const QString& path, const std::string& bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        qFatal("cannot write %s", qPrintable(path));
    file.write(bytes.data(), static_cast<qint64>(bytes.size()));
}

// What ui/main.cpp does with `ordavia FILE`. The file loads once the
// window shows on the screen, so that its boxes sit over the window: before
// that, nothing of it is done.
void StartWith(ProgramHarness& program, const QString& path)
{
    std::ostringstream out, err;
    const ui::CommandLine line = ui::ReadCommandLine({path.toStdString()}, ui::commandline::Game, out, err);
    QVERIFY(!line.exitStatus);
    QVERIFY(line.file);
    program.Start();
    const bool exposed = program.window.windowHandle()->isExposed();
    program.game.Open(*line.file);
    if (!exposed) {
        QVERIFY(!program.state.quizLoaded);
        QVERIFY(program.recording.messages.empty());
        QVERIFY(program.scripted.shown.empty());
    }
    QVERIFY(QTest::qWaitForWindowExposed(&program.window));
    QTest::qWait(0);
}

} // namespace

class CommandLineTest : public QObject {
    Q_OBJECT

private:
    // Filled once in initTestCase and only read by the tests; QTemporaryDir deletes the folder
    // together with the test object.
    QTemporaryDir folder_;
    QString quizPath_;

private slots:
    void initTestCase()
    {
        PrepareUiTests();
        QVERIFY(folder_.isValid());
        quizPath_ = WriteQuiz(folder_.path(), QStringLiteral("公平.dat"));
        // The same records serve two fixtures: followed by a check record of "1", which does not
        // match them, and with no check record at all.
        const std::string records = testing::QuestionRecordsBytes(DistinctQuiz());
        WriteFile(folder_.filePath(QStringLiteral("改造.dat")),
                  records + testing::CheckRecordLine(records.size(), "1"));
        WriteFile(folder_.filePath(QStringLiteral("途中まで.dat")), records);
    }

    // Qt Test calls this before each test function and each data row, so settings stored by one
    // row cannot reach the next.
    void init() { RemoveSettings(); }

    // The quiz waits on the title screen, held, and 開始 shows question 1.
    void fileLoadsAndStarts()
    {
        ProgramHarness program(folder_.path());
        StartWith(program, quizPath_);
        QVERIFY(program.recording.messages.empty());
        QCOMPARE(program.state.quizLoaded, true);
        QCOMPARE(program.state.screen, Screen::Title);
        // The data name is the file's name without its folder and its ".dat".
        QCOMPARE(program.state.dataName, Cell(std::string("公平")));
        QVERIFY(program.files.IsHeld(quizPath_.toStdString()));
        QVERIFY(program.scripted.shown.empty()); // no open dialog

        program.Press(BoardButton::Left);
        QCOMPARE(program.state.screen, Screen::Question);
        QCOMPARE(program.window.Caption(BoardElement::Question), QStringLiteral("第1問"));
        QCOMPARE(program.window.Caption(BoardElement::LeftButton), QStringLiteral("1-あ"));
        QCOMPARE(program.window.Caption(BoardElement::RightButton), QStringLiteral("1-う"));
    }

    // Every file the dialog's load refuses or ends on, named on the command
    // line instead: the same boxes, and the same end.
    void fileIsJudgedAsTheDialogJudgesIt_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("ends");
        QTest::newRow("tampered") << QStringLiteral("改造.dat") << true;
        QTest::newRow("ends before its check record") << QStringLiteral("途中まで.dat") << false;
        QTest::newRow("missing") << QStringLiteral("無い.dat") << false;
        QTest::newRow("a folder") << QString() << false;
    }

    void fileIsJudgedAsTheDialogJudgesIt()
    {
        QFETCH(QString, name);
        QFETCH(bool, ends);
        // The empty name of the "a folder" row stands for the temporary folder itself, a path that
        // exists but cannot be read as a file.
        const QString path = name.isEmpty() ? folder_.path() : folder_.filePath(name);

        // The dialog's run supplies the expected outcome. Its harness stays alive beside the
        // second one so that both recordings can be compared below.
        ProgramHarness byDialog(folder_.path());
        byDialog.Start();
        // Answers are used in the order the dialogs appear: the path for the open dialog, then OK
        // for the message box.
        byDialog.scripted.answers.push_back(Choose(path));
        byDialog.scripted.answers.push_back(Press(QMessageBox::Ok));
        byDialog.Menu("openAction");

        ProgramHarness byCommandLine(folder_.path());
        // The box comes up inside StartWith, so its answer must be queued beforehand. No path is
        // queued, because no open dialog is expected here.
        byCommandLine.scripted.answers.push_back(Press(QMessageBox::Ok));
        StartWith(byCommandLine, path);

        // Checked before front() is called, which needs at least one recorded message.
        QCOMPARE(byCommandLine.recording.messages.size(), std::size_t{1});
        const RecordingDialogs::Message& told = byCommandLine.recording.messages.front();
        const RecordingDialogs::Message& dialogTold = byDialog.recording.messages.front();
        QCOMPARE(told.text, dialogTold.text);
        QCOMPARE(told.icon, dialogTold.icon);
        QCOMPARE(byCommandLine.scripted.shown.back().title, byDialog.scripted.shown.back().title);
        // Only the tampered file ends the program, and its message has no icon. The other rows get
        // a warning and the game stays open.
        if (ends) {
            QCOMPARE(told.text, std::string(TamperMessage));
            QCOMPARE(told.icon, MessageIcon::None);
        } else {
            QCOMPARE(told.icon, MessageIcon::Warning);
        }
        // ends is a count, so a program told to end twice would fail as well.
        QCOMPARE(byCommandLine.fakeProgram.ends, ends ? 1 : 0);
        QCOMPARE(byDialog.fakeProgram.ends, byCommandLine.fakeProgram.ends);
        QCOMPARE(byCommandLine.state.quizLoaded, false);
        QCOMPARE(byCommandLine.state.screen, Screen::Title);
    }
};

QTEST_MAIN(CommandLineTest)
#include "CommandLineTest.moc"
