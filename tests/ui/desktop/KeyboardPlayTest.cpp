// The game played from the keyboard alone on a real X server with a real
// window manager (run-on-openbox.sh): the keys come from the server, held
// keys repeat as the server repeats them, and the window manager decides
// which window has the keyboard after each box.

#include "ProgramHarness.h"
#include "TestQuizzes.h"
#include "UiTestSupport.h"
#include "XTestPlayer.h"

#include "AboutDialog.h"
#include "PreviewWindow.h"
#include "QuestionFile.h"

#include <QFile>
#include <QFileDialog>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>

using namespace ordavia;
using namespace ordavia::uitest;
using namespace std::chrono_literals;

namespace {

// The game as the program makes it, boxes and all, on the real X server;
// with a file on its command line, which ui/main.cpp opens as soon as the
// window is shown: here as soon as events run.
struct Desktop {
    explicit Desktop(const QString& file = {}) : game({}, &modal)
    {
        game.Start();
        if (!file.isEmpty())
            QMetaObject::invokeMethod(
                &game.window, [this, file] { game.game.Open(file.toStdString()); }, Qt::QueuedConnection);
    }

    int Question() const { return game.state.questionNumber; }

    ui::ModalDialogProvider modal;
    ProgramHarness game;
};

// How a window closes.
enum class Closing { BackButton, Escape, CloseBox };

// Whether the window manager has room on a box's title bar for the whole
// title: the title in its title bar's face (openbox's own, "sans" bold at
// 8 points, which its renderer makes a pixel wider a character where the
// face has no bold) beside its icon, its three buttons and the room around
// them, each about as wide as the bar is high. Measured against openbox,
// which shortened a box 191 pixels wide to "データ… 要です".
QString TitleCut(const QWidget& box)
{
    QFont face(QStringLiteral("Sans"));
    face.setPointSizeF(8);
    face.setBold(true);
    const QString title = box.windowTitle();
    const int bar = box.geometry().top() - box.frameGeometry().top();
    const int needed = QFontMetrics(face).horizontalAdvance(title) + static_cast<int>(title.size()) + 5 * bar;
    if (box.frameGeometry().width() >= needed)
        return {};
    return QStringLiteral("the box \"%1\" is %2 pixels wide, its title needs %3")
        .arg(box.windowTitle())
        .arg(box.frameGeometry().width())
        .arg(needed);
}

// Where a box sits against the window it belongs to: nothing when it is
// centred on it.
QString OffCentre(const QWidget& box, const QWidget& window)
{
    const QPoint off = box.frameGeometry().center() - window.frameGeometry().center();
    if (off.manhattanLength() <= 24)
        return {};
    return QStringLiteral("the box is centred at %1,%2, the board at %3,%4")
        .arg(box.frameGeometry().center().x())
        .arg(box.frameGeometry().center().y())
        .arg(window.frameGeometry().center().x())
        .arg(window.frameGeometry().center().y());
}

// What is wrong with where the active box sits over `window` and with its
// width, nothing once it is right: looked at until then, for ten seconds at
// most, as the box has the keyboard before the window manager has given it
// its frame.
QString Misplaced(const QWidget& window)
{
    QElapsedTimer clock;
    clock.start();
    QString wrong;
    do {
        wrong = XTestPlayer::OnProgramThread<QString>([&window] {
            QWidget* box = ActiveBox<QMessageBox>();
            return box != nullptr ? OffCentre(*box, window) + TitleCut(*box) : QStringLiteral("the box went");
        });
        if (wrong.isEmpty())
            return wrong;
        QThread::msleep(50);
    } while (clock.elapsed() < 10000);
    return wrong;
}

QString FileNameText()
{
    auto* dialog = ActiveBox<QFileDialog>();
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
            player.Await(QStringLiteral("the save dialog"), [] { return ActiveBox<QFileDialog>() != nullptr; });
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
            player.Await(QStringLiteral("the message"), [] { return ActiveBox<QMessageBox>() != nullptr; });
            player.Keys({QStringLiteral("Return")});
            boardHasTheKeyboard(player, QStringLiteral("the message"));

            // The open dialog, cancelled.
            player.Keys({QStringLiteral("2")});
            player.Await(QStringLiteral("the open dialog"), [] { return ActiveBox<QFileDialog>() != nullptr; });
            player.Keys({QStringLiteral("Escape")});
            boardHasTheKeyboard(player, QStringLiteral("the cancelled open dialog"));

            // About, from the menu bar: ファイル(A), then right to ヘルプ.
            player.Keys(
                {QStringLiteral("alt+a"), QStringLiteral("Right"), QStringLiteral("Right"), QStringLiteral("Return")});
            player.Await(QStringLiteral("the About dialog"), [] { return ActiveBox<about::AboutDialog>() != nullptr; });
            player.Keys({QStringLiteral("Escape")});
            boardHasTheKeyboard(player, QStringLiteral("About"));

            // "終了", answered No.
            player.Keys({QStringLiteral("3")});
            player.Await(QStringLiteral("the quit question"), [] { return ActiveBox<QMessageBox>() != nullptr; });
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
            player.Await(QStringLiteral("the save dialog"), [] { return ActiveBox<QFileDialog>() != nullptr; });
            player.Keys({QStringLiteral("Escape")});
            boardHasTheKeyboard(player, QStringLiteral("the cancelled save dialog"));
            for (const bool named : {false, true}) {
                player.Keys({QStringLiteral("1")});
                player.Await(QStringLiteral("the save dialog"), [] { return ActiveBox<QFileDialog>() != nullptr; });
                player.Type(saved);
                player.Await(QStringLiteral("the name typed"), [&] { return FileNameText() == saved; });
                player.Keys({QStringLiteral("Return")});
                player.Await(QStringLiteral("the handle name box"),
                             [] { return ActiveBox<QInputDialog>() != nullptr; });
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

    // The preview is not modal, but it gives the keyboard back to the board
    // too, however it is closed: by "戻る", by Esc or by its close box. The
    // window manager would leave the keyboard with no window, and the keys
    // would do nothing until the board were clicked.
    void thePreviewGivesTheKeyboardBack_data()
    {
        QTest::addColumn<Closing>("closing");
        QTest::newRow("戻る") << Closing::BackButton;
        QTest::newRow("Esc") << Closing::Escape;
        QTest::newRow("close box") << Closing::CloseBox;
    }

    void thePreviewGivesTheKeyboardBack()
    {
        QFETCH(Closing, closing);
        Desktop desktop;
        const QString failure = XTestPlayer::Play([&](XTestPlayer& player) {
            player.AwaitKeyboard(desktop.game.window, QStringLiteral("the board"));
            XTestPlayer::OnProgramThread([&] {
                desktop.game.game.Open(quizPath_.toStdString());
                desktop.game.game.flow.ButtonPressed(BoardButton::Left);
                for (int question = 1; question <= 20; ++question)
                    desktop.game.game.flow.ButtonPressed(BoardButton::Right);
                return desktop.game.state.ResultShown();
            });
            // 印刷プレビュー, the third entry of ファイル(A); then the handle name.
            player.Keys(
                {QStringLiteral("alt+a"), QStringLiteral("Down"), QStringLiteral("Down"), QStringLiteral("Return")});
            player.Await(QStringLiteral("the handle name box"), [] { return ActiveBox<QInputDialog>() != nullptr; });
            player.Type(QStringLiteral("player"));
            player.Keys({QStringLiteral("Return")});
            ui::PreviewWindow* preview = nullptr;
            player.Await(QStringLiteral("the preview"), [&] {
                preview = desktop.game.outputs.LoadedPreview();
                return preview != nullptr && preview->isVisible();
            });
            player.AwaitKeyboard(*preview, QStringLiteral("the preview"));

            if (closing == Closing::BackButton) {
                player.Keys({QStringLiteral("Return")});
            } else if (closing == Closing::Escape) {
                player.Keys({QStringLiteral("Escape")});
            } else {
                // The close box ends the frame's title bar on its right.
                const QRect frame = XTestPlayer::OnProgramThread<QRect>([&] { return preview->frameGeometry(); });
                const int bar =
                    XTestPlayer::OnProgramThread<int>([&] { return preview->geometry().top() - frame.top(); });
                player.Click(QPoint(frame.right() - bar / 2, frame.top() + bar / 2));
            }
            player.Await(QStringLiteral("the preview to go"), [&] {
                ui::PreviewWindow* shown = desktop.game.outputs.LoadedPreview();
                return shown == nullptr || !shown->isVisible();
            });
            player.AwaitKeyboard(desktop.game.window, QStringLiteral("the board after the preview"));
            // And the board's keys answer: "新規開始".
            player.Keys({QStringLiteral("2")});
            player.Await(QStringLiteral("the title screen"),
                         [&] { return desktop.game.state.screen == Screen::Title; });
        });
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
    }

    // A file named on the command line loads once the board is on the
    // screen: each box it raises sits over the board, not in a corner of
    // the screen, and shows its title whole, as the narrow box of a start
    // without a quiz does.
    void boxesOfAFileOnTheCommandLineSitOverTheBoard_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("bytes");
        const std::string records = testing::QuestionRecordsBytes(DistinctQuiz());
        const std::string tampered = records + testing::CheckRecordLine(records.size(), "1");
        QTest::newRow("tampered") << QStringLiteral("改造.dat") << QByteArray::fromStdString(tampered);
        QTest::newRow("too short") << QStringLiteral("途中まで.dat") << QByteArray::fromStdString(records);
        QTest::newRow("not found") << QStringLiteral("無い.dat") << QByteArray();
    }

    void boxesOfAFileOnTheCommandLineSitOverTheBoard()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, bytes);
        const QString path = QDir(folder_.path()).filePath(name);
        if (!bytes.isEmpty()) {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(bytes);
        }
        Desktop desktop(path);
        const QString failure = XTestPlayer::Play([&](XTestPlayer& player) {
            player.Await(QStringLiteral("the file's box"), [] { return ActiveBox<QMessageBox>() != nullptr; });
            const QString placed = Misplaced(desktop.game.window);
            // Closed first: a box left open would hold the program.
            player.Keys({QStringLiteral("Return")});
            if (!placed.isEmpty())
                player.Fail(placed);
            player.Await(QStringLiteral("the box to close"),
                         [] { return QApplication::activeModalWidget() == nullptr; });

            if (XTestPlayer::OnProgramThread([&] { return desktop.game.fakeProgram.ends > 0; }))
                return; // the program would have ended
            // "開始" without a quiz: the narrowest box there is.
            player.AwaitKeyboard(desktop.game.window, QStringLiteral("the board"));
            player.Keys({QStringLiteral("1")});
            player.Await(QStringLiteral("the box"), [] { return ActiveBox<QMessageBox>() != nullptr; });
            const QString narrow = Misplaced(desktop.game.window);
            player.Keys({QStringLiteral("Return")});
            if (!narrow.isEmpty())
                player.Fail(narrow);
        });
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
        QCOMPARE(desktop.game.fakeProgram.ends, name == QStringLiteral("改造.dat") ? 1 : 0);
    }

private:
    // "問題を開く" (or "データを開く"), the quiz's path typed, Enter.
    void Load(XTestPlayer& player, Desktop& desktop)
    {
        player.Keys({QStringLiteral("2")});
        player.Await(QStringLiteral("the open dialog"), [] { return ActiveBox<QFileDialog>() != nullptr; });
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
