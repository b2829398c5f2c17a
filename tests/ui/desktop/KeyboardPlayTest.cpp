// The game played from the keyboard alone on a real X server with a real
// window manager (run-on-openbox.sh): the keys come from the server, held
// keys repeat as the server repeats them, and the window manager decides
// which window has the keyboard after each box.

#include "ProgramHarness.h"
#include "TestQuizzes.h"
#include "UiTestSupport.h"
#include "XTestPlayer.h"

#include "AboutDialog.h"

#include <QFile>
#include <QFileDialog>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>

using namespace ordavia;
using namespace ordavia::uitest;
using namespace std::chrono_literals;

namespace {

// The game as the program makes it, boxes and all, on the real X server.
struct Desktop {
    Desktop() : game({}, &modal) { game.Start(); }

    // The box on show, when it has the keyboard.
    template <typename Box>
    static Box* ActiveBox()
    {
        auto* box = qobject_cast<Box*>(QApplication::activeModalWidget());
        return box != nullptr && QApplication::activeWindow() == box ? box : nullptr;
    }

    int Question() const { return game.state.questionNumber; }

    ui::ModalDialogProvider modal;
    ProgramHarness game;
};

QString FileNameText()
{
    auto* dialog = Desktop::ActiveBox<QFileDialog>();
    auto* name = dialog != nullptr ? dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")) : nullptr;
    return name != nullptr ? name->text() : QString();
}

} // namespace

class KeyboardPlayTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        PrepareUiTests();
        QVERIFY(folder_.isValid());
        quizPath_ = WriteQuiz(folder_.path(), QStringLiteral("quiz.dat"));
    }

    // A key held down answers once, however long the server repeats it; held
    // on the result screen, it opens the save dialog and types nothing in.
    void aHeldKeyAnswersOnceAndTypesNothingIntoTheBoxItOpens()
    {
        Desktop desktop;
        const QString failure = XTestPlayer::Play([&](XTestPlayer& player) {
            player.AwaitKeyboard(desktop.game.window, QStringLiteral("the board"));
            Load(player, desktop);
            player.Keys({QStringLiteral("1")});
            player.Await(QStringLiteral("question 1"), [&] { return desktop.Question() == 1; });
            for (int question = 1; question <= 3; ++question) {
                player.Keys({QStringLiteral("1")});
                player.Await(QStringLiteral("question %1").arg(question + 1),
                             [&, question] { return desktop.Question() == question + 1; });
            }
            // Long past the server's delay before it repeats.
            player.Hold(QStringLiteral("1"), 2s);
            player.Settle();
            if (const int shown = XTestPlayer::OnProgramThread<int>([&] { return desktop.Question(); }); shown != 5)
                player.Fail(QStringLiteral("the held key went on to question %1").arg(shown));
            if (XTestPlayer::OnProgramThread([] { return QApplication::activeModalWidget() != nullptr; }))
                player.Fail(QStringLiteral("the held key opened a box"));

            for (int question = 5; question <= 20; ++question) {
                player.Keys({QStringLiteral("1")});
                player.Await(QStringLiteral("the answer to question %1").arg(question),
                             [&, question] { return desktop.Question() == question + 1; });
            }
            // "結果保存" opens the save dialog at the first press.
            player.Hold(QStringLiteral("1"), 2s);
            player.Await(QStringLiteral("the save dialog"),
                         [] { return Desktop::ActiveBox<QFileDialog>() != nullptr; });
            player.Settle();
            if (const QString typed = XTestPlayer::OnProgramThread<QString>(&FileNameText); !typed.isEmpty())
                player.Fail(QStringLiteral("the held key typed \"%1\" into the save dialog").arg(typed));
            player.Keys({QStringLiteral("Escape")});
            player.AwaitKeyboard(desktop.game.window, QStringLiteral("the board after the save dialog"));
            // The board takes keys again.
            player.Keys({QStringLiteral("2")});
            player.Await(QStringLiteral("the title screen"),
                         [&] { return desktop.game.state.screen == Screen::Title; });
        });
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
    }

    // A player without a mouse: every box, closed by the keyboard, leaves
    // the keyboard with the board, so the player plays the whole quiz,
    // saves, and starts again.
    void aKeyboardPlayerGoesThroughEveryBox()
    {
        Desktop desktop;
        const QString saved = QDir(folder_.path()).filePath(QStringLiteral("result"));
        const auto boardHasTheKeyboard = [&](XTestPlayer& player, const QString& after) {
            player.AwaitKeyboard(desktop.game.window, QStringLiteral("the board after %1").arg(after));
        };
        const QString failure = XTestPlayer::Play([&](XTestPlayer& player) {
            boardHasTheKeyboard(player, QStringLiteral("start-up"));

            // "開始" without a quiz says so.
            player.Keys({QStringLiteral("1")});
            player.Await(QStringLiteral("the message"), [] { return Desktop::ActiveBox<QMessageBox>() != nullptr; });
            player.Keys({QStringLiteral("Return")});
            boardHasTheKeyboard(player, QStringLiteral("the message"));

            // The open dialog, cancelled.
            player.Keys({QStringLiteral("2")});
            player.Await(QStringLiteral("the open dialog"),
                         [] { return Desktop::ActiveBox<QFileDialog>() != nullptr; });
            player.Keys({QStringLiteral("Escape")});
            boardHasTheKeyboard(player, QStringLiteral("the cancelled open dialog"));

            // About, from the menu bar: ファイル(A), then right to ヘルプ.
            player.Keys(
                {QStringLiteral("alt+a"), QStringLiteral("Right"), QStringLiteral("Right"), QStringLiteral("Return")});
            player.Await(QStringLiteral("the About dialog"),
                         [] { return Desktop::ActiveBox<about::AboutDialog>() != nullptr; });
            player.Keys({QStringLiteral("Escape")});
            boardHasTheKeyboard(player, QStringLiteral("About"));

            // "終了", answered No.
            player.Keys({QStringLiteral("3")});
            player.Await(QStringLiteral("the quit question"),
                         [] { return Desktop::ActiveBox<QMessageBox>() != nullptr; });
            player.Keys({QStringLiteral("Escape")});
            boardHasTheKeyboard(player, QStringLiteral("the quit question"));

            // The whole quiz.
            Load(player, desktop);
            player.Keys({QStringLiteral("1")});
            for (int question = 1; question <= 20; ++question) {
                player.Await(QStringLiteral("question %1").arg(question),
                             [&, question] { return desktop.Question() == question; });
                player.Keys({QStringLiteral("3")});
            }
            player.Await(QStringLiteral("the result"), [&] { return desktop.game.state.ResultShown(); });

            // The save dialog, cancelled; then the save, the handle name
            // cancelled; then the save with a name.
            player.Keys({QStringLiteral("1")});
            player.Await(QStringLiteral("the save dialog"),
                         [] { return Desktop::ActiveBox<QFileDialog>() != nullptr; });
            player.Keys({QStringLiteral("Escape")});
            boardHasTheKeyboard(player, QStringLiteral("the cancelled save dialog"));
            for (const bool named : {false, true}) {
                player.Keys({QStringLiteral("1")});
                player.Await(QStringLiteral("the save dialog"),
                             [] { return Desktop::ActiveBox<QFileDialog>() != nullptr; });
                player.Type(saved);
                player.Await(QStringLiteral("the name typed"), [&] { return FileNameText() == saved; });
                player.Keys({QStringLiteral("Return")});
                player.Await(QStringLiteral("the handle name box"),
                             [] { return Desktop::ActiveBox<QInputDialog>() != nullptr; });
                if (named) {
                    player.Type(QStringLiteral("player"));
                    player.Keys({QStringLiteral("Return")});
                } else {
                    player.Keys({QStringLiteral("Escape")});
                }
                boardHasTheKeyboard(player, named ? QStringLiteral("the handle name")
                                                  : QStringLiteral("the cancelled handle name"));
            }
            if (!QFile::exists(saved + QStringLiteral(".txt")))
                player.Fail(QStringLiteral("nothing was saved"));

            // "新規開始", and the quiz once more from its start.
            player.Keys({QStringLiteral("2")});
            player.Await(QStringLiteral("the title screen"),
                         [&] { return desktop.game.state.screen == Screen::Title; });
            Load(player, desktop);
            player.Keys({QStringLiteral("1")});
            player.Await(QStringLiteral("question 1 again"), [&] { return desktop.Question() == 1; });
        });
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
    }

private:
    // "問題を開く" (or "データを開く"), the quiz's path typed, Enter.
    void Load(XTestPlayer& player, Desktop& desktop)
    {
        player.Keys({QStringLiteral("2")});
        player.Await(QStringLiteral("the open dialog"), [] { return Desktop::ActiveBox<QFileDialog>() != nullptr; });
        player.Type(quizPath_);
        player.Await(QStringLiteral("the quiz's path typed"), [this] { return FileNameText() == quizPath_; });
        player.Keys({QStringLiteral("Return")});
        player.Await(QStringLiteral("the quiz to load"), [&] { return desktop.game.state.quizLoaded; });
        player.AwaitKeyboard(desktop.game.window, QStringLiteral("the board after the open dialog"));
    }

    QTemporaryDir folder_;
    QString quizPath_;
};

QTEST_MAIN(KeyboardPlayTest)
#include "KeyboardPlayTest.moc"
