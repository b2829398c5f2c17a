// A quiz's file that someone else has too: a second editor is told at once
// that the first has it open (by the lock beside the file, which a crash
// does not leave held), and may open it read-only or all the same; a file
// written by another program while the window was away is told when the
// window becomes active again.

#include "ActiveWindow.h"
#include "EditorRig.h"

#include "EditLock.h"
#include "QuestionFile.h"
#include "QuestionFileMaker.h"
#include "QuizTableView.h"
#include "SecondGame.h"

#include <QClipboard>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QStatusBar>
#include <QUndoStack>

using namespace ordavia;
using namespace ordavia::uitest;

namespace {

// Asks the editor's own function for the path, so the tests look where the editor puts its lock;
// one test below also pins the name itself.
QString LockOf(const QString& path)
{
    return QString::fromStdString(editor::LockBeside(path.toStdString()));
}

} // namespace

// Qt Test runs the functions in this order, each with a _data partner once per row. Each test
// works on its own copy of the sample in its own folder, so none depends on what another left
// behind.
class SharedFileTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { PrepareUiTests(); }

    void tellsASecondEditorAtOnce_data();
    void tellsASecondEditorAtOnce();
    void aCrashedEditorLeavesNoLockBehind();
    void tellsOfAFileWrittenElsewhereWhenActiveAgain_data();
    void tellsOfAFileWrittenElsewhereWhenActiveAgain();
};

// The answer must match the button's text to the letter, its "&" included. The column opened is
// what Open must return; readOnly matters only where it is true that the file opened.
void SharedFileTest::tellsASecondEditorAtOnce_data()
{
    QTest::addColumn<QString>("answer");
    QTest::addColumn<bool>("opened");
    QTest::addColumn<bool>("readOnly");
    QTest::newRow("read-only") << QStringLiteral("読み取り専用で開く(&R)") << true << true;
    QTest::newRow("all the same") << QStringLiteral("それでも開く(&O)") << true << false;
    QTest::newRow("cancel") << QStringLiteral("キャンセル") << false << false;
}

// Both windows live in one process, so the lock has to tell them apart there too, not only between
// two programs.
void SharedFileTest::tellsASecondEditorAtOnce()
{
    QFETCH(QString, answer);
    QFETCH(bool, opened);
    QFETCH(bool, readOnly);
    // Declared before the windows, so it is destroyed after them, when they no longer use its
    // files.
    QTemporaryDir folder;
    const QString quiz = CopyOfSample(folder);
    Rig first;
    QVERIFY(first.window.Open(Path(quiz)));
    QVERIFY(QFileInfo::exists(LockOf(quiz)));
    // Pins the name as other editors would look for it: "quiz.dat" gets a leading dot and the
    // lock's ending.
    QCOMPARE(QFileInfo(LockOf(quiz)).fileName(), QStringLiteral(".quiz.dat.ordavia-lock"));

    Rig second;
    // Queued before Open, because the question is asked while Open runs.
    second.provider.answers.push_back(PressButton(answer));
    QCOMPARE(second.window.Open(Path(quiz)), opened);
    QCOMPARE(second.provider.shown.size(), std::size_t{1});
    const ShownDialog& told = second.provider.shown.front();
    // Only the beginning is compared, as the user's name that follows depends on who runs the
    // test.
    QVERIFY2(told.text.startsWith(
                 QStringLiteral("「%1」は、ほかの問題エディタで開かれています（コンピューター「%2」のユーザー「")
                     .arg(QDir::toNativeSeparators(quiz), QSysInfo::machineHostName())),
             qPrintable(told.text));
    // Enter takes the choice that cannot write over the other editor's file, and Escape opens
    // nothing.
    QCOMPARE(told.defaultButton, QStringLiteral("読み取り専用で開く(&R)"));
    QCOMPARE(told.escapeButton, QStringLiteral("キャンセル"));
    if (!opened) {
        QVERIFY(second.window.QuestionFilePath().empty());
        return;
    }
    QCOMPARE(second.window.windowTitle().contains(QStringLiteral("（読み取り専用）")), readOnly);
    // Tried in both modes: the edit must take hold when opened all the same and leave the cell as
    // it was when read-only.
    second.Set(0, 0, QStringLiteral("二つ目で直した問題"));
    QCOMPARE(second.Text(0, 0) == QStringLiteral("二つ目で直した問題"), !readOnly);
    if (!readOnly)
        return;
    // Nothing changes it: no key, no paste, no step.
    QGuiApplication::clipboard()->setText(QStringLiteral("貼った\t答え"));
    // The tab in the clipboard's text would spread a paste over two cells; the move first gives it
    // a place to go.
    second.window.Table().GoTo(1, 0);
    second.window.Table().Paste();
    second.window.DeleteQuestion();
    // Covers the attempted edit above as well as the paste and the deletion: none may leave a step
    // to undo.
    QCOMPARE(second.window.Undo().count(), 0);
    QVERIFY(!second.window.HasUnsavedChanges());

    // 上書き保存 saves under another name, which the window then edits; the
    // file open elsewhere is never written, not even when named again.
    const QString other = folder.filePath(QStringLiteral("別名.dat"));
    // The answers are used in the order of the dialogs: the file's own name is chosen, the message
    // that refuses it is closed, and only then does the other name let Save succeed.
    second.provider.answers.push_back(Choose(quiz));
    second.provider.answers.push_back(Press(QMessageBox::Ok));
    second.provider.answers.push_back(Choose(other));
    QVERIFY(second.window.Save());
    QVERIFY(second.Messages().contains(
        QStringLiteral("「%1」は読み取り専用で開いているため、上書きしません。別の名前で保存して下さい。")
            .arg(QDir::toNativeSeparators(quiz))));
    // Byte for byte the sample again, so neither the edits nor the refused save reached the file.
    QCOMPARE(ReadBytes(quiz), ReadBytes(SamplePath()));
    QCOMPARE(second.window.QuestionFilePath(), Path(other));
    QVERIFY(!second.window.windowTitle().contains(QStringLiteral("（読み取り専用）")));
    second.Set(0, 0, QStringLiteral("別名で直した問題"));
    QCOMPARE(second.Text(0, 0), QStringLiteral("別名で直した問題"));
    // The new file is now the window's own, so it gets a lock like any opened file.
    QVERIFY(QFileInfo::exists(LockOf(other)));
    QCOMPARE(second.provider.unexpected, 0);
}

void SharedFileTest::aCrashedEditorLeavesNoLockBehind()
{
    QTemporaryDir folder;
    const QString quiz = CopyOfSample(folder);
    {
        testing::SecondGame crashing(LockOf(quiz).toStdString(), testing::SecondGame::Hold::LockFile);
        // Without this, a helper that never got the lock would let the test pass for nothing.
        QVERIFY(crashing.Holding());
        crashing.Kill();
    }
    Rig rig;
    QVERIFY(rig.window.Open(Path(quiz)));
    // Only the lack of a question is asked for, not whether the killed process left the lock's
    // file lying there.
    QVERIFY(rig.provider.shown.empty());
    // Its own lock goes with the window's file.
    rig.window.New();
    QVERIFY(!QFileInfo::exists(LockOf(quiz)));
}

// Unsaved changes are paired with reading again, the one choice that discards them.
void SharedFileTest::tellsOfAFileWrittenElsewhereWhenActiveAgain_data()
{
    QTest::addColumn<bool>("unsaved");
    QTest::addColumn<QString>("answer");
    QTest::addColumn<bool>("reloaded");
    QTest::newRow("read again") << false << QStringLiteral("読み込み直す(&R)") << true;
    QTest::newRow("kept") << false << QStringLiteral("このまま(&K)") << false;
    QTest::newRow("read again over unsaved changes") << true << QStringLiteral("読み込み直す(&R)") << true;
}

void SharedFileTest::tellsOfAFileWrittenElsewhereWhenActiveAgain()
{
    QFETCH(bool, unsaved);
    QFETCH(QString, answer);
    QFETCH(bool, reloaded);
    QTemporaryDir folder;
    const QString quiz = CopyOfSample(folder);
    Rig rig;
    QVERIFY(rig.window.Open(Path(quiz)));
    // Another row than the one written elsewhere, so the comparison of the first question below
    // shows only whether the file was read again.
    if (unsaved)
        rig.Set(5, 0, QStringLiteral("保存していない問題"));
    rig.window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&rig.window));
    // The window must have been active once, so that its later return is a real change of
    // activation.
    QVERIFY(QTest::qWaitForWindowActive(&rig.window));
    QTest::qWait(10);
    QVERIFY(rig.provider.shown.empty()); // nothing to tell yet

    // Another program writes the file while another window is active.
    QWidget elsewhere;
    elsewhere.show();
    QVERIFY(QTest::qWaitForWindowActive(&elsewhere));
    // Starts from the file's own table, so what is written is a complete quiz with one cell
    // changed. Row 1 of this table is row 0 of the window.
    QuestionTable table = dat::ReadQuestionBytes(ReadBytes(quiz).toStdString()).table;
    table(1, 0) = Cell("ほかで書いた問題");
    WriteBytes(quiz, QByteArray::fromStdString(dat::QuestionFileBytes(table).value()));

    // Has to be queued before the window is active again, since that is what brings up the
    // question.
    rig.provider.answers.push_back(PressButton(answer));
    elsewhere.hide();
    rig.window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&rig.window));
    // The question may come a little after the activation, so it is waited for rather than
    // expected at once.
    QVERIFY(QTest::qWaitFor([&rig] { return !rig.provider.shown.empty(); }));
    const ShownDialog& told = rig.provider.shown.front();
    QVERIFY2(told.text.startsWith(
                 QStringLiteral("「%1」は、開いた後にほかのプログラムで書き換えられています。読み込み直しますか？")
                     .arg(QDir::toNativeSeparators(quiz))),
             qPrintable(told.text));
    QCOMPARE(told.text.contains(QStringLiteral("保存していない変更は失われます")), unsaved);
    // Enter keeps what is in the window, so a hasty key loses no work.
    QCOMPARE(told.defaultButton, QStringLiteral("このまま(&K)"));
    QCOMPARE(rig.Text(0, 0) == QStringLiteral("ほかで書いた問題"), reloaded);
    // Reading again clears the unsaved state; keeping the window's version does not by itself set
    // it, as the row "kept" shows.
    QCOMPARE(rig.window.HasUnsavedChanges(), unsaved && !reloaded);

    // Told once: active again, nothing more is asked.
    elsewhere.show();
    QVERIFY(QTest::qWaitForWindowActive(&elsewhere));
    elsewhere.hide();
    rig.window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&rig.window));
    QTest::qWait(10);
    // Still the one dialog from before, even in the row "kept", where the window and the file go
    // on differing. The short wait above gives a second question time to appear.
    QCOMPARE(rig.provider.shown.size(), std::size_t{1});
    QCOMPARE(rig.provider.unexpected, 0);
}

QTEST_MAIN(SharedFileTest)
#include "SharedFileTest.moc"
