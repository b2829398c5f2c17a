// Saves that fail on a real disk, and saves that must not happen, with the
// quiz loaded through the game's own loader: in every case each file in the
// folder is byte for byte as it was, nothing is left beside them, and the
// player reads what went wrong, naming the file.

#include "OutputsRig.h"
#include "UiTestSupport.h"

#include "FakeProgram.h"
#include "QuestionLoader.h"
#include "QuestionTable.h"
#include "ResultSheet.h"
#include "SecondGame.h"
#include "StickyFolderSettings.h"
#include "TemporaryFile.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <grp.h>
#include <optional>
#include <pwd.h>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

using namespace ordavia;
using namespace ordavia::ui;
using namespace ordavia::uitest;
using Outcome = ResultOutputs::Outcome;

namespace {

// A sheet an earlier save left, which a save replaces without asking.
const QByteArray OldResult =
    QByteArray::fromStdString(*EncodeSheet(MakeSheetLines(Finished("前の問題", 40, "中学生"), "Kitsune")).bytes);

// The causes the save gives, as it words them.
const QString NoPermissionCause = QStringLiteral("このファイルまたはフォルダに書き込む権限がありません。");
const QString DiskFullCause = QStringLiteral("ディスクの空き容量が足りません。");
const QString HeldCause =
    QStringLiteral("出題中の問題ファイルと同じファイルなので、上書きしません。別のファイル名を選んで下さい。");

// Every entry under a folder with what it holds (a link: where it points;
// a pipe: its kind, unopened), so that a changed byte, a left-over
// temporary file or a replaced link shows.
QMap<QString, QByteArray> Snapshot(const QString& folder)
{
    QMap<QString, QByteArray> entries;
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QString name = QDir(folder).relativeFilePath(path);
        struct stat status {};
        if (::lstat(QFile::encodeName(path).constData(), &status) != 0)
            entries[name] = "(gone)";
        else if (S_ISLNK(status.st_mode))
            entries[name] = "-> " + QFile::encodeName(QFileInfo(path).symLinkTarget());
        else if (S_ISREG(status.st_mode))
            entries[name] = ReadBytes(path);
        else
            entries[name] = "(mode " + QByteArray::number(status.st_mode & S_IFMT, 8) + ")";
    }
    return entries;
}

// The real writer, whose temporary file's descriptor is swapped for
// /dev/full before the first write, so that the kernel itself answers every
// write with ENOSPC.
class FullDiskWriter : public SaveFileWriter {
public:
    bool swapped = false;
    int writes = 0;

protected:
    WriteStep WriteTemporary(TemporaryFile& file, std::string_view bytes) override
    {
        if (!swapped) {
            const int full = ::open("/dev/full", O_WRONLY | O_CLOEXEC);
            swapped = full >= 0 && ::dup2(full, file.Descriptor()) >= 0;
            if (full >= 0)
                ::close(full);
        }
        ++writes;
        return SaveFileWriter::WriteTemporary(file, bytes);
    }
};

// What one save did, as the player saw it.
struct SaveSeen {
    Outcome outcome = Outcome::Done;
    std::vector<std::string> messages;
    std::size_t prompts = 0;
};

SaveSeen Save(OutputsRig& rig)
{
    SaveSeen seen;
    seen.outcome = rig.outputs.Save();
    for (const auto& message : rig.dialogs.messages)
        seen.messages.push_back(message.text);
    seen.prompts = rig.dialogs.prompts.size();
    return seen;
}

// The save run by a user whom the folder's permissions keep out: this one
// when it is not root (root passes every permission), else "nobody" in a
// child process. Nothing, with the reason, when no such user can run it.
std::optional<SaveSeen> SaveAsUnprivileged(OutputsRig& rig, QString& whyNot)
{
    if (::geteuid() != 0)
        return Save(rig);

    const passwd* nobody = ::getpwnam("nobody");
    const uid_t uid = nobody != nullptr ? nobody->pw_uid : 65534;
    const gid_t gid = nobody != nullptr ? nobody->pw_gid : 65534;
    int channel[2];
    if (::pipe(channel) != 0) {
        whyNot = QString::fromLocal8Bit(std::strerror(errno));
        return std::nullopt;
    }
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(channel[0]);
        std::string report;
        if (::setgroups(0, nullptr) != 0 || ::setgid(gid) != 0 || ::setuid(uid) != 0) {
            report = "!" + std::string(std::strerror(errno));
        } else {
            const SaveSeen seen = Save(rig);
            report = std::to_string(static_cast<int>(seen.outcome)) + " " + std::to_string(seen.prompts);
            for (const auto& message : seen.messages)
                report += '\0' + message;
        }
        const char* at = report.data();
        for (std::size_t left = report.size(); left > 0;) {
            const ssize_t n = ::write(channel[1], at, left);
            if (n <= 0)
                break;
            at += n;
            left -= static_cast<std::size_t>(n);
        }
        ::_exit(0); // no toolkit teardown in the copy of the process
    }
    ::close(channel[1]);
    std::string report;
    char buffer[4096];
    for (ssize_t n; (n = ::read(channel[0], buffer, sizeof buffer)) > 0;)
        report.append(buffer, static_cast<std::size_t>(n));
    ::close(channel[0]);
    int status = 0;
    if (child < 0 || ::waitpid(child, &status, 0) != child || !WIFEXITED(status) || report.empty()) {
        whyNot = QStringLiteral("the child process did not report");
        return std::nullopt;
    }
    if (report[0] == '!') {
        whyNot = "cannot become the user nobody: " + QString::fromStdString(report.substr(1));
        return std::nullopt;
    }
    SaveSeen seen;
    std::size_t end = report.find('\0');
    const std::string head = report.substr(0, end);
    seen.outcome = static_cast<Outcome>(std::stoi(head));
    seen.prompts = std::stoul(head.substr(head.find(' ') + 1));
    while (end != std::string::npos) {
        const std::size_t next = report.find('\0', end + 1);
        seen.messages.push_back(report.substr(end + 1, next == std::string::npos ? next : next - end - 1));
        end = next;
    }
    return seen;
}

const QString LinkCause = QStringLiteral("シンボリックリンクをたどれません");
const QString ElsewhereCause = QStringLiteral("ほかのプログラム（起動中のゲームなど）が開いているファイルなので");
const QString PipeCause = QStringLiteral("通常のファイルではありません（名前付きパイプ）");
const QString ChangedCause = QStringLiteral("書き込んでいる間に、書き込み先が別のファイルに変わりました。");

bool Link(const QString& target, const QString& link)
{
    return ::symlink(QFile::encodeName(target).constData(), QFile::encodeName(link).constData()) == 0;
}

// Makes what a case needs in the folder; false when it could not.
using Arrange = std::function<bool(const QDir& folder)>;

bool NothingToArrange(const QDir&)
{
    return true;
}

// Runs the save; nothing, with the reason, when this machine cannot run it
// that way.
using SaveRun = std::function<std::optional<SaveSeen>(OutputsRig&, QString& whyNot)>;

std::optional<SaveSeen> SaveAsThisUser(OutputsRig& rig, QString&)
{
    return Save(rig);
}

// Readable and enterable by everyone, writable by its owner alone; and when
// that owner is not root, not even by it.
bool ReadOnly(const QDir& folder)
{
    const QString path = folder.absolutePath();
    const auto readable = QFile::ReadOther | QFile::ExeOther | QFile::ReadGroup | QFile::ExeGroup;
    return QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | readable) &&
           (::geteuid() == 0 || QFile::setPermissions(path, QFile::ReadOwner | QFile::ExeOwner));
}

bool SymlinkToTheQuiz(const QDir& folder)
{
    return Link("quiz.dat", folder.filePath("link.txt"));
}

bool HardLinkToTheQuiz(const QDir& folder)
{
    return ::link(QFile::encodeName(folder.filePath("quiz.dat")).constData(),
                  QFile::encodeName(folder.filePath("hard.txt")).constData()) == 0;
}

// A save that must leave every file as it was: the name chosen beside the
// quiz in play (quiz.dat), the disk, who saves, and what the player reads.
struct SaveFault {
    Arrange arrange;
    QString chosen;
    bool fullDisk = false; // every write answered by ENOSPC
    SaveRun save;
    std::optional<std::string> handleName; // nothing: the prompt cancelled
    QString cause;                         // empty: the save says nothing
    std::size_t prompts = 0;               // handle-name prompts before the end
};

// A name that reaches a question file in play, or seems to, in a way that
// a check of the path's text alone gets wrong.
struct NameTrick {
    QString quiz;                  // where the quiz lies
    bool heldBySecondGame = false; // held by another game, not loaded by this one
    Arrange arrange;               // the links and the pipe
    QString chosen;
    Arrange whileAsking;  // what changes under the chosen name while the handle name is asked
    QByteArray changedTo; // what the folder then holds there; "-> name" for a link to name
    QString cause;        // empty: the save goes through
    QString lands;        // where the sheet lands when it goes through
    std::size_t prompts = 0;
};

// link50 -> link49 -> ... -> link1 -> quiz.dat
bool FiftyLinks(const QDir& folder)
{
    QString target = QStringLiteral("quiz.dat");
    for (int n = 1; n <= 50; ++n) {
        const QString link = QStringLiteral("link%1").arg(n);
        if (!Link(target, folder.filePath(link)))
            return false;
        target = link;
    }
    return true;
}

bool LinkToAResult(const QDir& folder)
{
    return Link("result.txt", folder.filePath("link.txt"));
}

// result.txt swapped for another file of that name.
bool ReplaceTheResult(const QDir& folder)
{
    QFile newer(folder.filePath("newer.txt"));
    return newer.open(QIODevice::WriteOnly) && newer.write("newer\r\n") == 7 && newer.flush() &&
           ::rename(QFile::encodeName(folder.filePath("newer.txt")).constData(),
                    QFile::encodeName(folder.filePath("result.txt")).constData()) == 0;
}

bool NamedPipe(const QDir& folder)
{
    return ::mkfifo(QFile::encodeName(folder.filePath("pipe.txt")).constData(), 0600) == 0;
}

// q/trick.txt -> sub/../good.dat, and q/sub -> ../far/deep: the system
// takes the ".." from far/deep, so the link leads to far/good.dat.
bool Climbing(const QDir& folder)
{
    return folder.mkpath("far/deep") && folder.mkpath("q") && Link("../far/deep", folder.filePath("q/sub")) &&
           Link("sub/../good.dat", folder.filePath("q/trick.txt"));
}

} // namespace

Q_DECLARE_METATYPE(SaveFault)
Q_DECLARE_METATYPE(NameTrick)

class SaveFaultsTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { PrepareUiTests(); }
    void init();
    void cleanup();

    void leavesEveryFileAsItWas_data();
    void leavesEveryFileAsItWas();
    void protectsOnlyTheQuizInPlay();
    void resolvesTheNameAsTheSystemDoes_data();
    void resolvesTheNameAsTheSystemDoes();
    void refusesWhatTheSystemWouldNotOpen_data();
    void refusesWhatTheSystemWouldNotOpen();

private:
    QString Path(const QString& name) const { return QDir(folder_->path()).filePath(name); }
    // Loads a copy of the sample quiz as `name` through the game's loader.
    QString LoadQuiz(OutputsRig& rig, QuestionLoader& loader, const QString& name);

    std::unique_ptr<QTemporaryDir> folder_;
};

// The game's loader over the rig's own held-file registry, so that what it
// loads is what the save protects.
struct Loading {
    explicit Loading(OutputsRig& rig) : loader(rig.state, table, rig.dialog, rig.files, rig.dialogs, program) {}
    QuestionTable table;
    testing::FakeProgram program;
    QuestionLoader loader;
};

void SaveFaultsTest::init()
{
    folder_ = std::make_unique<QTemporaryDir>();
    QVERIFY(folder_->isValid());
    WriteBytes(Path("result.txt"), OldResult);
}

void SaveFaultsTest::cleanup()
{
    QFile::setPermissions(folder_->path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

QString SaveFaultsTest::LoadQuiz(OutputsRig& rig, QuestionLoader& loader, const QString& name)
{
    const QString quiz = Path(name);
    if (!QFile::copy(QStringLiteral(ORDAVIA_DATA_DIR "/公平な判断.dat"), quiz))
        return {};
    rig.dialog.choices.push_back(Str(quiz));
    if (loader.Load() != QuestionLoader::Outcome::Loaded)
        return {};
    return quiz;
}

void SaveFaultsTest::leavesEveryFileAsItWas_data()
{
    QTest::addColumn<SaveFault>("fault");
    const std::optional<std::string> name = "Tanuki";
    const QString result = QStringLiteral("result.txt");
    // The question file is refused before the name is asked; the others
    // fail only once there is a sheet to write.
    QTest::newRow("read-only folder") << SaveFault{ReadOnly,          result, false, SaveAsUnprivileged, name,
                                                   NoPermissionCause, 1};
    QTest::newRow("full disk") << SaveFault{NothingToArrange, result, true, SaveAsThisUser, name, DiskFullCause, 1};
    QTest::newRow("the question file in play")
        << SaveFault{NothingToArrange, "quiz.dat", false, SaveAsThisUser, name, HeldCause, 0};
    QTest::newRow("a symbolic link to it")
        << SaveFault{SymlinkToTheQuiz, "link.txt", false, SaveAsThisUser, name, HeldCause, 0};
    QTest::newRow("a hard link to it") << SaveFault{HardLinkToTheQuiz, "hard.txt", false, SaveAsThisUser, name,
                                                    HeldCause,         0};
    QTest::newRow("cancel at the handle name")
        << SaveFault{NothingToArrange, result, false, SaveAsThisUser, std::nullopt, {}, 1};
}

void SaveFaultsTest::leavesEveryFileAsItWas()
{
    QFETCH(SaveFault, fault);
    if (fault.fullDisk && !QFileInfo::exists(QStringLiteral("/dev/full")))
        QSKIP("no /dev/full to stand for a full disk");
    if (fault.fullDisk && ::access("/dev/full", W_OK) != 0)
        QSKIP("/dev/full, which stands for a full disk, is not writable for this user");

    FullDiskWriter fullDisk;
    OutputsRig rig(Finished("公平な判断", 85, "高等裁判所裁判官"), fault.fullDisk ? &fullDisk : nullptr);
    Loading loading(rig);
    QVERIFY(!LoadQuiz(rig, loading.loader, QStringLiteral("quiz.dat")).isEmpty());
    QVERIFY(rig.dialogs.messages.empty());
    QVERIFY(fault.arrange(QDir(folder_->path())));
    const QString chosen = Path(fault.chosen);
    const QMap<QString, QByteArray> before = Snapshot(folder_->path());
    rig.dialog.choices.push_back(Str(chosen));
    rig.dialogs.inputs.push_back(fault.handleName);

    QString whyNot;
    const std::optional<SaveSeen> seen = fault.save(rig, whyNot);
    if (!seen)
        QSKIP(qPrintable("running as root, and " + whyNot));

    QCOMPARE(Snapshot(folder_->path()), before);
    QCOMPARE(seen->prompts, fault.prompts);
    if (fault.cause.isEmpty()) {
        QCOMPARE(seen->outcome, Outcome::Cancelled);
        QVERIFY(seen->messages.empty());
        return;
    }
    QCOMPARE(seen->outcome, Outcome::Failed);
    QCOMPARE(seen->messages.size(), std::size_t{1});
    const QString message = Q(seen->messages[0]);
    QVERIFY2(message.startsWith(QStringLiteral("結果を保存できませんでした。")), qPrintable(message));
    QVERIFY2(message.contains(QStringLiteral("ファイル：") + chosen + "\n"), qPrintable(message));
    QVERIFY2(message.contains(QStringLiteral("原因：") + fault.cause), qPrintable(message));
    // The bytes really went to the full device, once: it refused them.
    QCOMPARE(fullDisk.swapped, fault.fullDisk);
    QCOMPARE(fullDisk.writes, fault.fullDisk ? 1 : 0);
}

void SaveFaultsTest::resolvesTheNameAsTheSystemDoes_data()
{
    QTest::addColumn<NameTrick>("trick");
    const QString quiz = QStringLiteral("quiz.dat");
    QTest::newRow("a chain of 50 links to the quiz")
        << NameTrick{quiz, false, FiftyLinks, "link50", {}, {}, LinkCause, {}, 0};
    QTest::newRow("a link climbing out of a linked folder to the quiz")
        << NameTrick{"far/good.dat", false, Climbing, "q/trick.txt", {}, {}, HeldCause, {}, 0};
    QTest::newRow("the same link, the quiz where its text seems to lead")
        << NameTrick{"q/good.dat", false, Climbing, "q/trick.txt", {}, {}, {}, "far/good.dat", 1};
    // What the name meant when it was chosen is what the save writes to, or
    // nothing.
    QTest::newRow("a link to the quiz made while the name is asked")
        << NameTrick{quiz, false, NothingToArrange, "link.txt", SymlinkToTheQuiz, "-> quiz.dat", ChangedCause, {}, 1};
    QTest::newRow("a link to another file made while the name is asked")
        << NameTrick{quiz, false, NothingToArrange, "link.txt", LinkToAResult, "-> result.txt", ChangedCause, {}, 1};
    QTest::newRow("the file replaced by another while the name is asked")
        << NameTrick{quiz, false, NothingToArrange, "result.txt", ReplaceTheResult, "newer\r\n", ChangedCause, {}, 1};
    QTest::newRow("a quiz a second game holds")
        << NameTrick{"other.dat", true, NothingToArrange, "other.dat", {}, {}, ElsewhereCause, {}, 0};
    QTest::newRow("a named pipe") << NameTrick{quiz, false, NamedPipe, "pipe.txt", {}, {}, PipeCause, {}, 0};
}

void SaveFaultsTest::resolvesTheNameAsTheSystemDoes()
{
    QFETCH(NameTrick, trick);

    OutputsRig rig(Finished("公平な判断", 85, "高等裁判所裁判官"));
    Loading loading(rig);
    const QDir folder(folder_->path());
    QVERIFY(folder.mkpath(QFileInfo(trick.quiz).path()));
    const QString quiz = Path(trick.quiz);
    std::unique_ptr<testing::SecondGame> secondGame;
    if (trick.heldBySecondGame) {
        QVERIFY(QFile::copy(QStringLiteral(ORDAVIA_DATA_DIR "/公平な判断.dat"), quiz));
        secondGame = std::make_unique<testing::SecondGame>(Str(quiz));
        QVERIFY(secondGame->Holding());
    } else {
        QVERIFY(!LoadQuiz(rig, loading.loader, trick.quiz).isEmpty());
    }
    QVERIFY(trick.arrange(folder));
    QVERIFY(rig.dialogs.messages.empty());
    const QString chosen = Path(trick.chosen);
    const QByteArray quizBytes = ReadBytes(quiz);
    QMap<QString, QByteArray> expected = Snapshot(folder_->path());
    if (trick.whileAsking) {
        rig.dialogs.whileAsking = [&] { QVERIFY(trick.whileAsking(folder)); };
        expected[trick.chosen] = trick.changedTo.startsWith("-> ")
                                     ? "-> " + QFile::encodeName(Path(QString::fromUtf8(trick.changedTo.mid(3))))
                                     : trick.changedTo;
    }
    rig.dialog.choices.push_back(Str(chosen));
    rig.dialogs.inputs.push_back("Tanuki");

    const SaveSeen seen = Save(rig);
    rig.dialogs.whileAsking = nullptr;

    QCOMPARE(ReadBytes(quiz), quizBytes);
    QCOMPARE(seen.prompts, trick.prompts);
    if (trick.cause.isEmpty()) {
        QCOMPARE(seen.outcome, Outcome::Done);
        QVERIFY(seen.messages.empty());
        const QByteArray sheet = ReadBytes(Path(trick.lands));
        QVERIFY(sheet.startsWith(QByteArray::fromHex("8366815b835e96bc81468140"))); // データ名：　
        expected[trick.lands] = sheet;
        QCOMPARE(Snapshot(folder_->path()), expected);
        return;
    }
    QCOMPARE(Snapshot(folder_->path()), expected);
    QCOMPARE(seen.outcome, Outcome::Failed);
    QCOMPARE(seen.messages.size(), std::size_t{1});
    const QString message = Q(seen.messages[0]);
    QVERIFY2(message.startsWith(QStringLiteral("結果を保存できませんでした。\nファイル：") + chosen + "\n原因："),
             qPrintable(message));
    QVERIFY2(message.contains(trick.cause), qPrintable(message));
}

void SaveFaultsTest::refusesWhatTheSystemWouldNotOpen_data()
{
    QTest::addColumn<bool>("link"); // a link to the old result, else a file of its own
    QTest::addColumn<QString>("cause");
    QTest::newRow("another user's link in a folder anyone may write to")
        << true << QStringLiteral("システムの決まり（fs.protected_symlinks）でたどれないので、書き込みません。");
    QTest::newRow("another user's file in a folder anyone may write to")
        << false << QStringLiteral("システムの決まり（fs.protected_regular）で書き込めないので、上書きしません。");
}

// Another user's name in a sticky folder that anyone may write to, with the
// kernel's protections on: the save goes nowhere the kernel's own open()
// would refuse to go, and says why.
void SaveFaultsTest::refusesWhatTheSystemWouldNotOpen()
{
    QFETCH(bool, link);
    QFETCH(QString, cause);
    if (::geteuid() != 0)
        QSKIP("only root can make another user's names and set the kernel's protections");
    testing::StickyFolderSettings settings;
    if (const std::string why = settings.Set(1, 1); !why.empty())
        QSKIP(why.c_str());
    QVERIFY(::chmod(QFile::encodeName(folder_->path()).constData(), 0755) == 0);
    QVERIFY(QDir(folder_->path()).mkdir("shared"));
    const QByteArray shared = QFile::encodeName(Path("shared"));
    QVERIFY(::chmod(shared.constData(), 01777) == 0);
    const QString chosen = Path("shared/result.txt");
    const QByteArray name = QFile::encodeName(chosen);
    const QByteArray old = QFile::encodeName(Path("result.txt"));
    QVERIFY(testing::AsUser(testing::Stranger, [&] {
        if (link)
            return ::symlink(old.constData(), name.constData()) == 0;
        const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL, 0644);
        return fd >= 0 && ::write(fd, OldResult.constData(), OldResult.size()) == OldResult.size() && ::close(fd) == 0;
    }));
    const QMap<QString, QByteArray> before = Snapshot(folder_->path());

    OutputsRig rig(Finished("公平な判断", 85, "高等裁判所裁判官"));
    rig.dialog.choices.push_back(Str(chosen));
    rig.dialogs.inputs.push_back("Tanuki");
    const SaveSeen seen = Save(rig);
    QCOMPARE(seen.outcome, Outcome::Failed);
    QCOMPARE(seen.prompts, std::size_t{0});
    QCOMPARE(seen.messages.size(), std::size_t{1});
    const QString message = Q(seen.messages[0]);
    QVERIFY2(message.startsWith(QStringLiteral("結果を保存できませんでした。\nファイル：") + chosen + "\n原因："),
             qPrintable(message));
    QVERIFY2(message.contains(cause), qPrintable(message));
    QCOMPARE(Snapshot(folder_->path()), before);
}

// The protection moves with the quiz: a refused load keeps it on the quiz
// in play, an accepted one hands it to the new file.
void SaveFaultsTest::protectsOnlyTheQuizInPlay()
{
    OutputsRig rig(Finished("公平な判断", 85, "高等裁判所裁判官"));
    Loading loading(rig);
    const QString first = LoadQuiz(rig, loading.loader, QStringLiteral("first.dat"));
    QVERIFY(!first.isEmpty());

    const QString bad = Path("bad.dat");
    WriteBytes(bad, QByteArray("\""));
    rig.dialog.choices.push_back(Str(bad));
    QCOMPARE(loading.loader.Load(), QuestionLoader::Outcome::Refused);
    rig.dialogs.messages.clear();

    const QByteArray firstBytes = ReadBytes(first);
    rig.dialog.choices.push_back(Str(first));
    rig.dialogs.inputs.push_back("Tanuki");
    QCOMPARE(rig.outputs.Save(), Outcome::Failed);
    QCOMPARE(ReadBytes(first), firstBytes);
    QCOMPARE(rig.dialogs.messages.size(), std::size_t{1});
    QVERIFY(Q(rig.dialogs.messages[0].text).contains(HeldCause));

    const QString second = LoadQuiz(rig, loading.loader, QStringLiteral("second.dat"));
    QVERIFY(!second.isEmpty());
    rig.dialogs.messages.clear();
    rig.dialog.choices.push_back(Str(first));
    rig.dialog.choices.push_back(Str(second));
    rig.dialogs.inputs.push_back("Tanuki");
    rig.dialogs.inputs.push_back("Tanuki");
    QCOMPARE(rig.outputs.Save(), Outcome::Done);                                           // no longer in play
    QVERIFY(ReadBytes(first).startsWith(QByteArray::fromHex("8366815b835e96bc81468140"))); // データ名：　
    QCOMPARE(rig.outputs.Save(), Outcome::Failed);
    QCOMPARE(ReadBytes(second), firstBytes); // the same sample quiz, untouched
}

QTEST_MAIN(SaveFaultsTest)
#include "SaveFaultsTest.moc"
