// The save: its refusal, its dialog, the bytes it writes, and what a failed
// or abandoned save leaves behind (nothing new, the old file as it was).

#include "FileLinks.h"
#include "OutputsRig.h"
#include "SystemDialogs.h"
#include "TestQuizzes.h"
#include "UiTestSupport.h"

#include "CodePage932.h"
#include "PreviewWindow.h"
#include "QtDialogs.h"
#include "QtFileDialog.h"
#include "ResultSheet.h"
#include "SystemErrors.h"

#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <cerrno>
#include <cstring>

#ifndef _WIN32
#include <sys/mount.h>
#include <unistd.h>
#endif

using namespace ordavia;
using namespace ordavia::ui;
using namespace ordavia::uitest;
using Outcome = ResultOutputs::Outcome;

namespace {

// Runs ResultOutputs against a temporary folder and checks the outcome, the boxes shown and the
// bytes on disk. A test queues the player's answers in an OutputsRig first (a path in
// dialog.choices, a handle name in dialogs.inputs, yes or no in dialogs.answers), then calls an
// output, then looks at what was asked and what the folder holds. Write failures come either from
// the disk itself, through permissions, a small mounted file system or a bad path, or from the two
// writers below, which take the place of the rig's own. The last test leaves the rig out and puts
// the toolkit's dialogs behind the same calls.
const char* const SaveRefusal = "結果を出さなければ保存できません。";
// The preview is refused with this text too, as refusesBeforeAResult_data expects; it has no
// wording of its own.
const char* const PrintRefusal = "結果を出さなければ印刷できません。";

GameState Kept()
{
    // 85 points and the handle name Tanuki give the code 845U, which several tests below rely on;
    // changing the score here changes that code.
    return Finished("公平な判断", 85, "高等裁判所裁判官");
}

// A sheet that an earlier save left, which a save replaces without asking;
// `handleName` makes it as long as a test needs.
QByteArray OlderSheet(const std::string& handleName = "Kitsune")
{
    // The bytes are dereferenced without a check, so a handle name passed in must have a form in
    // code page 932. With the default name the sheet stays far below 4096 bytes, which the
    // one-page file system of the failed saves needs.
    return QByteArray::fromStdString(
        *EncodeSheet(MakeSheetLines(Finished("前の問題", 40, "中学生"), handleName)).bytes);
}

// The real writer, whose temporary file takes only `budget` bytes and then
// refuses, as a filling disk does. It counts the bytes that really went
// into the file.
class StoppingWriter : public SaveFileWriter {
public:
    // A budget of 20 lets part of a sheet through before the refusal; a budget of 0 refuses the
    // first write.
    explicit StoppingWriter(std::size_t budget) : budget_(budget) {}
    // Adds up what the base writer reports, not what was offered, so a test can prove that bytes
    // had reached the file before it was thrown away.
    std::size_t written = 0;

protected:
    // Passes the base writer no more than the remaining budget and returns its step, which is then
    // shorter than what was asked for. With a budget of 20 and a longer sheet, 20 bytes go in, the
    // budget falls to 0, and the next call gets the error.
    WriteStep WriteTemporary(TemporaryFile& file, std::string_view bytes) override
    {
        // Tested before the base is called, so a spent budget gives an error with no bytes written
        // rather than a successful write of nothing.
        if (budget_ == 0)
            return {0, InputOutputError()};
        // substr stops at the end of the data by itself, so a budget larger than the sheet does no
        // harm.
        const WriteStep now = SaveFileWriter::WriteTemporary(file, bytes.substr(0, budget_));
        // Takes off only what was really written. That is at most the budget offered, so the
        // unsigned count does not wrap below zero.
        budget_ -= now.written;
        written += now.written;
        return now;
    }

private:
    std::size_t budget_;
};

// Fails in the given way without going near the disk.
class FailingWriter : public FileWriter {
public:
    // The name, when it is not a regular file, is a named pipe.
    FailingWriter(ReplaceFailure failure, int error) : failure_(failure), error_(error) {}
    // Lets the test see that one save asks the writer once and does not try again after a failure.
    int calls = 0;

    // The target, the bytes and the held files are ignored: the result depends on the
    // constructor's arguments alone.
    ReplaceResult Replace(ReplaceTarget, std::string_view, const HeldFiles&) override
    {
        ++calls;
        // The pipe goes out with every failure, not just NotRegularFile. As the test compares
        // whole messages, the other rows also show that their texts do not mention it.
        return {failure_, error_, FileKind::NamedPipe};
    }

private:
    ReplaceFailure failure_;
    int error_;
};

// The outputs over the real boxes and file dialog of a provider, the real
// writer, and a PDF printer.
struct RealOutputs {
    RealOutputs(DialogProvider& provider, const QString& sampleFolder)
        : dialogs(provider),
          fileDialog(provider, sampleFolder),
          outputs(state, {dialogs, fileDialog, files, windows, writer, printers})
    {
    }

    QtDialogs dialogs;
    QtFileDialog fileDialog;
    HeldFiles files;
    LoadedWindows windows;
    SaveFileWriter writer;
    PdfPrinters printers;
    GameState state = Kept();
    ResultOutputs outputs;
};

// Picks the output a data row runs, so that one test body can check the same rule for all three.
enum class Output { Save, Print, Preview };

Outcome Run(OutputsRig& rig, Output output)
{
    switch (output) {
    case Output::Save: return rig.outputs.Save();
    case Output::Print: return rig.outputs.Print();
    case Output::Preview: return rig.outputs.ShowPreview();
    }
    return Outcome::Done;
}
enum class Trouble {
    ReadOnlyFile,
    ReadOnlyFolder,
    ReadOnlyFileSystem,
    FullDisk,
    StopsHalfWay,
    RefusesAtOnce,
    MissingFolder,
    FolderOfThatName,
};

#ifndef _WIN32
// A file system of one page of its own, mounted over a folder for one test,
// so that a disk really fills up or really refuses every write. Only root
// may mount it. Windows lets no test mount a file system over a folder.
class SmallFileSystem {
public:
    explicit SmallFileSystem(const QString& folder) : folder_(QFile::encodeName(folder))
    {
        mounted_ = ::mount("ordavia-test", folder_.constData(), "tmpfs", MS_NOSUID | MS_NODEV, Options) == 0;
        if (!mounted_)
            error_ = errno;
    }
    ~SmallFileSystem()
    {
        if (mounted_)
            ::umount2(folder_.constData(), MNT_DETACH);
    }
    SmallFileSystem(const SmallFileSystem&) = delete;
    SmallFileSystem& operator=(const SmallFileSystem&) = delete;

    bool Mounted() const { return mounted_; }
    QString Error() const { return QString::fromLocal8Bit(std::strerror(error_)); }

    bool MakeReadOnly()
    {
        if (::mount("ordavia-test", folder_.constData(), "tmpfs", MS_REMOUNT | MS_RDONLY | MS_NOSUID | MS_NODEV,
                    Options) == 0)
            return true;
        error_ = errno;
        return false;
    }

private:
    static constexpr const char* Options = "size=4k,mode=0700";
    QByteArray folder_;
    bool mounted_ = false;
    int error_ = 0;
};
#endif

} // namespace

// The test tables carry these types in their columns, which needs them known to the meta-type
// system. The macro has to stand outside any namespace.
Q_DECLARE_METATYPE(Output)
Q_DECLARE_METATYPE(Trouble)
Q_DECLARE_METATYPE(ordavia::ReplaceFailure)

class ResultSaveTest : public QObject {
    Q_OBJECT

private slots:
    // Runs once, before the first test; init() runs again before each test function and each row
    // of its table.
    void initTestCase() { PrepareUiTests(); }
    void init();

    void refusesBeforeAResult_data();
    void refusesBeforeAResult();
    void cancelledDialogWritesNothing();
    void cancelledHandleNameLeavesTheFolderAsItWas_data();
    void cancelledHandleNameLeavesTheFolderAsItWas();
    void savedBytes_data();
    void savedBytes();
    void replacesAnExistingFile();
    void savesBeyondWindowsOldPathLimit();
    void asksBeforeReplacingWhatIsNoResultSheet_data();
    void asksBeforeReplacingWhatIsNoResultSheet();
    void sameResultTwiceWithTwoHandleNames();
    void neverReplacesTheQuestionFileInPlay_data();
    void neverReplacesTheQuestionFileInPlay();
    void failedSaveLeavesTheFolderAsItWas_data();
    void failedSaveLeavesTheFolderAsItWas();
    void eachFailureIsExplained_data();
    void eachFailureIsExplained();
    void dataNameWithoutShiftJisForm_data();
    void dataNameWithoutShiftJisForm();
    void throughTheRealDialogs();
    void throughTheSystemDialog();

private:
    // Only joins names and creates nothing, so a test may also ask for a path whose folder is
    // missing. It needs the folder that init() makes.
    QString Path(const QString& name) const { return QDir(folder_->path()).filePath(name); }

    // Replaced by init(); giving up the old object deletes its folder and what is left in it, so
    // no files pass from one row to the next.
    std::unique_ptr<QTemporaryDir> folder_;
};

void ResultSaveTest::init()
{
    folder_ = std::make_unique<QTemporaryDir>();
    QVERIFY(folder_->isValid());
}

void ResultSaveTest::refusesBeforeAResult_data()
{
    QTest::addColumn<Output>("output");
    QTest::addColumn<int>("questionNumber");
    QTest::addColumn<QString>("refusal");
    // Three numbers and three outputs make nine rows. The test puts 0 on the title screen and 1
    // and 20 on the question screen; 20 shows that a game far along but still on a question is
    // refused as well.
    for (int questionNumber : {0, 1, 20}) {
        const QByteArray at = " at question " + QByteArray::number(questionNumber);
        QTest::newRow("save" + at) << Output::Save << questionNumber << QString::fromUtf8(SaveRefusal);
        QTest::newRow("print" + at) << Output::Print << questionNumber << QString::fromUtf8(PrintRefusal);
        QTest::newRow("preview" + at) << Output::Preview << questionNumber << QString::fromUtf8(PrintRefusal);
    }
}

void ResultSaveTest::refusesBeforeAResult()
{
    QFETCH(Output, output);
    QFETCH(int, questionNumber);
    QFETCH(QString, refusal);

    // The score and the level of a finished game stay in the state, so the refusal cannot come
    // from their being absent; the question number and the screen are what changes.
    GameState state = Kept();
    state.questionNumber = questionNumber;
    state.screen = questionNumber == 0 ? Screen::Title : Screen::Question;
    OutputsRig rig(state);
    // All that an output could ask for is ready, so one that failed to refuse would go on and be
    // caught by the checks below.
    rig.dialog.choices.push_back(Str(Path("result.txt")));
    rig.dialogs.inputs.push_back("Tanuki");
    rig.printers.path = Path("result.pdf");

    const Outcome outcome = Run(rig, output);
    QCOMPARE(outcome, Outcome::Refused);
    QCOMPARE(rig.dialogs.messages.size(), std::size_t{1});
    QCOMPARE(Q(rig.dialogs.messages[0].text), refusal);
    QCOMPARE(rig.dialogs.messages[0].buttons, MessageButtons::OK);
    QCOMPARE(rig.dialogs.messages[0].icon, MessageIcon::None);
    QVERIFY(rig.dialogs.messages[0].caption.empty()); // the application title
    // Nothing else happened.
    QVERIFY(rig.dialogs.prompts.empty());
    QVERIFY(rig.dialog.shown.empty());
    // Counts requests for a printer: the refusal comes before one is even looked for.
    QCOMPARE(rig.printers.asked, 0);
    QVERIFY(rig.outputs.LoadedPreview() == nullptr);
    QCOMPARE(rig.windows.Count(), 0);
    QVERIFY(Entries(folder_->path()).isEmpty());
}

void ResultSaveTest::cancelledDialogWritesNothing()
{
    OutputsRig rig(Kept());
    // The name is queued although it is not used: that no prompt appears shows that the file is
    // chosen before the name is asked.
    rig.dialogs.inputs.push_back("Tanuki");
    // No choice queued: the dialog is cancelled.
    QCOMPARE(rig.outputs.Save(), Outcome::Cancelled);

    QCOMPARE(rig.dialog.shown.size(), std::size_t{1});
    const auto& shown = rig.dialog.shown[0];
    QVERIFY(shown.save);
    QCOMPARE(Q(shown.title), QStringLiteral("結果保存"));
    QVERIFY(shown.throwOnCancel);
    // The bar separates the label from its pattern. The toolkit's dialog ends up with the label
    // alone, as throughTheRealDialogs checks.
    QCOMPARE(Q(shown.filter), QStringLiteral("データファイル (*.txt)|*.txt"));
    QVERIFY(rig.dialogs.messages.empty());
    QVERIFY(rig.dialogs.prompts.empty());
    QVERIFY(Entries(folder_->path()).isEmpty());
}

void ResultSaveTest::cancelledHandleNameLeavesTheFolderAsItWas_data()
{
    // Empty means here that there is no file at all, unlike in
    // asksBeforeReplacingWhatIsNoResultSheet, where it means a file of no bytes.
    QTest::addColumn<QByteArray>("old");
    QTest::newRow("new file") << QByteArray();
    QTest::newRow("existing sheet") << OlderSheet();
}

void ResultSaveTest::cancelledHandleNameLeavesTheFolderAsItWas()
{
    QFETCH(QByteArray, old);
    const QString path = Path("result.txt");
    if (!old.isEmpty())
        WriteBytes(path, old);
    const QStringList before = Entries(folder_->path());

    OutputsRig rig(Kept());
    rig.dialog.choices.push_back(Str(path));
    rig.dialogs.inputs.push_back(std::nullopt); // Cancel
    QCOMPARE(rig.outputs.Save(), Outcome::Cancelled);

    QCOMPARE(rig.dialogs.prompts.size(), std::size_t{1});
    QCOMPARE(Q(rig.dialogs.prompts[0].prompt), QStringLiteral("ハンドル名を入力して下さい"));
    QCOMPARE(Q(rig.dialogs.prompts[0].caption), QStringLiteral("ハンドル名の入力"));
    QVERIFY(rig.dialogs.messages.empty());
    QCOMPARE(Entries(folder_->path()), before);
    QCOMPARE(QFileInfo::exists(path), !old.isEmpty());
    if (!old.isEmpty())
        QCOMPARE(ReadBytes(path), old);
}

void ResultSaveTest::savedBytes_data()
{
    // A whole number appears on the sheet without decimals: 42.0 is expected as the two bytes 34
    // 32.
    QTest::addColumn<double>("score");
    QTest::addColumn<QString>("level");
    QTest::addColumn<QString>("handleName");
    // Raw bytes, so that line ends and control characters count. The code in the last line is the
    // first character's number as a signed 16-bit value, then the characters numbered score - 32
    // and score. Apple with 42 gives 65, 0x0A and 0x2A. 山 with 85 gives 36434 - 65536 = -29102,
    // then 53, which is 5, and 85, which is U.
    QTest::addColumn<QByteArray>("expected");

    // Code page 932, CR LF after each line. 42 - 32 is 10, a line feed, and
    // it stays in the code as it is.
    QTest::newRow("control character in the code")
        << 42.0 << QStringLiteral("地方裁判所判事") << QStringLiteral("Apple")
        << QByteArray::fromHex("8366815b835e96bc814681408cf695bd82c894bb92660d0a"
                               "836e83938368838b96bc814681404170706c650d0a"
                               "0d0a"
                               "82a082c882bd82cc935f909482cd814681403432935f0d0a"
                               "82a082c882bd82cc838c8378838b82cd81468140926e95fb8dd994bb8f8a94bb8e96838c8378838b0d0a"
                               "83708358838f815b83688146814036350a2a0d0a");
    // 山 is 0x8E52, so the code starts with -29102.
    QTest::newRow("handle name starts with a kanji")
        << 85.0 << QStringLiteral("高等裁判所裁判官") << QStringLiteral("山登り")
        << QByteArray::fromHex(
               "8366815b835e96bc814681408cf695bd82c894bb92660d0a"
               "836e83938368838b96bc814681408e52936f82e80d0a"
               "0d0a"
               "82a082c882bd82cc935f909482cd814681403835935f0d0a"
               "82a082c882bd82cc838c8378838b82cd814681408d8293998dd994bb8f8a8dd994bb8aaf838c8378838b0d0a"
               "83708358838f815b8368814681402d323931303235550d0a");
}

void ResultSaveTest::savedBytes()
{
    QFETCH(double, score);
    QFETCH(QString, level);
    QFETCH(QString, handleName);
    QFETCH(QByteArray, expected);

    OutputsRig rig(Finished("公平な判断", score, Str(level)));
    const QString path = Path("result.txt");
    rig.dialog.choices.push_back(Str(path));
    rig.dialogs.inputs.push_back(Str(handleName));
    QCOMPARE(rig.outputs.Save(), Outcome::Done);

    QVERIFY(rig.dialogs.messages.empty());
    QCOMPARE(ReadBytes(path), expected);
    // The listing must hold the result alone: a temporary file left beside it would fail here.
    QCOMPARE(Entries(folder_->path()), QStringList{QStringLiteral("result.txt")});
}

// A path of more than 260 characters, which Windows takes from a program
// that says it may (its manifest) and from one that writes through "\\?\":
// saved, and saved over.
void ResultSaveTest::savesBeyondWindowsOldPathLimit()
{
    const QString folder = DeepFolder(folder_->path());
    QVERIFY(!folder.isEmpty());
    const QString path = folder + QStringLiteral("/結果.txt");
    QVERIFY(path.size() > 300);
    for (const char* handleName : {"Kitsune", "Tanuki"}) {
        OutputsRig rig(Kept());
        rig.dialog.choices.push_back(Str(path));
        rig.dialogs.inputs.push_back(handleName);
        QCOMPARE(rig.outputs.Save(), Outcome::Done);
        QVERIFY(rig.dialogs.messages.empty());
        QCOMPARE(ReadBytes(path), QByteArray::fromStdString(*EncodeSheet(MakeSheetLines(Kept(), handleName)).bytes));
    }
    QCOMPARE(Entries(folder), QStringList{QStringLiteral("結果.txt")});
}

void ResultSaveTest::replacesAnExistingFile()
{
    const QString path = Path("result.txt");
    WriteBytes(path, OlderSheet(std::string(5000, 'x'))); // longer than the new one
    OutputsRig rig(Kept());
    rig.dialog.choices.push_back(Str(path));
    rig.dialogs.inputs.push_back("Tanuki");
    QCOMPARE(rig.outputs.Save(), Outcome::Done);

    const std::string text = cp932::Decode(ReadBytes(path).toStdString());
    QCOMPARE(Q(text), QStringLiteral("データ名：　公平な判断\r\nハンドル名：　Tanuki\r\n\r\nあなたの点数は：　85点\r\n"
                                     "あなたのレベルは：　高等裁判所裁判官レベル\r\nパスワード：　845U\r\n"));
    QCOMPARE(Entries(folder_->path()), QStringList{QStringLiteral("result.txt")});
}

void ResultSaveTest::asksBeforeReplacingWhatIsNoResultSheet_data()
{
    QTest::addColumn<QByteArray>("old");
    QTest::addColumn<bool>("asked");
    QTest::addColumn<bool>("yes");

    QByteArray source = "# 問題集\n";
    for (int n = 1; n <= 20; ++n)
        source += "第" + QByteArray::number(n) + "問\t答えA\t答えB\t答えC\t1\t3\t5\n";
    // The last value is not used in this row, as no question is expected; the test queues "No" all
    // the same, and the sheet must still be replaced.
    QTest::newRow("a result sheet") << OlderSheet() << false << false;
    QTest::newRow("a quiz source, kept") << source << true << false;
    QTest::newRow("a quiz source, replaced") << source << true << true;
    QTest::newRow("a question file") << QByteArray::fromStdString(testing::QuizBytes(DistinctQuiz())) << true << false;
    // Nothing would be lost here, but a file of no bytes is not a result sheet either, so the
    // question is still expected.
    QTest::newRow("an empty file") << QByteArray() << true << false;
}

// The save dialog suggests ".txt", as quiz sources end: a file that is no
// result sheet is replaced only when the player says so, and "No" ends the
// save as a cancel does, before the handle name is asked.
void ResultSaveTest::asksBeforeReplacingWhatIsNoResultSheet()
{
    QFETCH(QByteArray, old);
    QFETCH(bool, asked);
    QFETCH(bool, yes);
    const QString path = Path("quiz.txt");
    WriteBytes(path, old);

    OutputsRig rig(Kept());
    rig.dialog.choices.push_back(Str(path));
    rig.dialogs.answers.push_back(yes ? MessageAnswer::Yes : MessageAnswer::No);
    rig.dialogs.inputs.push_back("Tanuki");
    const Outcome outcome = rig.outputs.Save();

    QCOMPARE(rig.dialogs.messages.size(), std::size_t{asked ? 1u : 0u});
    if (asked) {
        const auto& question = rig.dialogs.messages[0];
        QCOMPARE(Q(question.text), QStringLiteral("「%1」は、結果を保存したファイルではありません。\n上書きすると、"
                                                  "今の中身は失われます。上書きしますか？")
                                       .arg(QDir::toNativeSeparators(path)));
        QCOMPARE(question.buttons, MessageButtons::YesNoDefaultNo);
        QCOMPARE(question.icon, MessageIcon::Warning);
    }
    const bool replaced = !asked || yes;
    QCOMPARE(outcome, replaced ? Outcome::Done : Outcome::Cancelled);
    QCOMPARE(rig.dialogs.prompts.size(), std::size_t{replaced ? 1u : 0u});
    if (replaced)
        QVERIFY(IsResultSheet(ReadBytes(path).toStdString()));
    else
        QCOMPARE(ReadBytes(path), old);
    QCOMPARE(Entries(folder_->path()), QStringList{QStringLiteral("quiz.txt")});
}

void ResultSaveTest::sameResultTwiceWithTwoHandleNames()
{
    OutputsRig rig(Kept());
    for (const char* name : {"first.txt", "second.txt"})
        rig.dialog.choices.push_back(Str(Path(QString::fromUtf8(name))));
    // The queues are used from the front, so Tanuki goes with first.txt and 花火 with second.txt.
    rig.dialogs.inputs.push_back("Tanuki");
    rig.dialogs.inputs.push_back("花火");
    QCOMPARE(rig.outputs.Save(), Outcome::Done);
    QCOMPARE(rig.outputs.Save(), Outcome::Done);

    // Each save asked anew; only the name and the code differ (花 is 0x89D4).
    QCOMPARE(rig.dialogs.prompts.size(), std::size_t{2});
    const QStringList first = Q(cp932::Decode(ReadBytes(Path("first.txt")).toStdString())).split("\r\n");
    const QStringList second = Q(cp932::Decode(ReadBytes(Path("second.txt")).toStdString())).split("\r\n");
    QCOMPARE(first.size(), 7); // six lines, each ended
    QCOMPARE(second.size(), 7);
    QCOMPARE(first[1], QStringLiteral("ハンドル名：　Tanuki"));
    QCOMPARE(second[1], QStringLiteral("ハンドル名：　花火"));
    QCOMPARE(first[5], QStringLiteral("パスワード：　845U"));
    // 0x89D4 is 35284, and 35284 - 65536 = -30252; the 5 and the U follow from the score of 85 as
    // in the first sheet.
    QCOMPARE(second[5], QStringLiteral("パスワード：　-302525U"));
    for (int line : {0, 2, 3, 4, 6})
        QCOMPARE(first[line], second[line]);
}

void ResultSaveTest::neverReplacesTheQuestionFileInPlay_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("the file itself") << QStringLiteral("itself");
    QTest::newRow("a symbolic link to it") << QStringLiteral("symlink");
    QTest::newRow("a hard link to it") << QStringLiteral("hardlink");
}

void ResultSaveTest::neverReplacesTheQuestionFileInPlay()
{
    QFETCH(QString, how);
    const QString quiz = Path("quiz.dat");
    const QByteArray quizBytes("\"問題\",\"あ\",\"い\",\"う\",1,3,5\r\n");
    WriteBytes(quiz, quizBytes);
    QString chosen = quiz;
    if (how == "symlink") {
        chosen = Path("link.txt");
        if (!MakeSymbolicLink(QStringLiteral("quiz.dat"), chosen))
            QSKIP("no symbolic link can be made here: on Windows only an administrator or developer mode may, "
                  "and wine makes none");
    } else if (how == "hardlink") {
        chosen = Path("hard.txt");
        QVERIFY(MakeHardLink(quiz, chosen));
    }
    const QStringList before = Entries(folder_->path());

    OutputsRig rig(Kept());
    const std::unique_ptr<InputFile> held = rig.files.Open(Str(quiz)).file;
    QVERIFY(held != nullptr);
    rig.dialog.choices.push_back(Str(chosen));
    rig.dialogs.inputs.push_back("Tanuki");
    QCOMPARE(rig.outputs.Save(), Outcome::Failed);

    // Refused where the file would have been made, before the name.
    QVERIFY(rig.dialogs.prompts.empty());
    QCOMPARE(rig.dialogs.messages.size(), std::size_t{1});
    const QString message = Q(rig.dialogs.messages[0].text);
    QVERIFY2(message.contains(QDir::toNativeSeparators(chosen)) &&
                 message.contains(QStringLiteral("出題中の問題ファイル")),
             qPrintable(message));
    QCOMPARE(rig.dialogs.messages[0].icon, MessageIcon::Warning);
    QCOMPARE(ReadBytes(quiz), quizBytes);
    QCOMPARE(Entries(folder_->path()), before);
    QVERIFY(QFileInfo(chosen).isSymLink() == (how == "symlink"));
}

void ResultSaveTest::failedSaveLeavesTheFolderAsItWas_data()
{
    QTest::addColumn<Trouble>("trouble");
    QTest::addColumn<QString>("cause");
    QTest::newRow("read-only file") << Trouble::ReadOnlyFile << QStringLiteral("書き込む権限がありません");
    QTest::newRow("read-only folder") << Trouble::ReadOnlyFolder << QStringLiteral("書き込む権限がありません");
    QTest::newRow("read-only file system") << Trouble::ReadOnlyFileSystem << QStringLiteral("読み取り専用");
    QTest::newRow("full disk") << Trouble::FullDisk << QStringLiteral("ディスクの空き容量が足りません");
    // Through a real file that the writer has to throw away again.
    QTest::newRow("write stops half-way") << Trouble::StopsHalfWay << QStringLiteral("入出力エラーが起きました");
    QTest::newRow("first write refused") << Trouble::RefusesAtOnce << QStringLiteral("入出力エラーが起きました");
    QTest::newRow("missing folder") << Trouble::MissingFolder << QStringLiteral("書き込み先のフォルダがない");
    QTest::newRow("a folder of that name") << Trouble::FolderOfThatName << QStringLiteral("同じ名前のフォルダ");
}

void ResultSaveTest::failedSaveLeavesTheFolderAsItWas()
{
    QFETCH(Trouble, trouble);
    QFETCH(QString, cause);
#ifdef _WIN32
    // The toolkit's permissions on Windows set only a file's read-only
    // attribute, which keeps nothing out of a folder; and a test mounts no
    // file system of its own. The injected writers cover a refused write.
    if (trouble == Trouble::ReadOnlyFolder || trouble == Trouble::FullDisk || trouble == Trouble::ReadOnlyFileSystem)
        QSKIP("POSIX only: a read-only folder, or a small file system mounted for the test");
    QString folder = folder_->path();
#else
    if (trouble == Trouble::ReadOnlyFile)
        QSKIP("Windows only: on POSIX the folder decides what may be replaced, not the file's own mode");
    if (trouble == Trouble::ReadOnlyFolder && ::geteuid() == 0)
        QSKIP("running as root, which no folder permission keeps out; the read-only file system and the "
              "injected writers cover a refused write");

    // The full and the read-only disk are a file system of one page.
    QString folder = folder_->path();
    std::unique_ptr<SmallFileSystem> small;
    if (trouble == Trouble::FullDisk || trouble == Trouble::ReadOnlyFileSystem) {
        folder = Path("small");
        QVERIFY(QDir().mkpath(folder));
        small = std::make_unique<SmallFileSystem>(folder);
        if (!small->Mounted())
            QSKIP(qPrintable("no file system of its own can be mounted here (root only): " + small->Error()));
    }
#endif

    // A Japanese folder with a blank in its name, as a Windows user's is.
    if (trouble == Trouble::ReadOnlyFile) {
        folder = Path(QStringLiteral("クイズ の結果"));
        QVERIFY(QDir().mkpath(folder));
    }
    // The old file fills the small file system's only page.
    const QByteArray old = OlderSheet();
    const QString oldPath = QDir(folder).filePath("result.txt");
    WriteBytes(oldPath, old);
    QString path = oldPath;
    if (trouble == Trouble::MissingFolder)
        path = Path("gone/result.txt");
    if (trouble == Trouble::FolderOfThatName) {
        path = Path("taken.txt");
        QVERIFY(QDir(folder).mkdir("taken.txt"));
    }
#ifndef _WIN32
    if (trouble == Trouble::ReadOnlyFileSystem)
        QVERIFY2(small->MakeReadOnly(), qPrintable(small->Error()));
#endif
    const QStringList before = Entries(folder);

    StoppingWriter stopping(trouble == Trouble::StopsHalfWay ? 20 : 0);
    const bool injected = trouble == Trouble::StopsHalfWay || trouble == Trouble::RefusesAtOnce;
    OutputsRig rig(Kept(), injected ? &stopping : nullptr);
    rig.dialog.choices.push_back(Str(path));
    rig.dialogs.inputs.push_back("Tanuki");
    if (trouble == Trouble::ReadOnlyFolder)
        QVERIFY(QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner));
    // On Windows: the read-only attribute.
    if (trouble == Trouble::ReadOnlyFile)
        QVERIFY(QFile::setPermissions(oldPath, QFile::ReadOwner));
    const Outcome outcome = rig.outputs.Save();
    if (trouble == Trouble::ReadOnlyFolder)
        QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    if (trouble == Trouble::ReadOnlyFile)
        QFile::setPermissions(oldPath, QFile::ReadOwner | QFile::WriteOwner);

    QCOMPARE(outcome, Outcome::Failed);
    QCOMPARE(rig.dialogs.messages.size(), std::size_t{1});
    const QString message = Q(rig.dialogs.messages[0].text);
    QVERIFY2(message.startsWith(QStringLiteral("結果を保存できませんでした。")), qPrintable(message));
    // As the system writes paths: "C:\\クイズ の結果\\result.txt" on Windows.
    QVERIFY2(message.contains(QStringLiteral("ファイル：") + QDir::toNativeSeparators(path) + QLatin1Char('\n')),
             qPrintable(message));
    QVERIFY2(message.contains(cause), qPrintable(message));
    QCOMPARE(ReadBytes(oldPath), old);
    QCOMPARE(Entries(folder), before);
    // Half a sheet really went into the file that was then thrown away.
    QCOMPARE(stopping.written, std::size_t{trouble == Trouble::StopsHalfWay ? 20u : 0u});
}

void ResultSaveTest::eachFailureIsExplained_data()
{
    QTest::addColumn<ReplaceFailure>("failure");
    QTest::addColumn<int>("error"); // the system's error number, when one is known
    QTest::addColumn<QString>("cause");
    const auto row = [](const char* name, ReplaceFailure failure, int error, const char16_t* cause) {
        QTest::newRow(name) << failure << error << QString::fromUtf16(cause);
    };
    row("the question file in play", ReplaceFailure::Held, 0,
        u"出題中の問題ファイルと同じファイルなので、上書きしません。別のファイル名を選んで下さい。");
    row("held by another program", ReplaceFailure::HeldElsewhere, 0,
        u"ほかのプログラム（起動中のゲームなど）が開いているファイルなので、上書きしません。別のファイル名を選ぶか、"
        u"そのプログラムを終えてから保存し直して下さい。");
    row("a link that leads nowhere", ReplaceFailure::Unresolvable, ELOOP,
        u"シンボリックリンクをたどれません（リンクが多すぎるか、循環しています）。別のファイル名を選んで下さい。");
    row("changed while written", ReplaceFailure::Changed, 0,
        u"書き込んでいる間に、書き込み先が別のファイルに変わりました。もう一度保存して下さい。");
    row("not a regular file", ReplaceFailure::NotRegularFile, 0,
        u"通常のファイルではありません（名前付きパイプ）。通常のファイルにだけ書き込みます。別のファイル名を選んで下さ"
        u"い。");
    row("no permission", ReplaceFailure::NoPermission, EACCES,
        u"このファイルまたはフォルダに書き込む権限がありません。");
    // A read-only place and a full disk are told in the system's words
    // where it gives a number (ReplaceTextsTest, for each system's numbers);
    // these rows give none.
    row("read-only place", ReplaceFailure::ReadOnlyPlace, 0, u"読み取り専用のファイルシステムです。");
    row("missing folder", ReplaceFailure::MissingFolder, ENOENT,
        u"書き込み先のフォルダがないか、途中の名前がフォルダではありません。");
    row("folder of that name", ReplaceFailure::IsFolder, EISDIR,
        u"同じ名前のフォルダがあります。別のファイル名を選んで下さい。");
    row("disk full", ReplaceFailure::DiskFull, 0, u"ディスクの空き容量が足りません。");
    row("a name the file system refuses", ReplaceFailure::NameRefused, ENOENT,
        u"書き込み先のファイルシステムが、この名前を受け付けません（USB メモリなどの FAT や exFAT "
        u"では「?」「*」「:」などの文字が使えません）。別のファイル名を選んで下さい。");
    row("other", ReplaceFailure::Other, InputOutputError(), u"入出力エラーが起きました。");
    row("other, no error known", ReplaceFailure::Other, 0, u"書き込みに失敗しました。");
}

void ResultSaveTest::eachFailureIsExplained()
{
    QFETCH(ReplaceFailure, failure);
    QFETCH(int, error);
    QFETCH(QString, cause);
    FailingWriter failing(failure, error);
    OutputsRig rig(Kept(), &failing);
    const QString path = Path("result.txt");
    rig.dialog.choices.push_back(Str(path));
    rig.dialogs.inputs.push_back("Tanuki");
    QCOMPARE(rig.outputs.Save(), Outcome::Failed);

    QCOMPARE(failing.calls, 1);
    QCOMPARE(rig.dialogs.messages.size(), std::size_t{1});
    const auto& shown = rig.dialogs.messages[0];
    QCOMPARE(shown.buttons, MessageButtons::OK);
    QCOMPARE(shown.icon, MessageIcon::Warning);
    QCOMPARE(Q(shown.text), QStringLiteral("結果を保存できませんでした。\nファイル：") +
                                QDir::toNativeSeparators(path) + "\n原因：" + cause);
}

void ResultSaveTest::dataNameWithoutShiftJisForm_data()
{
    QTest::addColumn<Output>("first"); // the output that meets the name first
    QTest::newRow("save") << Output::Save;
    QTest::newRow("print") << Output::Print;
    QTest::newRow("preview") << Output::Preview;
}

// A question file's name can hold what the sheet's code page cannot: every
// output writes each such character as "?", and the first of them tells
// the player so, once, before anything is asked.
void ResultSaveTest::dataNameWithoutShiftJisForm()
{
    QFETCH(Output, first);
    const QString path = Path("result.txt");
    OutputsRig rig(Finished("クイズ😀", 85, "高等裁判所裁判官"));
    rig.printers.path = Path("result.pdf");
    const QString notice = QStringLiteral("問題ファイルの名前に、シフトJISで書き表せない文字があります。"
                                          "結果のデータ名は、その文字を「?」にして「クイズ?」と書きます。");

    std::vector<std::size_t> toldWhenAsked; // how many boxes had shown when each handle name was asked
    rig.dialogs.whileAsking = [&] { toldWhenAsked.push_back(rig.dialogs.messages.size()); };

    std::vector<Output> order{first};
    for (Output output : {Output::Save, Output::Print, Output::Preview})
        if (output != first)
            order.push_back(output);
    for (Output output : order) {
        if (output == Output::Save)
            rig.dialog.choices.push_back(Str(path));
        rig.dialogs.inputs.push_back("Tanuki");
        QCOMPARE(Run(rig, output), Outcome::Done);
    }

    QCOMPARE(rig.dialogs.messages.size(), std::size_t{1});
    QCOMPARE(Q(rig.dialogs.messages[0].text), notice);
    QCOMPARE(rig.dialogs.messages[0].icon, MessageIcon::Information);
    QCOMPARE(rig.dialogs.messages[0].buttons, MessageButtons::OK);
    QCOMPARE(toldWhenAsked, (std::vector<std::size_t>{1, 1, 1}));

    const QByteArray sheet = ReadBytes(path);
    QVERIFY(sheet.startsWith(QByteArray::fromStdString(*cp932::Encode("データ名：　クイズ?\r\nハンドル名：　").bytes)));
    QVERIFY(IsResultSheet(sheet.toStdString()));
    QVERIFY(rig.outputs.LoadedPreview() != nullptr);
    QCOMPARE(rig.outputs.LoadedPreview()->Line(PreviewLine::DataName)->text(), QStringLiteral("データ名：　クイズ?"));
    QVERIFY(QFileInfo(Path("result.pdf")).size() > 0);
}

// The toolkit's boxes and file dialog, answered in place.
void ResultSaveTest::throughTheRealDialogs()
{
    ScriptedProvider provider;
    RealOutputs real(provider, folder_->path());
    ResultOutputs& outputs = real.outputs;
    GameState& state = real.state;

    const QString path = Path("result.txt");
    auto seen = std::make_shared<FileDialogView>();
    provider.answers.push_back(Choose(path, seen));
    provider.answers.push_back(Type(QStringLiteral("Tanuki")));
    QCOMPARE(outputs.Save(), Outcome::Done);
    QCOMPARE(provider.unexpected, 0);
    QCOMPARE(provider.shown.size(), std::size_t{2});
    QCOMPARE(provider.shown[0].kind, QStringLiteral("file"));
    QCOMPARE(provider.shown[0].title, QStringLiteral("結果保存"));
    QCOMPARE(provider.shown[0].accessibleName, QStringLiteral("結果保存"));
    QCOMPARE(seen->mode, QFileDialog::AcceptSave);
    QCOMPARE(seen->filters, QStringList{QStringLiteral("データファイル (*.txt)")});
    QVERIFY(!seen->confirmsOverwrite); // an existing file is replaced, as the save says
    QCOMPARE(provider.shown[1].kind, QStringLiteral("input"));
    QCOMPARE(provider.shown[1].text, QStringLiteral("ハンドル名を入力して下さい"));
    QCOMPARE(provider.shown[1].title, QStringLiteral("ハンドル名の入力"));
    QVERIFY(ReadBytes(path).startsWith(QByteArray::fromHex("8366815b835e96bc81468140"))); // データ名：　

    // Over a file that is no sheet, a box asks, "No" first.
    provider.shown.clear();
    const QString other = Path("notes.txt");
    WriteBytes(other, "notes\n");
    provider.answers.push_back(Choose(other));
    provider.answers.push_back(Press(QMessageBox::No));
    QCOMPARE(outputs.Save(), Outcome::Cancelled);
    QCOMPARE(provider.shown.size(), std::size_t{2});
    QCOMPARE(provider.shown[1].kind, QStringLiteral("message"));
    QCOMPARE(provider.shown[1].buttons, (QStringList{QStringLiteral("はい(&Y)"), QStringLiteral("いいえ(&N)")}));
    QCOMPARE(provider.shown[1].defaultButton, QStringLiteral("いいえ(&N)"));
    QCOMPARE(provider.shown[1].escapeButton, QStringLiteral("いいえ(&N)"));
    QCOMPARE(ReadBytes(other), QByteArray("notes\n"));

    // Closing the dialog stops the save without a word.
    provider.shown.clear();
    provider.answers.push_back(Dismiss());
    QCOMPARE(outputs.Save(), Outcome::Cancelled);
    QCOMPARE(provider.shown.size(), std::size_t{1});
    QCOMPARE(provider.unexpected, 0);

    // The refusal is a plain box under the application title.
    provider.shown.clear();
    state.questionNumber = 0;
    provider.answers.push_back(Press(QMessageBox::Ok));
    QCOMPARE(outputs.Save(), Outcome::Refused);
    QCOMPARE(provider.shown.size(), std::size_t{1});
    QCOMPARE(provider.shown[0].title, QStringLiteral("ordavia"));
    QCOMPARE(provider.shown[0].text, QString::fromUtf8(SaveRefusal));
    QCOMPARE(provider.shown[0].icon, QMessageBox::NoIcon);
    QCOMPARE(provider.shown[0].buttons, QStringList{QStringLiteral("OK")});
}

// On Windows' own windows, the system's save dialog: a path typed into its
// file-name field, into a folder with Japanese and a blank in its name,
// and Enter save there; the next save's dialog starts in that folder, where
// a bare name typed goes.
void ResultSaveTest::throughTheSystemDialog()
{
#ifdef _WIN32
    if (!SystemFileDialog())
        QSKIP("the system's own dialog shows on Windows' own windows alone (the *_windows runs)");
    const QString folder = Path(QStringLiteral("結果 置き場"));
    QVERIFY(QDir().mkpath(folder));
    ModalDialogProvider modal;
    RealOutputs real(modal, QString());

    const struct {
        QString typed;
        QString saved;
    } saves[] = {
        {QDir::toNativeSeparators(folder + QStringLiteral("/一回目.txt")), folder + QStringLiteral("/一回目.txt")},
        {QStringLiteral("二回目"), folder + QStringLiteral("/二回目.txt")}, // with the filter's extension
    };
    for (const auto& save : saves) {
        SystemDialogTyping typing(QStringLiteral("結果保存"), save.typed);
        ModalAnswerer handleName(
            [](QWidget& box) {
                auto& input = static_cast<QInputDialog&>(box);
                input.setTextValue(QStringLiteral("Tanuki"));
                input.accept();
            },
            60000);
        QCOMPARE(real.outputs.Save(), Outcome::Done);
        QVERIFY(typing.Typed());
        QVERIFY(handleName.Answered());
        QCOMPARE(Q(real.fileDialog.fileName), save.saved);
        QCOMPARE(ReadBytes(save.saved),
                 QByteArray::fromStdString(*EncodeSheet(MakeSheetLines(Kept(), "Tanuki")).bytes));
    }
    QCOMPARE(Entries(folder), (QStringList{QStringLiteral("一回目.txt"), QStringLiteral("二回目.txt")}));
#else
    QSKIP("the system's own dialog shows on Windows alone");
#endif
}

// Supplies main(), which creates the application object and runs the slots. The generated moc file
// is included after it because the Q_OBJECT class is declared in this source file and not in a
// header.
QTEST_MAIN(ResultSaveTest)
#include "ResultSaveTest.moc"
