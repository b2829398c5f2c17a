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
    QStringLiteral("出題中の問題ファイルです。問題ファイルは上書きできないので、別のファイル名を選んで下さい。");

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
    ssize_t WriteTemporary(int fd, const char* data, std::size_t size) override
    {
        if (!swapped) {
            const int full = ::open("/dev/full", O_WRONLY | O_CLOEXEC);
            swapped = full >= 0 && ::dup2(full, fd) >= 0;
            if (full >= 0)
                ::close(full);
        }
        ++writes;
        return SaveFileWriter::WriteTemporary(fd, data, size);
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

enum class Fault { ReadOnlyFolder, FullDisk, QuizItself, QuizBySymlink, QuizByHardLink, CancelAtHandleName };

// Names that reach a question file in play, or seem to, in ways that a
// check of the path's text alone gets wrong.
enum class Trick {
    FiftyLinks,
    ClimbingToTheQuiz,
    ClimbingBesideTheQuiz,
    LinkMadeWhileAskingTheName,
    HeldByASecondGame,
    NamedPipe,
};

const QString LinkCause = QStringLiteral("シンボリックリンクをたどれません");
const QString ElsewhereCause = QStringLiteral("別のプログラムが開いているファイルです");
const QString PipeCause = QStringLiteral("通常のファイルではありません（名前付きパイプ）");

bool Link(const QString& target, const QString& link)
{
    return ::symlink(QFile::encodeName(target).constData(), QFile::encodeName(link).constData()) == 0;
}

} // namespace

Q_DECLARE_METATYPE(Fault)
Q_DECLARE_METATYPE(Trick)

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
    QVERIFY(WriteBytes(Path("result.txt"), OldResult));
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
    QTest::addColumn<Fault>("fault");
    QTest::addColumn<QString>("cause"); // empty: the save says nothing
    QTest::newRow("read-only folder") << Fault::ReadOnlyFolder << NoPermissionCause;
    QTest::newRow("full disk") << Fault::FullDisk << DiskFullCause;
    QTest::newRow("the question file in play") << Fault::QuizItself << HeldCause;
    QTest::newRow("a symbolic link to it") << Fault::QuizBySymlink << HeldCause;
    QTest::newRow("a hard link to it") << Fault::QuizByHardLink << HeldCause;
    QTest::newRow("cancel at the handle name") << Fault::CancelAtHandleName << QString();
}

void SaveFaultsTest::leavesEveryFileAsItWas()
{
    QFETCH(Fault, fault);
    QFETCH(QString, cause);

    FullDiskWriter fullDisk;
    OutputsRig rig(Finished("公平な判断", 85, "高等裁判所裁判官"), fault == Fault::FullDisk ? &fullDisk : nullptr);
    Loading loading(rig);
    const QString quiz = LoadQuiz(rig, loading.loader, QStringLiteral("quiz.dat"));
    QVERIFY(!quiz.isEmpty());
    QVERIFY(rig.dialogs.messages.empty());

    QString chosen = Path("result.txt");
    switch (fault) {
    case Fault::QuizItself: chosen = quiz; break;
    case Fault::QuizBySymlink:
        chosen = Path("link.txt");
        QVERIFY(::symlink("quiz.dat", QFile::encodeName(chosen).constData()) == 0);
        break;
    case Fault::QuizByHardLink:
        chosen = Path("hard.txt");
        QVERIFY(::link(QFile::encodeName(quiz).constData(), QFile::encodeName(chosen).constData()) == 0);
        break;
    case Fault::FullDisk:
        if (!QFileInfo::exists(QStringLiteral("/dev/full")))
            QSKIP("no /dev/full to stand for a full disk");
        break;
    default: break;
    }
    const QMap<QString, QByteArray> before = Snapshot(folder_->path());
    rig.dialog.choices.push_back(Str(chosen));
    rig.dialogs.inputs.push_back(fault == Fault::CancelAtHandleName ? std::nullopt
                                                                    : std::optional<std::string>("Tanuki"));

    std::optional<SaveSeen> seen;
    if (fault == Fault::ReadOnlyFolder) {
        // Readable and enterable by everyone, writable by its owner alone.
        QVERIFY(QFile::setPermissions(folder_->path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                                           QFile::ReadOther | QFile::ExeOther | QFile::ReadGroup |
                                                           QFile::ExeGroup));
        if (::geteuid() != 0)
            QVERIFY(QFile::setPermissions(folder_->path(), QFile::ReadOwner | QFile::ExeOwner));
        QString whyNot;
        seen = SaveAsUnprivileged(rig, whyNot);
        if (!seen)
            QSKIP(qPrintable("running as root, and " + whyNot));
    } else {
        seen = Save(rig);
    }

    QCOMPARE(Snapshot(folder_->path()), before);
    if (cause.isEmpty()) {
        QCOMPARE(seen->outcome, Outcome::Cancelled);
        QVERIFY(seen->messages.empty());
        QCOMPARE(seen->prompts, std::size_t{1});
        return;
    }
    QCOMPARE(seen->outcome, Outcome::Failed);
    QCOMPARE(seen->messages.size(), std::size_t{1});
    const QString message = Q(seen->messages[0]);
    QVERIFY2(message.startsWith(QStringLiteral("結果を保存できませんでした。")), qPrintable(message));
    QVERIFY2(message.contains(QStringLiteral("ファイル：") + chosen + "\n"), qPrintable(message));
    QVERIFY2(message.contains(QStringLiteral("原因：") + cause), qPrintable(message));
    // The question file is refused before the name is asked; the others
    // fail only once there is a sheet to write.
    QCOMPARE(seen->prompts, std::size_t{cause == HeldCause ? 0u : 1u});
    if (fault == Fault::FullDisk) {
        // The bytes really went to the full device, once: it refused them.
        QVERIFY(fullDisk.swapped);
        QCOMPARE(fullDisk.writes, 1);
    }
}

void SaveFaultsTest::resolvesTheNameAsTheSystemDoes_data()
{
    QTest::addColumn<Trick>("trick");
    QTest::addColumn<QString>("cause"); // empty: the save goes through
    QTest::addColumn<int>("prompts");   // handle-name prompts before the end
    QTest::newRow("a chain of 50 links to the quiz") << Trick::FiftyLinks << LinkCause << 0;
    QTest::newRow("a link climbing out of a linked folder to the quiz") << Trick::ClimbingToTheQuiz << HeldCause << 0;
    QTest::newRow("the same link, the quiz where its text seems to lead")
        << Trick::ClimbingBesideTheQuiz << QString() << 1;
    QTest::newRow("a link to the quiz made while the name is asked")
        << Trick::LinkMadeWhileAskingTheName << HeldCause << 1;
    QTest::newRow("a quiz a second game holds") << Trick::HeldByASecondGame << ElsewhereCause << 0;
    QTest::newRow("a named pipe") << Trick::NamedPipe << PipeCause << 0;
}

void SaveFaultsTest::resolvesTheNameAsTheSystemDoes()
{
    QFETCH(Trick, trick);
    QFETCH(QString, cause);
    QFETCH(int, prompts);

    OutputsRig rig(Finished("公平な判断", 85, "高等裁判所裁判官"));
    Loading loading(rig);
    QVERIFY(QDir(folder_->path()).mkpath("far/deep") && QDir(folder_->path()).mkpath("q"));
    // q/trick.txt -> sub/../good.dat, and q/sub -> ../far/deep: the system
    // takes the ".." from far/deep, so the link leads to far/good.dat.
    const auto climbing = [&] {
        return Link("../far/deep", Path("q/sub")) && Link("sub/../good.dat", Path("q/trick.txt"));
    };
    QString chosen;
    std::unique_ptr<testing::SecondGame> secondGame;
    QString quiz;
    switch (trick) {
    case Trick::FiftyLinks:
        quiz = LoadQuiz(rig, loading.loader, QStringLiteral("quiz.dat"));
        chosen = quiz;
        for (int n = 1; n <= 50; ++n) {
            const QString link = Path(QStringLiteral("link%1").arg(n));
            QVERIFY(Link(QFileInfo(chosen).fileName(), link));
            chosen = link;
        }
        break;
    case Trick::ClimbingToTheQuiz:
        quiz = LoadQuiz(rig, loading.loader, QStringLiteral("far/good.dat"));
        QVERIFY(climbing());
        chosen = Path("q/trick.txt");
        break;
    case Trick::ClimbingBesideTheQuiz:
        quiz = LoadQuiz(rig, loading.loader, QStringLiteral("q/good.dat"));
        QVERIFY(climbing());
        chosen = Path("q/trick.txt");
        break;
    case Trick::LinkMadeWhileAskingTheName:
        quiz = LoadQuiz(rig, loading.loader, QStringLiteral("quiz.dat"));
        chosen = Path("link.txt");
        rig.dialogs.whileAsking = [&] { QVERIFY(Link("quiz.dat", chosen)); };
        break;
    case Trick::HeldByASecondGame:
        quiz = Path("other.dat");
        QVERIFY(QFile::copy(QStringLiteral(ORDAVIA_DATA_DIR "/公平な判断.dat"), quiz));
        secondGame = std::make_unique<testing::SecondGame>(Str(quiz));
        QVERIFY(secondGame->Holding());
        chosen = quiz;
        break;
    case Trick::NamedPipe:
        quiz = LoadQuiz(rig, loading.loader, QStringLiteral("quiz.dat"));
        chosen = Path("pipe.txt");
        QVERIFY(::mkfifo(QFile::encodeName(chosen).constData(), 0600) == 0);
        break;
    }
    QVERIFY(!quiz.isEmpty());
    QVERIFY(rig.dialogs.messages.empty());
    const QByteArray quizBytes = ReadBytes(quiz);
    QMap<QString, QByteArray> expected = Snapshot(folder_->path());
    rig.dialog.choices.push_back(Str(chosen));
    rig.dialogs.inputs.push_back("Tanuki");

    const SaveSeen seen = Save(rig);
    rig.dialogs.whileAsking = nullptr;

    QCOMPARE(ReadBytes(quiz), quizBytes);
    QCOMPARE(seen.prompts, std::size_t(prompts));
    if (trick == Trick::LinkMadeWhileAskingTheName)
        expected["link.txt"] = "-> " + QFile::encodeName(quiz);
    if (cause.isEmpty()) {
        QCOMPARE(seen.outcome, Outcome::Done);
        QVERIFY(seen.messages.empty());
        const QByteArray sheet = ReadBytes(Path("far/good.dat"));
        QVERIFY(sheet.startsWith(QByteArray::fromHex("8366815b835e96bc81468140"))); // データ名：　
        expected["far/good.dat"] = sheet;
        QCOMPARE(Snapshot(folder_->path()), expected);
        return;
    }
    QCOMPARE(Snapshot(folder_->path()), expected);
    QCOMPARE(seen.outcome, Outcome::Failed);
    QCOMPARE(seen.messages.size(), std::size_t{1});
    const QString message = Q(seen.messages[0]);
    QVERIFY2(message.startsWith(QStringLiteral("結果を保存できませんでした。\nファイル：") + chosen + "\n原因："),
             qPrintable(message));
    QVERIFY2(message.contains(cause), qPrintable(message));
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
    QVERIFY(WriteBytes(bad, QByteArray("\"")));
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
