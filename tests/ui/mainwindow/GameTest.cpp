// The board played through the real game flow, loader and question files,
// with the boxes answered in place, and a few runs against the real modal
// dialogs; the placement kept at closing; the end of the program.

#include "FileBytes.h"
#include "ProgramHarness.h"
#include "ScreenCheck.h"
#include "SystemDialogs.h"
#include "TestQuizzes.h"
#include "UnwritableSettings.h"

#include "Cell.h"
#include "CodePage932.h"
#include "QtProgram.h"

#include <QLineEdit>
#include <QProcess>
#include <QRegularExpression>
#include <QSettings>

#include <algorithm>
#include <cstdio>

using namespace ordavia;
using namespace ordavia::uitest;

namespace {

// Names the environment variable that main() reads before anything else. quitYesEndsTheProcess
// sets it to "quit-yes" for its child; with a value main() does not know, or none, the program
// runs the tests.
constexpr char ChildVariable[] = "ORDAVIA_UI_TEST_CHILD";

} // namespace

// Every test builds its own ProgramHarness, so no game state passes from one to the next. What
// they share is the quiz written by initTestCase() and the stored settings, which init() clears. A
// press that opens a box returns after the box is answered, so answers are queued in
// scripted.answers before the press, in the order in which the boxes will open.
class GameTest : public QObject {
    Q_OBJECT

private:
    // Deletes its folder when the test object goes, so quizPath_ stays good for all the tests.
    QTemporaryDir quizzes_;
    QString quizPath_;

    // Starts the game and loads the quiz through the open dialog.
    void StartAndLoad(ProgramHarness& game)
    {
        // Needs the title screen, where the middle button opens the file dialog. On a question the
        // same button gives the second answer, and on the result screen it goes back to the title.
        game.Start();
        game.scripted.answers.push_back(Choose(quizPath_));
        game.Press(BoardButton::Middle);
    }

    // Needs the title screen with a quiz loaded. The left button starts the quiz, and twenty
    // presses of the right one answer it with 5 points each, which ends on the result screen. One
    // press more would ask whether to quit, as the right button does there.
    void PlayToResult(ProgramHarness& game)
    {
        game.Press(BoardButton::Left);
        for (int n = 1; n <= 20; ++n)
            game.Press(BoardButton::Right);
    }

private slots:
    // QtTest runs this once, before the tests. A check that fails here skips all of them, so none
    // runs without its quiz file.
    void initTestCase()
    {
        PrepareUiTests();
        QVERIFY(quizzes_.isValid());
        quizPath_ = WriteQuiz(quizzes_.path(), QStringLiteral("公平.dat"));
    }

    // QtTest runs this before each test and before each data row. With the settings gone,
    // SettingsStored() in a test tells of that test's own run and not of an earlier one.
    void init()
    {
        RemoveSettings();
        // The game says nothing on the terminal on any platform: where a
        // request only X11 offers is a no-op, it is a silent one. The
        // offscreen platform's own note on window sizes is not the game's.
        QTest::failOnWarning(
            QRegularExpression(QStringLiteral("^(?!This plugin does not support propagateSizeHints)")));
    }

    void wholeQuizFromTitleToResultAndBack_data()
    {
        QTest::addColumn<QList<int>>("choices"); // the button pressed for questions 1-20, from the left
        QTest::addColumn<QString>("score");
        QTest::addColumn<int>("level");

        QTest::newRow("first answers, 1 point each") << QList<int>(20, 0) << QStringLiteral("20") << 2;
        QTest::newRow("last answers, 5 points each") << QList<int>(20, 2) << QStringLiteral("100") << 10;
        // Question 1 takes index 1 (3 points), question 2 index 2 (5 points), question 3 index 0
        // (1 point), and so on round. That makes 6 x 1 + 7 x 3 + 7 x 5 = 62, which is level 6.
        QList<int> mixed;
        for (int n = 1; n <= 20; ++n)
            mixed.append(n % 3); // six 1s, seven 3s, seven 5s
        QTest::newRow("mixed") << mixed << QStringLiteral("62") << 6;
    }

    void wholeQuizFromTitleToResultAndBack()
    {
        QFETCH(QList<int>, choices);
        QFETCH(QString, score);
        QFETCH(int, level);

        const QString samples = quizzes_.path();
        // The harness is given the quiz folder so that the open dialog's starting folder can be
        // checked below.
        ProgramHarness game(samples);
        game.Start();
        CheckScreen(game.window, TitleScreen());
        if (QTest::currentTestFailed())
            return;
        // What the hidden elements hold at start-up.
        QCOMPARE(game.window.Caption(BoardElement::Question), QString());
        QCOMPARE(game.window.Caption(BoardElement::Score), QString());
        QCOMPARE(game.window.Caption(BoardElement::Level), QString());
        QCOMPARE(game.window.Caption(BoardElement::Comment), QString());
        QCOMPARE(game.window.Caption(BoardElement::ResultHeading), QStringLiteral("結果発表"));
        QCOMPARE(game.window.Caption(BoardElement::PointsMark), QStringLiteral("点"));

        // Shared with the queued answer, which fills it while the dialog is up. It can still be
        // read here once the dialog is gone.
        auto seen = std::make_shared<FileDialogView>();
        game.scripted.answers.push_back(Choose(quizPath_, seen));
        game.Press(BoardButton::Middle);
        QCOMPARE(game.state.quizLoaded, true);
        QCOMPARE(seen->folder, QDir(samples).absolutePath());
        QCOMPARE(seen->filters, QStringList{QStringLiteral("データファイル (*.dat)")});
        // A loaded quiz file stays held while the game uses it. The return to the title lets it
        // go, which is checked further down.
        QVERIFY(game.files.IsHeld(quizPath_.toStdString()));
        CheckScreen(game.window, TitleScreen());
        if (QTest::currentTestFailed())
            return;

        game.Press(BoardButton::Left);
        // The score is added up here a second time from the buttons pressed, so a row whose score
        // does not match its choices is caught before the result screen is compared with it.
        int expectedScore = 0;
        const int points[] = {1, 3, 5};
        for (int n = 1; n <= 20; ++n) {
            const QString number = QString::number(n);
            // The screen is checked before its question is answered. The answers carry the
            // question's number, such as "7-あ" on question 7, so a question skipped, repeated or
            // out of order shows at once.
            CheckScreen(game.window, {Screen::Question,
                                      {number + QStringLiteral("-あ"), number + QStringLiteral("-い"),
                                       number + QStringLiteral("-う")},
                                      QStringLiteral("第%1問").arg(n),
                                      {},
                                      {},
                                      {}});
            if (QTest::currentTestFailed())
                return;
            // A choice is an index from the left: 0 presses the left button for 1 point, 2 the
            // right one for 5.
            game.Press(BoardButtons[static_cast<std::size_t>(choices[n - 1])]);
            expectedScore += points[choices[n - 1]];
        }
        QCOMPARE(QString::number(expectedScore), score);
        CheckScreen(game.window, ResultScreen(score, level));
        if (QTest::currentTestFailed())
            return;

        game.Press(BoardButton::Middle); // 新規開始
        CheckScreen(game.window, TitleScreen(true));
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(game.state.quizLoaded, false);
        QVERIFY(!game.files.IsHeld(quizPath_.toStdString()));

        // The old questions are still in memory, but a new start wants a load.
        game.scripted.answers.push_back(Press(QMessageBox::Ok));
        game.Press(BoardButton::Left);
        CheckScreen(game.window, TitleScreen(true));
        if (QTest::currentTestFailed())
            return;

        // The same file can be loaded again after it was let go, and the new game begins at
        // question 1, not where the last one ended.
        game.scripted.answers.push_back(Choose(quizPath_));
        game.Press(BoardButton::Middle);
        game.Press(BoardButton::Left);
        CheckScreen(game.window, {Screen::Question,
                                  {QStringLiteral("1-あ"), QStringLiteral("1-い"), QStringLiteral("1-う")},
                                  QStringLiteral("第1問"),
                                  {},
                                  {},
                                  {}});
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(game.scripted.unexpected, 0);
    }

    // A question file's name goes into the saved sheet: each control
    // character as one stand-in that shows, each character that code page
    // 932 lacks as "?", which the player is told of once; the sheet keeps
    // its six lines. Played through, from the load to the sheet's bytes.
    void dataNameThroughAWholeGameToTheSheet_data()
    {
        QTest::addColumn<QByteArray>("name"); // the file's name less ".dat", as its bytes
        QTest::addColumn<QString>("written"); // the data name as the sheet writes it
        QTest::addColumn<bool>("told");
        QTest::newRow("CR") << QByteArray("a\rb") << QStringLiteral("a〓b") << false;
        // If the line feed went into the sheet as it is, the rest of the name would stand on a
        // line of its own and read like the score line.
        QTest::newRow("LF, a made-up score line")
            << QByteArray("a\nあなたの点数は：　100点") << QStringLiteral("a〓あなたの点数は：　100点") << false;
        QTest::newRow("CR LF and ESC") << QByteArray("a\r\nb\x1b") << QStringLiteral("a〓〓b〓") << false;
        QTest::newRow("DEL") << QByteArray("a\x7f") << QStringLiteral("a〓") << false;
        QTest::newRow("U+0085") << QByteArray("a\u0085b") << QStringLiteral("a〓b") << false;
        QTest::newRow("U+2028") << QByteArray("a\u2028b") << QStringLiteral("a〓b") << false;
        QTest::newRow("a character code page 932 lacks") << QByteArray("b😀") << QStringLiteral("b?") << true;
    }

    void dataNameThroughAWholeGameToTheSheet()
    {
        QFETCH(QByteArray, name);
        QFETCH(QString, written);
        QFETCH(bool, told);
#ifdef _WIN32
        // Where char is signed, the bytes of a UTF-8 sequence are negative, and c > 0 leaves them
        // out. The rows with CR, LF or ESC are skipped, while DEL (0x7f), U+0085, U+2028 and the
        // emoji still run.
        if (std::any_of(name.begin(), name.end(), [](char c) { return c > 0 && c < 0x20; }))
            QSKIP("Windows takes no character below 32 in a file's name");
#endif
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        const QString quiz = WriteQuiz(folder.path(), QString::fromUtf8(name + ".dat"));
        const QString result = folder.filePath(QStringLiteral("result.txt"));

        ProgramHarness game(folder.path());
        game.Start();
        // A file loads once the window shows.
        QVERIFY(QTest::qWaitForWindowExposed(&game.window));
        // Opened by its path, without the file dialog, so no answer is queued for the load.
        game.game.Open(quiz.toStdString());
        QVERIFY(game.state.quizLoaded);
        game.Press(BoardButton::Left);
        for (int n = 1; n <= 20; ++n)
            game.Press(BoardButton::Right); // 5 points each
        QCOMPARE(game.state.screen, Screen::Result);
        // The notice comes before the save dialog, and the handle name is asked for last. The
        // notice's answer is queued for the one row that shows it: in the other rows it would be
        // left for the save dialog to take.
        if (told)
            game.scripted.answers.push_back(Press(QMessageBox::Ok));
        game.scripted.answers.push_back(Choose(result));
        game.scripted.answers.push_back(Type(QStringLiteral("T")));
        game.Press(BoardButton::Left); // 結果保存
        QCOMPARE(game.scripted.unexpected, 0);

        // Twenty answers of 5 points give 100 and the top level, so the data name is the one part
        // that differs between rows. The password line is the same whatever the name. The expected
        // name already has "?" in place of the lacking character, so encoding the expected sheet
        // to code page 932 has nothing left to replace.
        const std::string sheet = "データ名：　" + written.toStdString() +
                                  "\r\nハンドル名：　T\r\n\r\nあなたの点数は：　100点\r\n"
                                  "あなたのレベルは：　最高裁判所長官レベル\r\nパスワード：　84Dd\r\n";
        QFile saved(result);
        QVERIFY(saved.open(QIODevice::ReadOnly));
        QCOMPARE(saved.readAll(), QByteArray::fromStdString(*cp932::Encode(sheet).bytes));
        QCOMPARE(game.recording.messages.size(), std::size_t{told ? 1u : 0u});
        if (told) {
            const RecordingDialogs::Message& notice = game.recording.messages.front();
            QCOMPARE(Q(notice.text), QStringLiteral("問題ファイルの名前に、シフトJISで書き表せない文字があります。"
                                                    "結果のデータ名は、その文字を「?」にして「%1」と書きます。")
                                         .arg(written));
            QCOMPARE(notice.icon, MessageIcon::Information);
        }

        // Told once: a second save of the same name says no more.
        game.scripted.answers.push_back(Choose(folder.filePath(QStringLiteral("again.txt"))));
        game.scripted.answers.push_back(Type(QStringLiteral("T")));
        game.Press(BoardButton::Left);
        QCOMPARE(game.scripted.unexpected, 0);
        QCOMPARE(game.recording.messages.size(), std::size_t{told ? 1u : 0u});
        // The second sheet must match the first byte for byte: leaving out the notice changes
        // nothing in what is written.
        QCOMPARE(ReadBytes(folder.filePath(QStringLiteral("again.txt"))), ReadBytes(result));
    }

    void startWithoutData()
    {
        ProgramHarness game;
        game.Start();
        game.scripted.answers.push_back(Press(QMessageBox::Ok));
        game.Press(BoardButton::Left);

        // shown holds the box as its widget presents it, and messages what the game asked for.
        // Comparing the two shows that text and caption reach the box unchanged.
        QCOMPARE(game.scripted.shown.size(), std::size_t{1});
        const ShownDialog& box = game.scripted.shown.front();
        const RecordingDialogs::Message& asked = game.recording.messages.front();
        QCOMPARE(box.kind, QStringLiteral("message"));
        QCOMPARE(box.text, Q(asked.text));
        QCOMPARE(box.title, Q(asked.caption));
        QCOMPARE(box.icon, QMessageBox::Information);
        QCOMPARE(box.buttons, QStringList{QStringLiteral("OK")});
        QCOMPARE(game.state.screen, Screen::Title);
        QCOMPARE(game.state.quizLoaded, false);
        CheckScreen(game.window, TitleScreen());
    }

    void quitWithNoLeavesEverything_data()
    {
        QTest::addColumn<Screen>("screen");
        QTest::newRow("title") << Screen::Title;
        QTest::newRow("question") << Screen::Question;
        QTest::newRow("result") << Screen::Result;
    }

    void quitWithNoLeavesEverything()
    {
        QFETCH(Screen, screen);
        ProgramHarness game;
        StartAndLoad(game);
        // Starting and then answering once leaves the game on question 2 with an answer already
        // counted, so the snapshot covers a game under way and not a fresh one.
        if (screen == Screen::Question) {
            game.Press(BoardButton::Left);
            game.Press(BoardButton::Middle);
        } else if (screen == Screen::Result) {
            PlayToResult(game);
        }
        const Snapshot before = Snapshot::Of(game);
        // Loading the quiz has already shown the open dialog, so the quit box is counted from here
        // and read with back(), not front().
        const std::size_t boxesBefore = game.scripted.shown.size();

        game.scripted.answers.push_back(Press(QMessageBox::No));
        // On the question screen the third button is an answer; the menu's
        // "終了する" asks there.
        if (screen == Screen::Question)
            game.window.findChild<QAction*>(QStringLiteral("quitAction"))->trigger();
        else
            game.Press(BoardButton::Right);

        QCOMPARE(game.scripted.shown.size(), boxesBefore + 1);
        const ShownDialog& box = game.scripted.shown.back();
        QCOMPARE(box.title, QStringLiteral("終了"));
        QCOMPARE(box.icon, QMessageBox::NoIcon);
        QCOMPARE(box.buttons, (QStringList{QStringLiteral("はい(&Y)"), QStringLiteral("いいえ(&N)")}));
        QCOMPARE(box.defaultButton, QStringLiteral("はい(&Y)"));
        QCOMPARE(game.recording.messages.back().answer, MessageAnswer::No);
        QCOMPARE(game.fakeProgram.ends, 0);
        QVERIFY(Snapshot::Of(game) == before);
        QVERIFY(game.window.isVisible());
        QVERIFY(!SettingsStored());
    }

    void quitWithYesEndsWithoutSettings()
    {
        ProgramHarness game;
        game.Start();
        // Moved so that there is a placement worth storing; the check at the end shows that
        // quitting this way leaves it unstored.
        game.window.move(80, 40);
        game.scripted.answers.push_back(Press(QMessageBox::Yes));
        game.Press(BoardButton::Right);
        QCOMPARE(game.recording.messages.back().answer, MessageAnswer::Yes);
        QCOMPARE(game.fakeProgram.ends, 1);
        // No unload ran: the window was not closed and wrote nothing.
        QVERIFY(game.window.isVisible());
        QVERIFY(game.windows.IsLoaded(&game.window));
        QVERIFY(!SettingsStored());
    }

    void closingStoresThePlacement_data()
    {
        QTest::addColumn<bool>("minimized");
        QTest::newRow("normal") << false;
        QTest::newRow("minimized") << true;
    }

    // A normal window stores its outer frame in twips, and a minimized one stores nothing.
    void closingStoresThePlacement()
    {
        QFETCH(bool, minimized);
        ProgramHarness game;
        game.Start();
        game.window.move(120, 45);
        QVERIFY(QTest::qWaitForWindowExposed(&game.window));
        if (minimized)
            game.window.showMinimized();
        // Read before close(), while the window is still up with its frame around it.
        const QRect frame = game.window.frameGeometry();
        QVERIFY(game.window.close());

        if (minimized) {
            QVERIFY(!SettingsStored());
            return;
        }
        const std::unique_ptr<QSettings> stored = StoredSettings();
        QSettings& settings = *stored;
        settings.beginGroup(QStringLiteral("Settings"));
        QCOMPARE(settings.childKeys().size(), 4);
        // The outer frame, 15 twips to a pixel at 96 DPI: where the window was
        // put, and its client area of 4575 twips plus the borders.
        QCOMPARE(frame.topLeft(), QPoint(120, 45));
        // The width the window system adds at the sides. It may be 0, and then MainWidth is 4575
        // exactly, that is 305 pixels of 15 twips. With 8 pixels on either side it would be 4575 +
        // 16 x 15 = 4815.
        const int borders = frame.width() - game.window.width();
        QVERIFY(borders >= 0);
        // 120 x 15 = 1800, and 45 x 15 = 675 for the top.
        QCOMPARE(settings.value(QStringLiteral("MainLeft")).toString(), QStringLiteral("1800"));
        QCOMPARE(settings.value(QStringLiteral("MainTop")).toString(), QStringLiteral("675"));
        QCOMPARE(settings.value(QStringLiteral("MainWidth")).toString(), QString::number(4575 + borders * 15));
        QCOMPARE(settings.value(QStringLiteral("MainHeight")).toString(), QString::number(frame.height() * 15));
        QVERIFY(game.recording.messages.empty());
    }

    void closingUnloadsTheOtherWindowsLastFirst()
    {
        ProgramHarness game;
        game.Start();
        QWidget first;
        QWidget second;
        QStringList closed;
        // An event filter sees the close event before the window handles it. MainWindow is
        // therefore logged first, even though the other windows are closed from within its own
        // closing.
        struct CloseLog : QObject {
            QStringList& log;
            explicit CloseLog(QStringList& l) : log(l) {}
            bool eventFilter(QObject* watched, QEvent* event) override
            {
                if (event->type() == QEvent::Close)
                    log.append(watched->objectName());
                // False passes the event on. With true the window would not get its close event,
                // and nothing would be unloaded.
                return false;
            }
        } closeLog(closed);
        game.window.installEventFilter(&closeLog);
        for (QWidget* window : {&first, &second}) {
            window->setObjectName(window == &first ? QStringLiteral("first") : QStringLiteral("second"));
            window->installEventFilter(&closeLog);
            window->show();
            game.windows.Load(window);
        }
        game.window.setObjectName(QStringLiteral("MainWindow"));
        // The main window counts as loaded too, beside the two added here.
        QCOMPARE(game.windows.Count(), 3);

        QVERIFY(game.window.close());
        QCOMPARE(closed.first(), QStringLiteral("MainWindow"));
        // The windows close in the reverse of their loading order, so second goes before first.
        QCOMPARE(closed.mid(1), (QStringList{QStringLiteral("second"), QStringLiteral("first")}));
        QVERIFY(!first.isVisible());
        QVERIFY(!second.isVisible());
        QVERIFY(!game.windows.IsLoaded(&first));
        QVERIFY(!game.windows.IsLoaded(&second));
        QVERIFY(SettingsStored());
    }

    void closingTellsWhenThePlacementCannotBeStored()
    {
        ProgramHarness game;
        game.Start();
        // The warning opens inside close(), so its answer has to be waiting by then.
        game.scripted.answers.push_back(Press(QMessageBox::Ok));
        {
            // The settings cannot be written while this object lives, so the window must close
            // within the block. Made() is checked first because with settings that can be written
            // no warning would come.
            const UnwritableSettings unwritable;
            QVERIFY(unwritable.Made());
            QVERIFY(game.window.close());
        }

        QCOMPARE(game.scripted.shown.size(), std::size_t{1});
        QCOMPARE(game.scripted.shown.front().icon, QMessageBox::Warning);
        // What was not stored, where, and that it was the write that failed.
        const QString text = game.scripted.shown.front().text;
#ifdef _WIN32
        const QString where = QStringLiteral("設定をレジストリの「") + SettingsFile() + QStringLiteral("」");
#else
        const QString where = QStringLiteral("設定ファイル「") + SettingsFile();
#endif
        // The start of the text and the phrase for the failed write are pinned; whatever else the
        // message says is left open.
        QVERIFY2(text.startsWith(QStringLiteral("ウィンドウの位置を保存できませんでした。\n") + where),
                 qPrintable(text));
        QVERIFY2(text.contains(QStringLiteral("に書き込めませんでした")), qPrintable(text));
        QCOMPARE(game.scripted.shown.front().title, QStringLiteral("ordavia"));
    }

    // Without a home folder nothing is stored, and the player is told so
    // once, when the placement would have been stored. Windows keeps
    // settings in the registry, which needs no home folder: there they are
    // stored, and nothing is said.
    void closingWithoutAHomeStoresNothingAndSaysSo()
    {
        const QByteArray home = qgetenv("HOME");
        qunsetenv("HOME");
        ProgramHarness game;
        game.Start();
        game.scripted.answers.push_back(Press(QMessageBox::Ok));
        // The result is kept and checked after HOME is back. A failing check leaves the function
        // at once, and the tests after this one would then run without HOME.
        const bool closed = game.window.close();
        qputenv("HOME", home);

        QVERIFY(closed);
#ifdef _WIN32
        QVERIFY(game.scripted.shown.empty());
        QVERIFY(SettingsStored());
#else
        QCOMPARE(game.scripted.shown.size(), std::size_t{1});
        QCOMPARE(game.scripted.shown.front().icon, QMessageBox::Warning);
        QCOMPARE(game.scripted.shown.front().text,
                 QStringLiteral("ウィンドウの位置を保存できませんでした。\nホームフォルダが分からないため（環境変数 "
                                "HOME がないか、絶対パスではありません）、設定は保存しません。"));
        QVERIFY(!SettingsStored());
#endif
    }

    // The real boxes, answered from the keyboard while they wait.

    void realBoxStartWithoutData()
    {
        // Declared before the game, which gets a pointer to it, so that it outlives the game:
        // locals are destroyed in reverse order.
        ui::ModalDialogProvider modal;
        ProgramHarness game({}, &modal);
        game.Start();
        ShownDialog seen;
        // Must exist before the press, which does not return until the real box is closed. The box
        // is described before the key is sent, because the key closes it.
        ModalAnswerer answerer([&seen](QWidget& box) {
            seen = ScriptedProvider::Describe(static_cast<QDialog&>(box));
            QTest::keyClick(&box, Qt::Key_Return);
        });
        game.Press(BoardButton::Left);
        // Checked first: if no box had come up, seen would still be empty and the comparisons
        // below would say nothing about the real cause.
        QVERIFY(answerer.Answered());
        QCOMPARE(seen.kind, QStringLiteral("message"));
        QCOMPARE(seen.text, Q(game.recording.messages.front().text));
        QCOMPARE(seen.title, Q(game.recording.messages.front().caption));
        QCOMPARE(seen.accessibleName, seen.title);
        QCOMPARE(seen.icon, QMessageBox::Information);
        QCOMPARE(game.state.screen, Screen::Title);
    }

    void realQuitBox_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("ends");
        // Yes is the box's default button, so Enter asks the program to end once. Esc counts as No
        // and asks for no end.
        QTest::newRow("Enter takes the default, Yes") << static_cast<int>(Qt::Key_Return) << 1;
        QTest::newRow("Esc is No") << static_cast<int>(Qt::Key_Escape) << 0;
    }

    void realQuitBox()
    {
        QFETCH(int, key);
        QFETCH(int, ends);
        ui::ModalDialogProvider modal;
        ProgramHarness game({}, &modal);
        game.Start();
        ShownDialog seen;
        ModalAnswerer answerer([&seen, key](QWidget& box) {
            seen = ScriptedProvider::Describe(static_cast<QDialog&>(box));
            QTest::keyClick(&box, static_cast<Qt::Key>(key));
        });
        game.Press(BoardButton::Right);
        QVERIFY(answerer.Answered());
        QCOMPARE(seen.buttons, (QStringList{QStringLiteral("はい(&Y)"), QStringLiteral("いいえ(&N)")}));
        QCOMPARE(game.fakeProgram.ends, ends);
        QVERIFY(!SettingsStored());
    }

    void realOpenDialogLoadsTheTypedFile()
    {
        // This test reaches into the widgets of Qt's own file dialog, which the system's dialog
        // does not have.
        if (ui::SystemFileDialog())
            QSKIP("Windows shows the system's own dialog: systemOpenDialogLoadsTheTypedFile");
        ui::ModalDialogProvider modal;
        ProgramHarness game(quizzes_.path(), &modal);
        game.Start();
        QString folder;
        ModalAnswerer answerer([this, &folder](QWidget& dialog) {
            auto& files = static_cast<QFileDialog&>(dialog);
            folder = files.directory().absolutePath();
            auto* name = files.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            // Without the name field nothing could be typed and the dialog would keep waiting.
            // Rejecting it lets the press return, and the checks below then report the failure.
            if (name == nullptr) {
                files.reject();
                return;
            }
            // The full path is typed, so the load does not depend on the folder the dialog shows;
            // that folder is compared separately below.
            name->setText(quizPath_);
            QTest::keyClick(name, Qt::Key_Return);
        });
        game.Press(BoardButton::Middle);
        QVERIFY(answerer.Answered());
        QCOMPARE(folder, QDir(quizzes_.path()).absolutePath());
        QCOMPARE(game.state.quizLoaded, true);
        QCOMPARE(game.fileDialog.fileName, quizPath_.toStdString());
    }

    // On Windows' own windows the system's dialog opens, in a folder with
    // Japanese and a blank in its name, where the quiz's name typed into
    // its file-name field and Enter load the quiz from that folder.
    void systemOpenDialogLoadsTheTypedFile()
    {
#ifdef _WIN32
        if (!ui::SystemFileDialog())
            QSKIP("the system's own dialog shows on Windows' own windows alone (the *_windows runs)");
        const QString folder = QDir(quizzes_.path()).filePath(QStringLiteral("問題 集"));
        QVERIFY(QDir().mkpath(folder));
        const QString quiz = WriteQuiz(folder, QStringLiteral("公平.dat"));
        ui::ModalDialogProvider modal;
        ProgramHarness game(folder, &modal);
        game.Start();
        // The bare name is typed here, without its folder. The quiz is found because the dialog
        // opened in the folder given to the harness, so a match with the full path below proves
        // that folder as well.
        SystemDialogTyping typing(QStringLiteral("開く"), QStringLiteral("公平.dat"));
        game.Press(BoardButton::Middle);
        QVERIFY(typing.Typed());
        QCOMPARE(typing.Field(), QStringLiteral("Edit"));
        QCOMPARE(Q(game.fileDialog.fileName), quiz);
        QCOMPARE(game.state.quizLoaded, true);
        QCOMPARE(Q(DisplayText(game.state.dataName)), QStringLiteral("公平"));
#else
        QSKIP("the system's own dialog shows on Windows alone");
#endif
    }

    // The real end, in a process of its own: Yes to "本当に終了しますか？"
    // ends it on the spot, with nothing written.
    void quitYesEndsTheProcess()
    {
        QTemporaryDir home;
        QVERIFY(home.isValid());
        QProcess child;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QLatin1String(ChildVariable), QStringLiteral("quit-yes"));
        // The child gets an empty home folder of its own, so a settings file found there
        // afterwards can have come from the child alone.
        environment.insert(QStringLiteral("HOME"), home.path());
        child.setProcessEnvironment(environment);
        // Starts this same test program without arguments; the variable set above turns it into
        // the child.
        child.start(QCoreApplication::applicationFilePath(), {});
        QVERIFY(child.waitForStarted(60000));
        // Taken while the child runs, since QProcess gives 0 once it has finished. On Windows the
        // child's settings key is found by this number.
        const qint64 childProcess = child.processId();
        QVERIFY(child.waitForFinished(60000));
        const QString output = QString::fromUtf8(child.readAllStandardOutput());
        QCOMPARE(child.exitStatus(), QProcess::NormalExit);
        QCOMPARE(child.exitCode(), 0);
        // Exit code 0 does not prove enough by itself. "answered" shows that the box came up and
        // got its key, and the missing "returned" shows that the process ended inside the button
        // press.
        QVERIFY2(output.contains(QStringLiteral("answered")), qPrintable(output));
        QVERIFY2(!output.contains(QStringLiteral("returned")), qPrintable(output));
#ifdef _WIN32
        QVERIFY(QSettings(SettingsFile(childProcess), QSettings::NativeFormat).allKeys().isEmpty());
#else
        Q_UNUSED(childProcess);
        QVERIFY(!QFile::exists(home.filePath(QStringLiteral(".qttest/config/ordavia/ordavia.conf"))));
#endif
    }
};

namespace {

// The child of quitYesEndsTheProcess: the real box, the real end.
int QuitYesChild(int argc, char** argv)
{
    QApplication application(argc, argv);
    // In test mode the settings go under .qttest in the home folder, which is where the parent
    // looks for them.
    QStandardPaths::setTestModeEnabled(true);
    ui::SetUpProgramLook(application);
    ui::ModalDialogProvider modal;
    ui::QtProgram end;
    // The real program end takes the place of the counting one, so Yes ends this process.
    ProgramHarness game({}, &modal, &end);
    game.Start();
    game.window.move(60, 30);
    ModalAnswerer answerer([](QWidget& box) {
        std::puts("answered");
        // Flushed before the key is sent: output to a pipe is buffered, and the process may end on
        // that key with the line still unwritten.
        std::fflush(stdout);
        QTest::keyClick(&box, Qt::Key_Return);
    });
    // With Yes this call does not come back. If it does, the lines below make that plain to the
    // parent: "returned" is printed, the window is closed, which would store its placement, and
    // the exit code is 3.
    game.Press(BoardButton::Right);
    std::puts(answerer.TimedOut() ? "returned: no box" : "returned");
    std::fflush(stdout);
    game.window.close();
    return 3;
}

#ifdef _WIN32
// Run by ctest, not by a test of this file: the game closed through the
// system as a player closes it, with the settings where the program keeps
// them outside the tests, the user's own registry key. The test that
// follows it (ui_placement_in_registry) reads them back with the system's
// own tool. Placements stored before are taken away first.
int StorePlacementChild(int argc, char** argv)
{
    // Unlike QuitYesChild, this does not turn on test mode, so the settings go to the real key.
    QApplication application(argc, argv);
    ui::SetUpProgramLook(application);
    QSettings(QStringLiteral("ordavia"), QStringLiteral("ordavia")).remove(QStringLiteral("Settings"));
    ProgramHarness game;
    game.Start();
    game.window.move(120, 45);
    // The placement is stored from a window that is really on screen, so a window that does not
    // show within the wait counts as a failure.
    if (!QTest::qWaitForWindowExposed(&game.window))
        return 1;
    // The && binds tighter than the ?:, so this is 0 when the window closed and no message was
    // shown, and 1 otherwise. A message here would mean that the placement could not be stored.
    return game.window.close() && game.recording.messages.empty() ? 0 : 1;
}
#endif

} // namespace

// Written out in place of QTEST_MAIN because the child runs have to be picked before a
// QApplication exists: each child makes its own, and a process may hold one at a time. The
// children also return their own exit codes and do not go through QtTest.
int main(int argc, char** argv)
{
    if (qEnvironmentVariable(ChildVariable) == QLatin1String("quit-yes"))
        return QuitYesChild(argc, argv);
#ifdef _WIN32
    if (qEnvironmentVariable(ChildVariable) == QLatin1String("store-placement"))
        return StorePlacementChild(argc, argv);
#endif
    QApplication application(argc, argv);
    GameTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "GameTest.moc"
