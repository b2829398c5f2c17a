// A blind player's game, heard through Orca itself (run-with-orca.sh under
// run-on-openbox.sh): played by keys sent through XTEST, each screen must be
// spoken as it appears, in the order the board shows it, the boxes too, and
// the result must be read again by Orca's review of the window. What Orca
// speaks is read from its debug log, which records every utterance.

#include "BoardReading.h"
#include "ProgramHarness.h"
#include "TestQuizzes.h"
#include "UiTestSupport.h"
#include "XTestPlayer.h"

#include "GameFlow.h"
#include "Rating.h"

#include <QFile>
#include <QMessageBox>
#include <QRegularExpression>

using namespace ordavia;
using namespace ordavia::uitest;
using namespace std::chrono_literals;

namespace {

// What Orca has spoken, in order, as its debug log records it; read as
// the log grows.
class OrcaSpeech {
public:
    explicit OrcaSpeech(QString log) : log_(std::move(log)) {}

    // Waits until Orca speaks an utterance holding `text`, after the last
    // one waited for; fails the script when it never does.
    void Await(XTestPlayer& player, const QString& text, std::chrono::seconds timeout = 120s)
    {
        QElapsedTimer clock;
        clock.start();
        while (true) {
            Read();
            for (qsizetype i = next_; i < spoken_.size(); ++i)
                if (spoken_[i].contains(text)) {
                    next_ = i + 1;
                    return;
                }
            if (clock.elapsed() > std::chrono::milliseconds(timeout).count())
                player.Fail(QStringLiteral("Orca never said \"%1\"; after the last awaited it said: %2")
                                .arg(text, spoken_.mid(next_).join(QStringLiteral(" | "))));
            QThread::msleep(100);
        }
    }

private:
    // The lines added since the last read, up to the last whole one.
    void Read()
    {
        QFile file(log_);
        if (!file.open(QIODevice::ReadOnly) || !file.seek(read_))
            return;
        const QByteArray added = file.readAll();
        const qsizetype whole = added.lastIndexOf('\n') + 1;
        read_ += whole;
        static const QRegularExpression line(QStringLiteral("SPEECH OUTPUT: '(.*)'[\\[{]"));
        for (const QByteArray& raw : added.left(whole).split('\n')) {
            const QRegularExpressionMatch match = line.match(QString::fromUtf8(raw));
            if (match.hasMatch())
                spoken_.append(match.captured(1));
        }
    }

    QString log_;
    qint64 read_ = 0; // bytes of the log read so far
    QStringList spoken_;
    qsizetype next_ = 0;
};

} // namespace

class OrcaTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        PrepareUiTests();
        QVERIFY(folder_.isValid());
        quizPath_ = WriteQuiz(folder_.path(), QStringLiteral("quiz.dat"));
        log_ = qEnvironmentVariable("ORDAVIA_ORCA_LOG");
        if (log_.isEmpty())
            QSKIP("no Orca listens (run it through tests/x11/run-with-orca.sh)");
    }

    // The whole game by ear: the title screen, the boxes on the way, each of
    // the twenty questions with its number and its three answers, the
    // result, read again through Orca's review of the window, and the title
    // screen after a new start.
    void aBlindPlayerHearsTheWholeGame()
    {
        ui::ModalDialogProvider modal;
        ProgramHarness game({}, &modal);
        game.Start();
        OrcaSpeech orca(log_);
        const QString failure = XTestPlayer::Play([&](XTestPlayer& player) {
            player.AwaitKeyboard(game.window, QStringLiteral("the board"));
            orca.Await(player, TitleReading(QStringLiteral("問題を開く")));

            // "開始" without a quiz: its box is spoken.
            player.Keys({QStringLiteral("1")});
            orca.Await(player, QStringLiteral("データを選んで下さい。"));
            player.Keys({QStringLiteral("Return")});
            player.AwaitKeyboard(game.window, QStringLiteral("the board after the box"));

            // The quiz, as the command line names it: typing its path into
            // the open dialog is the keyboard tests' (KeyboardPlayTest), and
            // slow here, where every key goes to Orca before the dialog.
            XTestPlayer::OnProgramThread([&] {
                game.game.Open(quizPath_.toStdString());
                return true;
            });
            player.Await(QStringLiteral("the quiz loaded"), [&] { return game.state.quizLoaded; });

            player.Keys({QStringLiteral("1")});
            for (int n = 1; n <= 20; ++n) {
                orca.Await(player, QuestionReading(n));
                player.Keys({QStringLiteral("3")});
            }
            const QString result = FullMarksReading();
            orca.Await(player, result);

            // Asked where it is, Orca says the result again.
            player.Keys({QStringLiteral("KP_Enter")});
            orca.Await(player, result);
            // Its review of the window reads the board line by line: from
            // the top (the current line is the menu bar's) down to the
            // level and the comment.
            player.Keys({QStringLiteral("KP_Up")});
            for (int line = 0; line < 8; ++line)
                player.Keys({QStringLiteral("KP_Page_Up")});
            orca.Await(player, QStringLiteral("結果発表"));
            orca.Await(player, QStringLiteral("100"));
            orca.Await(player, Q(LevelTitleTable[10]));
            orca.Await(player, Q(LevelCommentTable[10]).left(10));
            player.Keys({QStringLiteral("KP_Subtract")}); // out of the review

            // "終了", answered No: the box is spoken, and the board again.
            player.Keys({QStringLiteral("3")});
            player.Await(QStringLiteral("the quit question"), [] { return ActiveBox<QMessageBox>() != nullptr; });
            orca.Await(player, QStringLiteral("本当に終了しますか？"));
            player.Keys({QStringLiteral("Escape")});
            player.AwaitKeyboard(game.window, QStringLiteral("the board after the quit question"));

            player.Keys({QStringLiteral("2")});
            orca.Await(player, TitleReading(QStringLiteral("データを開く")));
        });
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
    }

private:
    QTemporaryDir folder_;
    QString quizPath_;
    QString log_;
};

QTEST_MAIN(OrcaTest)
#include "OrcaTest.moc"
