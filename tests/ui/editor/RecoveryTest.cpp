// The editor keeps a recovery copy of unsaved changes in a folder of its
// user's own, and offers it back at the next start: each way a window ends
// (saved, let go, ended with its changes), two programs at once, and a
// session's end through the toolkit's commit-data request (on Windows the
// system's WM_QUERYENDSESSION, through the toolkit's own handling of it).
// That a real editor's process killed or sent SIGTERM leaves its copy is
// EditorRecoveryTest's, on a real display.

#include "EditorRig.h"

#include "QuestionFile.h"
#include "QuestionFileMaker.h"
#include "Recovery.h"

#include <QDir>
#include <QFileInfo>
#include <QStatusBar>
#include <QUndoStack>

#if __has_include(<private/qguiapplication_p.h>)
#include <private/qguiapplication_p.h>
#define ORDAVIA_HAVE_COMMIT_DATA
#endif

#ifdef _WIN32
#include <windows.h>
#endif

using namespace ordavia;
using namespace ordavia::uitest;

namespace {

QStringList Copies(const QString& folder)
{
    return QDir(folder).entryList({QStringLiteral("*.json")}, QDir::Files);
}

bool CopyWritten(const QString& folder)
{
    return QTest::qWaitFor([&folder] { return !Copies(folder).isEmpty(); }, 10000);
}

std::optional<editor::RecoveryCopy> OnlyCopy(const QString& folder)
{
    const QStringList copies = Copies(folder);
    if (copies.size() != 1)
        return std::nullopt;
    return editor::ReadCopy(ReadBytes(QDir(folder).filePath(copies.front())));
}

// The toolkit's request as a session ends: on Windows the system's message,
// elsewhere the toolkit's own call that its platforms make for it.
bool EndSession(editor::EditorWindow& window)
{
#ifdef _WIN32
    if (QGuiApplication::platformName() == QLatin1String("windows"))
        return ::SendMessageW(reinterpret_cast<HWND>(window.winId()), WM_QUERYENDSESSION, 0, ENDSESSION_LOGOFF) != 0;
#else
    (void)window;
#endif
#ifdef ORDAVIA_HAVE_COMMIT_DATA
    static_cast<QGuiApplicationPrivate*>(QObjectPrivate::get(qApp))->commitData();
    return !qApp->isSavingSession();
#else
    return false;
#endif
}

} // namespace

class RecoveryTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { PrepareUiTests(); }

    void keepsUnsavedChangesAndOffersThemAtTheNextStart_data();
    void keepsUnsavedChangesAndOffersThemAtTheNextStart();
    void savedOrLetGoLeavesNoCopy();
    void offersNoCopyOfAProgramThatRuns();
    void restoresAQuizWhoseFileWentOrThatHadNone();
    void refusesAFolderOthersCanWrite();
    void sessionEndWritesTheCopyFirst();
    void readsOnlyWellFormedCopies();
};

void RecoveryTest::keepsUnsavedChangesAndOffersThemAtTheNextStart_data()
{
    QTest::addColumn<QString>("answer");
    QTest::addColumn<bool>("restored");
    QTest::addColumn<bool>("kept");
    QTest::newRow("restore") << QStringLiteral("復元する(&R)") << true << false;
    QTest::newRow("discard") << QStringLiteral("破棄する(&D)") << false << false;
    QTest::newRow("later") << QStringLiteral("後で(&L)") << false << true;
}

void RecoveryTest::keepsUnsavedChangesAndOffersThemAtTheNextStart()
{
    QFETCH(QString, answer);
    QFETCH(bool, restored);
    QFETCH(bool, kept);
    QTemporaryDir folder;
    const QString quiz = CopyOfSample(folder);
    const QString recovery = folder.filePath(QStringLiteral("state/ordavia/recovery"));
    {
        Rig rig(recovery);
        QVERIFY(rig.window.Open(Path(quiz)));
        rig.Set(0, 0, QStringLiteral("直しかけの問題"));
        rig.Set(3, 5, QStringLiteral("2.5"));
        // A moment after the change, through the writer, for the user alone.
        QVERIFY(CopyWritten(recovery));
        const std::optional<editor::RecoveryCopy> copy = OnlyCopy(recovery);
        QVERIFY(copy);
        QCOMPARE(copy->questionFile, Path(quiz));
        QCOMPARE(copy->texts[0][0], std::string("直しかけの問題"));
        QCOMPARE(copy->texts[3][5], std::string("2.5"));
#ifndef _WIN32
        QCOMPARE(QFileInfo(recovery).permissions() &
                     ~(QFileDevice::ReadUser | QFileDevice::WriteUser | QFileDevice::ExeUser),
                 QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        QCOMPARE(QFileInfo(QDir(recovery).filePath(Copies(recovery).front())).permissions() &
                     ~(QFileDevice::ReadUser | QFileDevice::WriteUser),
                 QFileDevice::ReadOwner | QFileDevice::WriteOwner);
#endif
        // The program ends with the window's changes unsaved and not let go,
        // as a session's end may end it.
    }
    QCOMPARE(Copies(recovery).size(), 1);

    Rig again(recovery);
    again.provider.answers.push_back(PressButton(answer));
    again.program.OfferRecovery();
    QCOMPARE(again.provider.shown.size(), std::size_t{1});
    const ShownDialog& offer = again.provider.shown.front();
    QVERIFY2(
        offer.text.contains(
            QStringLiteral("問題：「quiz.dat」\nファイル：「%1」\n最後の編集：").arg(QDir::toNativeSeparators(quiz))),
        qPrintable(offer.text));
    QCOMPARE(offer.buttons.size(), 3);
    QCOMPARE(offer.defaultButton, QStringLiteral("復元する(&R)"));
    QCOMPARE(offer.escapeButton, QStringLiteral("後で(&L)"));
    QCOMPARE(again.Text(0, 0) == QStringLiteral("直しかけの問題"), restored);
    QCOMPARE(again.window.HasUnsavedChanges(), restored);
    if (restored) {
        // The file as it stands, the copy over it as one step, unsaved.
        QCOMPARE(again.window.QuestionFilePath(), Path(quiz));
        QCOMPARE(again.model().Text(3, 5), std::string("2.5"));
        again.window.Undo().undo();
        QCOMPARE(again.model().Text(0, 0), dat::ReadQuestionBytes(ReadBytes(quiz).toStdString()).table(1, 0).text());
        again.window.Undo().redo();
        QVERIFY(again.window.Save());
        QCOMPARE(dat::ReadQuestionBytes(ReadBytes(quiz).toStdString()).table(1, 0), Cell("直しかけの問題"));
    }
    // The restored window's own copy aside, the old one is gone unless kept
    // for later, and then offered again.
    QCOMPARE(Copies(recovery).size(), kept ? 1 : 0);
    if (kept) {
        Rig third(recovery);
        third.provider.answers.push_back(PressButton(QStringLiteral("破棄する(&D)")));
        third.program.OfferRecovery();
        QCOMPARE(third.provider.shown.size(), std::size_t{1});
        QVERIFY(Copies(recovery).isEmpty());
    }
    QCOMPARE(again.provider.unexpected, 0);
}

void RecoveryTest::savedOrLetGoLeavesNoCopy()
{
    QTemporaryDir folder;
    const QString quiz = CopyOfSample(folder);
    const QString recovery = folder.filePath(QStringLiteral("recovery"));
    Rig rig(recovery);
    QVERIFY(rig.window.Open(Path(quiz)));
    rig.window.show();
    // Saved.
    rig.Set(0, 1, QStringLiteral("変えた答え"));
    QVERIFY(CopyWritten(recovery));
    QVERIFY(rig.window.Save());
    QVERIFY(Copies(recovery).isEmpty());
    // Undone back to what is saved.
    rig.Set(0, 1, QStringLiteral("また変えた答え"));
    QVERIFY(CopyWritten(recovery));
    rig.window.Undo().undo();
    QVERIFY(Copies(recovery).isEmpty());
    // Let go as the window closes: 保存しない.
    rig.Set(0, 1, QStringLiteral("三度目の答え"));
    QVERIFY(CopyWritten(recovery));
    rig.provider.answers.push_back(Press(QMessageBox::Discard));
    QVERIFY(rig.window.close());
    QVERIFY(Copies(recovery).isEmpty());
    // No write comes after the changes were let go.
    QTest::qWait(editor::RecoveryKeeper::DelayMilliseconds * 2);
    QVERIFY(Copies(recovery).isEmpty());
}

void RecoveryTest::offersNoCopyOfAProgramThatRuns()
{
    QTemporaryDir folder;
    const QString recovery = folder.filePath(QStringLiteral("recovery"));
    Rig first(recovery);
    first.Set(0, 0, QStringLiteral("一つ目のエディタ"));
    QVERIFY(CopyWritten(recovery));
    // A second editor while the first runs: its copy is the first's.
    Rig second(recovery);
    second.program.OfferRecovery();
    QVERIFY(second.provider.shown.empty());
    QCOMPARE(Copies(recovery).size(), 1);
}

void RecoveryTest::restoresAQuizWhoseFileWentOrThatHadNone()
{
    QTemporaryDir folder;
    const QString quiz = CopyOfSample(folder, QStringLiteral("消えた.dat"));
    const QString recovery = folder.filePath(QStringLiteral("recovery"));
    {
        Rig untitled(recovery);
        untitled.Set(2, 0, QStringLiteral("名前のない問題"));
        QVERIFY(CopyWritten(recovery));
    }
    {
        Rig named(recovery);
        named.provider.answers.push_back(PressButton(QStringLiteral("後で(&L)")));
        named.program.OfferRecovery();
        QVERIFY(named.window.Open(Path(quiz)));
        named.Set(1, 0, QStringLiteral("消える前の問題"));
        QVERIFY(QTest::qWaitFor([&recovery] { return Copies(recovery).size() == 2; }, 10000));
    }
    QVERIFY(QFile::remove(quiz));

    // Newest first: the named one, whose file is gone.
    Rig rig(recovery);
    rig.provider.answers.push_back(PressButton(QStringLiteral("復元する(&R)")));
    rig.program.OfferRecovery();
    QCOMPARE(rig.provider.shown.size(), std::size_t{1});
    QVERIFY(rig.provider.shown.front().text.contains(QStringLiteral("問題：「消えた.dat」")));
    QCOMPARE(rig.Text(1, 0), QStringLiteral("消える前の問題"));
    QCOMPARE(rig.window.QuestionFilePath(), Path(quiz));
    QVERIFY(rig.window.windowTitle().startsWith(QStringLiteral("消えた.dat[*]")));
    QVERIFY(rig.window.statusBar()->currentMessage().contains(QStringLiteral("新しい問題として復元しました")));

    // The untitled one comes at the next start.
    Rig next(recovery);
    next.provider.answers.push_back(PressButton(QStringLiteral("復元する(&R)")));
    next.program.OfferRecovery();
    QVERIFY(next.provider.shown.front().text.contains(
        QStringLiteral("問題：「無題」\nファイル：（まだ保存していない問題）")));
    QCOMPARE(next.Text(2, 0), QStringLiteral("名前のない問題"));
    QVERIFY(next.window.QuestionFilePath().empty());
    QCOMPARE(rig.provider.unexpected + next.provider.unexpected, 0);
}

void RecoveryTest::refusesAFolderOthersCanWrite()
{
#ifdef _WIN32
    QSKIP("POSIX only: Windows keeps others out of a user's local folder by its security.");
#else
    QTemporaryDir folder;
    const QString shared = folder.filePath(QStringLiteral("shared"));
    QVERIFY(QDir().mkpath(shared));
    QVERIFY(QFile::setPermissions(shared, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner |
                                              QFileDevice::ReadOther | QFileDevice::WriteOther |
                                              QFileDevice::ExeOther));
    const QString recovery = shared + QStringLiteral("/recovery");
    Rig rig(recovery);
    rig.provider.answers.push_back(Press(QMessageBox::Ok));
    rig.program.OfferRecovery();
    QCOMPARE(rig.Messages().size(), 1);
    QVERIFY2(rig.Messages().front().contains(QStringLiteral("ほかのユーザーも書き込めるフォルダの中にあります")),
             qPrintable(rig.Messages().front()));
    rig.Set(0, 0, QStringLiteral("書かれない"));
    QTest::qWait(editor::RecoveryKeeper::DelayMilliseconds * 2);
    QVERIFY(!QFileInfo::exists(recovery));

    // A folder of this user's that others may enter is made the user's alone.
    const QString open = folder.filePath(QStringLiteral("open"));
    QVERIFY(QDir().mkpath(open));
    QVERIFY(QFile::setPermissions(open, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner |
                                            QFileDevice::ReadOther | QFileDevice::ExeOther));
    Rig fine(open);
    fine.program.OfferRecovery();
    QVERIFY(fine.provider.shown.empty());
    QCOMPARE(QFileInfo(open).permissions() & ~(QFileDevice::ReadUser | QFileDevice::WriteUser | QFileDevice::ExeUser),
             QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
#endif
}

void RecoveryTest::sessionEndWritesTheCopyFirst()
{
#if !defined(ORDAVIA_HAVE_COMMIT_DATA) && !defined(_WIN32)
    QSKIP("The toolkit's private headers are not installed (qt6-base-private-dev).");
#endif
    QTemporaryDir folder;
    const QString recovery = folder.filePath(QStringLiteral("recovery"));
    Rig rig(recovery);
    rig.window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&rig.window));
    rig.Set(0, 0, QStringLiteral("終わる間際の問題"));
    // At once, before the write a moment after the change.
    QVERIFY(Copies(recovery).isEmpty());
    const bool mayEnd = EndSession(rig.window);
    const std::optional<editor::RecoveryCopy> copy = OnlyCopy(recovery);
    QVERIFY(copy);
    QCOMPARE(copy->texts[0][0], std::string("終わる間際の問題"));
    // Where the session lets the program ask (on Windows), the question of
    // any close; cancelled, it cancels the end.
    if (!rig.provider.shown.empty()) {
        QCOMPARE(rig.provider.shown.front().text, QStringLiteral("「無題」への変更を保存しますか？"));
        QVERIFY(!mayEnd);
    }
}

void RecoveryTest::readsOnlyWellFormedCopies()
{
    editor::RecoveryCopy copy;
    copy.questionFile = "/a/quiz.dat";
    copy.sourceFile = "/a/クイズ.txt";
    copy.name = "quiz.dat";
    copy.edited = QDateTime(QDate(2024, 5, 1), QTime(14, 3, 7, 250));
    copy.texts = editor::NewQuizTexts();
    copy.texts[19][6] = "\"引用符\"\n\t\\";
    const std::optional<editor::RecoveryCopy> back = editor::ReadCopy(editor::CopyBytes(copy));
    QVERIFY(back);
    QCOMPARE(back->questionFile, copy.questionFile);
    QCOMPARE(back->sourceFile, copy.sourceFile);
    QCOMPARE(back->name, copy.name);
    QCOMPARE(back->edited, copy.edited);
    QCOMPARE(back->texts, copy.texts);
    for (const QByteArray& broken : {QByteArray("{"), QByteArray("[]"), QByteArray("{\"format\": 2}"),
                                     editor::CopyBytes(copy).replace("\"format\": 1", "\"format\": 9")})
        QVERIFY2(!editor::ReadCopy(broken), broken.constData());

    // One that cannot be read is not offered, and goes.
    QTemporaryDir folder;
    Rig rig(folder.path());
    WriteBytes(folder.filePath(QStringLiteral("12-ab.json")), "{\"format\": 1}");
    rig.program.OfferRecovery();
    QVERIFY(rig.provider.shown.empty());
    QVERIFY(Copies(folder.path()).isEmpty());
}

QTEST_MAIN(RecoveryTest)
#include "RecoveryTest.moc"
