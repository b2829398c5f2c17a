// The menus, the toolbar and the view toggles of the main window, run
// against the program's real load, outputs and About dialog: what each
// entry and key runs, which failures are told and which pass silently, and
// how the About dialog holds the window.

#include "ProgramHarness.h"
#include "ScreenCheck.h"
#include "TestQuizzes.h"

#include "AboutDialog.h"
#include "PreviewWindow.h"
#include "QuestionFile.h"
#include "StatusBar.h"
#include "ToolBar.h"

#include <QAccessible>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QSignalSpy>

#include <stdexcept>

using namespace ordavia;
using namespace ordavia::uitest;

namespace {

// Where every widget of the client area lies, by name.
QMap<QString, QRect> Places(const ui::MainWindow& window)
{
    // Each key joins a widget's name to its parent's, because geometry is relative to the parent.
    // Hidden widgets are listed too, as findChildren ignores visibility, so a toggled bar keeps
    // its entry.
    QMap<QString, QRect> places;
    for (QWidget* widget : window.Client()->findChildren<QWidget*>())
        places.insert(widget->objectName() + QLatin1Char('/') + widget->parentWidget()->objectName(),
                      widget->geometry());
    places.insert(QStringLiteral("client"), window.Client()->geometry());
    places.insert(QStringLiteral("window"), window.geometry());
    return places;
}

// Stops the whole run if the file cannot be opened. The QFile closes on return, so the bytes are
// on disk before a test loads them.
void WriteFile(const QString& path, const std::string& bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        qFatal("cannot write %s", qPrintable(path));
    file.write(bytes.data(), static_cast<qint64>(bytes.size()));
}

// A file that cannot be opened reads as empty, so callers also check for content, such as the
// "%PDF" header or a count of line ends, and do not rely on comparing alone.
QByteArray ReadFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The route a command is run by. The data tables pair it with whether a failure must be told,
// since the two routes differ there.
enum class From { Menu, Toolbar };

} // namespace

// Lets Qt Test keep a From in a data column and fetch it again. The macro has to stand outside any
// namespace and before the first use of the type in a column.
Q_DECLARE_METATYPE(From)

class CommandsTest : public QObject {
    Q_OBJECT

private:
    // One folder serves all tests. The quizzes in it are written once, while results and printed
    // sheets are added by single tests under names of their own.
    QTemporaryDir folder_;
    QString quizPath_;
    QString shortPath_;    // ends before its check record
    QString tamperedPath_; // a check record that does not match

    // Needs a started program on its title screen. A failed check returns from this helper only,
    // so callers look at currentTestFailed() before they go on.
    void PlayToResult(ProgramHarness& program)
    {
        // Queued before the press, because the open dialog is answered while the press is still
        // being handled.
        program.scripted.answers.push_back(Choose(quizPath_));
        program.Press(BoardButton::Middle);
        program.Press(BoardButton::Left);
        // Starting shows question 1 and each press moves on by one, so twenty answers leave
        // questionNumber at 21, which is the result screen.
        for (int n = 1; n <= 20; ++n)
            program.Press(BoardButton::Right);
        QCOMPARE(program.state.questionNumber, 21);
    }

    // Runs one command by either route: `entry` is the menu action's object name, `key` the
    // toolbar button's name, and only the one that fits `from` is used. Answers for the dialogs it
    // opens must already be queued.
    void Run(ProgramHarness& program, From from, const char* entry, std::string_view key)
    {
        if (from == From::Menu)
            program.Menu(entry);
        else
            program.window.ToolBarControl()->Button(Q(key))->click();
    }

private slots:
    void initTestCase()
    {
        PrepareUiTests();
        QVERIFY(folder_.isValid());
        quizPath_ = WriteQuiz(folder_.path(), QStringLiteral("公平.dat"));
        shortPath_ = folder_.filePath(QStringLiteral("途中まで.dat"));
        // The records alone, without the check record that a whole quiz file ends with.
        WriteFile(shortPath_, testing::QuestionRecordsBytes(DistinctQuiz()));
        tamperedPath_ = folder_.filePath(QStringLiteral("改造.dat"));
        const std::string records = testing::QuestionRecordsBytes(DistinctQuiz());
        // The length is passed as it really is; the "1" is what fails to match the records.
        WriteFile(tamperedPath_, records + testing::CheckRecordLine(records.size(), "1"));
    }

    // Runs before every data row too, which exitAsksFirst relies on: it checks that no settings
    // are stored, and an earlier row must not have left some.
    void init() { RemoveSettings(); }

    // The menu bar as the player meets it.

    void menuTree()
    {
        // Not started: the menus are there as soon as the window is built, already enabled and
        // with both view entries checked.
        ProgramHarness program;
        struct Entry {
            const char* name;
            std::string_view caption; // empty: a separator
        };
        // Compared by position, so an entry that moves fails just as one that is renamed.
        // Separators have rows of their own because they are actions with names too.
        const std::vector<std::pair<Entry, std::vector<Entry>>> tree{
            {{"fileMenu", "ファイル(&A)"},
             {{"openAction", "データを開く"},
              {"saveResultAction", "結果を保存"},
              {"afterSave", {}},
              {"previewAction", "印刷プレビュー"},
              {"printAction", "印刷"},
              {"afterPrint", {}},
              {"quitAction", "終了する"}}},
            {{"viewMenu", "表示(&V)"}, {{"toolBarToggle", "ツールバー"}, {"statusBarToggle", "ステータスバー"}}},
            {{"helpMenu", "ヘルプ"}, {{"aboutAction", "バージョン情報"}}},
        };
        const QList<QAction*> titles = program.window.menuBar()->actions();
        // The counts are compared before the loop indexes by them, here and for each menu's
        // entries, so a missing entry is a failed check and not an access out of range.
        QCOMPARE(titles.size(), static_cast<qsizetype>(tree.size()));
        for (std::size_t m = 0; m < tree.size(); ++m) {
            const auto& [title, entries] = tree[m];
            QMenu* menu = titles[static_cast<qsizetype>(m)]->menu();
            QVERIFY(menu != nullptr);
            QCOMPARE(menu->objectName(), QLatin1String(title.name));
            QCOMPARE(menu->title(), Q(title.caption));
            QVERIFY(menu->menuAction()->isEnabled());
            const QList<QAction*> actions = menu->actions();
            QCOMPARE(actions.size(), static_cast<qsizetype>(entries.size()));
            // The same menu as a screen reader gets it: names and check marks are compared through
            // this interface as well as on the actions.
            QAccessibleInterface* accessibleMenu = QAccessible::queryAccessibleInterface(menu);
            QVERIFY(accessibleMenu != nullptr);
            for (std::size_t e = 0; e < entries.size(); ++e) {
                QAction* action = actions[static_cast<qsizetype>(e)];
                const Entry& expected = entries[e];
                QCOMPARE(action->objectName(), QLatin1String(expected.name));
                QCOMPARE(action->isSeparator(), expected.caption.empty());
                QVERIFY(action->isEnabled());
                QVERIFY(action->isVisible());
                QVERIFY(action->shortcuts().isEmpty());
                // The checks below are for captions and check marks, which a separator does not
                // have.
                if (expected.caption.empty())
                    continue;
                QCOMPARE(action->text(), Q(expected.caption));
                // No key of its own: nothing in an entry's caption is a
                // mnemonic.
                QVERIFY(!action->text().contains(QLatin1Char('&')));
                // Comparing with a string_view compares the text; two plain char pointers would
                // compare addresses. The result serves as the expected value twice, since the view
                // entries are both checkable and checked at first, and no other entry is either.
                const bool toggle = title.name == std::string_view("viewMenu");
                QCOMPARE(action->isCheckable(), toggle);
                QCOMPARE(action->isChecked(), toggle);
                // Separators count among the accessible children, so the index of the action is
                // also the index of the child.
                QAccessibleInterface* item = accessibleMenu->child(static_cast<int>(e));
                QVERIFY(item != nullptr);
                QCOMPARE(item->text(QAccessible::Name), Q(expected.caption));
                QCOMPARE(item->state().checked, toggle);
            }
        }
    }

    void menusFromTheKeyboard()
    {
        ProgramHarness program(folder_.path());
        program.Start();
        // Alt with a letter works as a shortcut, and Qt delivers shortcuts only to the active
        // window.
        QVERIFY(WaitActive(program.window));
        auto* file = program.window.findChild<QMenu*>(QStringLiteral("fileMenu"));
        auto* view = program.window.findChild<QMenu*>(QStringLiteral("viewMenu"));
        auto* help = program.window.findChild<QMenu*>(QStringLiteral("helpMenu"));

        // Alt+A opens ファイル on its first entry, Enter runs it.
        QTest::keyClick(&program.window, Qt::Key_A, Qt::AltModifier);
        // Waits for the popup, since the next key is sent to the menu itself and not to the
        // window.
        QTRY_COMPARE(QApplication::activePopupWidget(), file);
        program.scripted.answers.push_back(Choose(quizPath_));
        QTest::keyClick(file, Qt::Key_Return);
        QTRY_COMPARE(program.state.quizLoaded, true);

        // Alt+V opens 表示; Enter turns the toolbar off.
        QTest::keyClick(&program.window, Qt::Key_V, Qt::AltModifier);
        QTRY_COMPARE(QApplication::activePopupWidget(), view);
        QTest::keyClick(view, Qt::Key_Return);
        QTRY_VERIFY(!program.window.ToolBarControl()->isVisible());

        // ヘルプ has no letter of its own: the arrow keys lead there.
        QTest::keyClick(&program.window, Qt::Key_V, Qt::AltModifier);
        QTRY_COMPARE(QApplication::activePopupWidget(), view);
        // The view menu is the second of three, so one step to the right lands on the help menu.
        QTest::keyClick(view, Qt::Key_Right);
        QTRY_COMPARE(QApplication::activePopupWidget(), help);
        bool aboutShown = false;
        // The answer notes the type of the dialog it is given, so another dialog in its place
        // leaves aboutShown false and the wait below runs out.
        program.scripted.answers.push_back([&aboutShown](QDialog& dialog) {
            aboutShown = qobject_cast<about::AboutDialog*>(&dialog) != nullptr;
            return static_cast<int>(QDialog::Accepted);
        });
        QTest::keyClick(help, Qt::Key_Return);
        QTRY_VERIFY(aboutShown);
        QCOMPARE(program.scripted.unexpected, 0);
    }

    // Each menu entry runs its command.

    void fileOpenLoads()
    {
        ProgramHarness program(folder_.path());
        program.Start();
        // Shared with the queued answer, which fills it in while the dialog is up; the test reads
        // it after the dialog has gone.
        auto seen = std::make_shared<FileDialogView>();
        program.scripted.answers.push_back(Choose(quizPath_, seen));
        program.Menu("openAction");
        QCOMPARE(program.state.quizLoaded, true);
        QCOMPARE(DisplayText(program.state.dataName), std::string("公平"));
        QCOMPARE(seen->mode, QFileDialog::AcceptOpen);
        // The loaded file is held under the path that was chosen, and refusedLoad relies on the
        // same query to see that a hold survives.
        QVERIFY(program.files.IsHeld(quizPath_.toStdString()));
        // A load in the middle of nothing leaves the title screen alone.
        QCOMPARE(program.state.screen, Screen::Title);
        QCOMPARE(program.scripted.unexpected, 0);
    }

    // Saves one result twice, from the menu and from the board, and compares the two files byte
    // for byte. Both saves are given the same name, so that only the route differs.
    void menuSaveIsTheResultScreensSave()
    {
        ProgramHarness program(folder_.path());
        program.Start();
        PlayToResult(program);
        if (QTest::currentTestFailed())
            return;
        const QString fromMenu = folder_.filePath(QStringLiteral("メニューから.txt"));
        const QString fromBoard = folder_.filePath(QStringLiteral("ボタンから.txt"));

        // A save asks for the file first and the name second; the kinds checked below at positions
        // 1 and 2 hold that order.
        program.scripted.answers.push_back(Choose(fromMenu));
        program.scripted.answers.push_back(Type(QStringLiteral("ゲスト")));
        program.Menu("saveResultAction");
        program.scripted.answers.push_back(Choose(fromBoard));
        program.scripted.answers.push_back(Type(QStringLiteral("ゲスト")));
        program.Press(BoardButton::Left); // 結果保存

        const QByteArray saved = ReadFile(fromMenu);
        // Also proves that the file was written: two missing files would both read as empty and
        // compare equal.
        QCOMPARE(saved.count("\r\n"), 6);
        QCOMPARE(saved, ReadFile(fromBoard));
        QCOMPARE(program.scripted.shown.size(), std::size_t{5}); // open, and twice a save and its name
        QCOMPARE(program.scripted.shown[1].kind, QStringLiteral("file"));
        QCOMPARE(program.scripted.shown[2].kind, QStringLiteral("input"));
        QCOMPARE(program.scripted.unexpected, 0);
    }

    void previewOpensBesideTheBoard()
    {
        ProgramHarness program(folder_.path());
        program.Start();
        PlayToResult(program);
        if (QTest::currentTestFailed())
            return;
        // The preview asks for the name only, so a single answer is queued.
        program.scripted.answers.push_back(Type(QStringLiteral("ゲスト")));
        program.Menu("previewAction");
        ui::PreviewWindow* preview = program.outputs.LoadedPreview();
        // Must come before the lines that use the pointer, as it is null when no preview has been
        // made.
        QVERIFY(preview != nullptr);
        QVERIFY(preview->isVisible());
        QVERIFY(preview->Line(PreviewLine::HandleName)->text().endsWith(QStringLiteral("ゲスト")));
        // Not modal: the board stays usable.
        QCOMPARE(QApplication::activeModalWidget(), nullptr);
        QVERIFY(program.window.isEnabled());
        // The preview is a window of its own, so the test closes it and does not leave it to the
        // harness's teardown.
        preview->close();
    }

    void printSendsTheSheet()
    {
        ProgramHarness program(folder_.path());
        program.Start();
        PlayToResult(program);
        if (QTest::currentTestFailed())
            return;
        // The harness's printer writes to this path. It is set after the quiz is played and before
        // the command runs, as the print reads it then.
        program.printer.path = folder_.filePath(QStringLiteral("メニュー印刷.pdf"));
        program.scripted.answers.push_back(Type(QStringLiteral("ゲスト")));
        program.Menu("printAction");
        QVERIFY(ReadFile(program.printer.path).startsWith("%PDF"));
        // The last dialog is the request for the name, so no message followed the print.
        QCOMPARE(program.scripted.shown.back().kind, QStringLiteral("input"));
        QCOMPARE(program.scripted.unexpected, 0);
    }

    void exitAsksFirst_data()
    {
        QTest::addColumn<bool>("yes");
        QTest::newRow("yes ends") << true;
        QTest::newRow("no carries on") << false;
    }

    void exitAsksFirst()
    {
        QFETCH(bool, yes);
        ProgramHarness program;
        program.Start();
        program.scripted.answers.push_back(Press(yes ? QMessageBox::Yes : QMessageBox::No));
        program.Menu("quitAction");
        // The question is the only dialog in either case: answering yes leads straight to the end
        // and no leads back to the board.
        QCOMPARE(program.scripted.shown.size(), std::size_t{1});
        QCOMPARE(program.scripted.shown.front().buttons.size(), 2);
        QCOMPARE(program.fakeProgram.ends, yes ? 1 : 0);
        // No unload either way: nothing is stored.
        QVERIFY(!SettingsStored());
    }

    void aboutIsOwnedByTheWindow()
    {
        ProgramHarness program;
        program.Start();
        // Stays null unless the dialog is the About dialog, so the comparison below fails for a
        // wrong dialog as well as for a wrong parent.
        QWidget* parent = nullptr;
        program.scripted.answers.push_back([&](QDialog& dialog) {
            if (qobject_cast<about::AboutDialog*>(&dialog) != nullptr)
                parent = dialog.parentWidget();
            return static_cast<int>(QDialog::Accepted);
        });
        program.Menu("aboutAction");
        QCOMPARE(program.scripted.shown.size(), std::size_t{1});
        // The dialog's title is in half-width kana, while the menu entry that opens it is in
        // full-width; the two are separate texts.
        QCOMPARE(program.scripted.shown.front().title, QStringLiteral("ﾊﾞｰｼﾞｮﾝ情報"));
        QCOMPARE(parent, &program.window);
        // Made for each showing and gone once closed.
        QVERIFY(program.window.findChildren<about::AboutDialog*>().isEmpty());
    }

    // The real dialog, in its own modal loop: the board answers neither the
    // mouse nor its keys until the dialog is closed with Esc.
    void aboutBlocksTheWindowUntilClosed()
    {
        // Declared before the harness that is given its address, and so destroyed after it.
        ui::ModalDialogProvider modal;
        ProgramHarness program({}, &modal);
        program.Start();
        QVERIFY(WaitActive(program.window));
        // Takes the game off the signal so that presses are counted without being played. The spy
        // must be made afterwards, because this call removes every receiver and would remove the
        // spy too.
        QObject::disconnect(&program.window, &ui::MainWindow::ButtonPressed, nullptr, nullptr);
        QSignalSpy presses(&program.window, &ui::MainWindow::ButtonPressed);
        QWidget* button = program.window.Widget(BoardElement::LeftButton);
        // Mapped to the top-level window, since the clicks go to its window handle. Input sent
        // there passes through Qt's modal blocking, while events sent straight to a widget would
        // go round it.
        const QPoint onButton = button->mapTo(program.window.window(), button->rect().center());
        QWidget* save = program.window.ToolBarControl()->Button(Q(ui::MainWindowTexts::SaveButton));
        const QPoint onSave = save->mapTo(program.window.window(), save->rect().center());

        bool isAbout = false;
        bool isModal = false;
        QWindow* transientParent = nullptr;
        // The starting values, -1 here and 99 below, differ from the expected zeros, so the
        // comparisons cannot pass unless the answerer has run.
        int pressesWhileOpen = -1;
        std::size_t boxesWhileOpen = 99;
        // Must be in place before the menu entry runs: that call stays in the dialog's modal loop
        // and returns only once something has closed the dialog.
        ModalAnswerer answerer([&](QWidget& dialog) {
            isAbout = qobject_cast<about::AboutDialog*>(&dialog) != nullptr;
            isModal = dialog.isModal();
            transientParent = dialog.windowHandle()->transientParent();
            QTest::mouseClick(program.window.windowHandle(), Qt::LeftButton, {}, onButton);
            QTest::keyClick(program.window.windowHandle(), Qt::Key_1);
            QTest::mouseClick(program.window.windowHandle(), Qt::LeftButton, {}, onSave);
            // Counted while the dialog is still open, after all three attempts, so that input
            // taken only after closing cannot blur the result.
            pressesWhileOpen = static_cast<int>(presses.size());
            boxesWhileOpen = program.recording.messages.size();
            // Sent to the dialog's own window; this is what ends the modal loop and lets the menu
            // call return.
            QTest::keyClick(dialog.windowHandle(), Qt::Key_Escape);
        });
        program.Menu("aboutAction");

        QVERIFY(answerer.Answered());
        QVERIFY(isAbout);
        QVERIFY(isModal);
        QCOMPARE(transientParent, program.window.windowHandle());
        QCOMPARE(pressesWhileOpen, 0);
        QCOMPARE(boxesWhileOpen, std::size_t{0});
        QCOMPARE(QApplication::activeModalWidget(), nullptr);
        QVERIFY(program.window.findChildren<about::AboutDialog*>().isEmpty());

        // Closed, the window answers again.
        QTest::mouseClick(program.window.windowHandle(), Qt::LeftButton, {}, onButton);
        // The same click at the same point now counts, which shows that the zero above came from
        // the blocking and not from a click that missed. Exactly one also means that no blocked
        // press was delivered late.
        QCOMPARE(presses.size(), 1);
    }

    // The view toggles.

    void togglesHideAndShowTheirBar_data()
    {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QString>("bar");
        QTest::addColumn<QString>("other");
        QTest::newRow("ツールバー") << QStringLiteral("toolBarToggle") << QStringLiteral("toolBar")
                                    << QStringLiteral("statusBar");
        QTest::newRow("ステータスバー") << QStringLiteral("statusBarToggle") << QStringLiteral("statusBar")
                                        << QStringLiteral("toolBar");
    }

    void togglesHideAndShowTheirBar()
    {
        QFETCH(QString, entry);
        QFETCH(QString, bar);
        QFETCH(QString, other);
        ProgramHarness program;
        program.Start();
        QVERIFY(QTest::qWaitForWindowExposed(&program.window));
        auto* action = program.window.findChild<QAction*>(entry);
        // The bars are looked for among the client's own children only, so a nested widget of the
        // same name cannot be picked up.
        QWidget* shown = program.window.Client()->findChild<QWidget*>(bar, Qt::FindDirectChildrenOnly);
        QWidget* untouched = program.window.Client()->findChild<QWidget*>(other, Qt::FindDirectChildrenOnly);
        QVERIFY(action != nullptr && shown != nullptr && untouched != nullptr);
        QVERIFY(action->isChecked());
        QVERIFY(shown->isVisible());
        const QMap<QString, QRect> before = Places(program.window);
        // A strip of the client is also compared pixel by pixel, as equal geometry alone would not
        // show a change in what is painted there.
        const QImage boardBefore = program.window.Client()->grab(QRect(0, 40, 305, 180)).toImage();

        // Both toggles start checked, so the three triggers hide the bar, show it and hide it
        // again. The second hiding shows that the toggle still works after a full round.
        for (bool checked : {false, true, false}) {
            action->trigger();
            QCOMPARE(action->isChecked(), checked);
            QCOMPARE(shown->isVisible(), checked);
            // Each entry acts on its own bar only; a toggle wired to both would fail here.
            QVERIFY(untouched->isVisible());
            // Nothing moves, not even the window's size.
            QCOMPARE(Places(program.window), before);
            QCOMPARE(program.window.Client()->grab(QRect(0, 40, 305, 180)).toImage(), boardBefore);
        }
        QVERIFY(program.recording.messages.empty());
    }

    // The toolbar's keys.

    void toolbarOpenLoadsWithoutAWord()
    {
        ProgramHarness program(folder_.path());
        program.Start();
        program.scripted.answers.push_back(Choose(quizPath_));
        program.window.ToolBarControl()->Button(Q(ui::MainWindowTexts::OpenButton))->click();
        QCOMPARE(program.state.quizLoaded, true);
        QVERIFY(program.recording.messages.empty());
        // The open dialog is the only one shown: a load that succeeds adds no message.
        QCOMPARE(program.scripted.shown.size(), std::size_t{1});
        QCOMPARE(program.scripted.shown.front().kind, QStringLiteral("file"));
    }

    void refusedLoad_data()
    {
        QTest::addColumn<From>("from");
        QTest::addColumn<QString>("file"); // "short", "missing"
        QTest::addColumn<bool>("loadedBefore");
        QTest::addColumn<bool>("told");
        // Two files, two histories and two routes make eight rows. The plain char pointers become
        // QString values in the "file" column, which is why the test fetches a QString.
        for (const char* file : {"short", "missing"}) {
            for (bool loadedBefore : {false, true}) {
                const char* before = loadedBefore ? "after a load" : "first";
                QTest::addRow("menu, %s file, %s", file, before) << From::Menu << file << loadedBefore << true;
                QTest::addRow("toolbar, %s file, %s", file, before) << From::Toolbar << file << loadedBefore << false;
            }
        }
    }

    // From the menu a refused file is explained; from the toolbar the load
    // just stops. Either way the quiz loaded before stays in play.
    void refusedLoad()
    {
        QFETCH(From, from);
        QFETCH(QString, file);
        QFETCH(bool, loadedBefore);
        QFETCH(bool, told);
        ProgramHarness program(folder_.path());
        program.Start();
        if (loadedBefore) {
            program.scripted.answers.push_back(Choose(quizPath_));
            program.Menu("openAction");
            QCOMPARE(program.state.quizLoaded, true);
        }
        // Taken after the earlier load, so the comparison at the end covers the refused load
        // alone. The dialog count is noted here for the same reason.
        const Snapshot before = Snapshot::Of(program);
        const std::size_t dialogsBefore = program.scripted.shown.size();

        // Nothing writes a file of the second name, so it stays missing whichever tests have run.
        const QString path = file == QLatin1String("short") ? shortPath_ : folder_.filePath(QStringLiteral("無い.dat"));
        program.scripted.answers.push_back(Choose(path));
        // Used only where the refusal is told. From the toolbar no box asks for it, and the dialog
        // count below holds that.
        program.scripted.answers.push_back(Press(QMessageBox::Ok));
        Run(program, from, "openAction", ui::MainWindowTexts::OpenButton);

        QCOMPARE(program.recording.messages.size(), told ? std::size_t{1} : std::size_t{0});
        QCOMPARE(program.scripted.shown.size(), dialogsBefore + (told ? 2 : 1)); // the open dialog, the message
        if (told) {
            QCOMPARE(program.recording.messages.front().icon, MessageIcon::Warning);
            QVERIFY(!program.recording.messages.front().text.empty());
        }
        QVERIFY(Snapshot::Of(program) == before);
        // With a quiz loaded before, its file must still be held after the refusal; without one,
        // its file must not be held at all.
        QCOMPARE(program.files.IsHeld(quizPath_.toStdString()), loadedBefore);
        QCOMPARE(program.fakeProgram.ends, 0);
    }

    void tamperedFileIsToldAndEnds_data()
    {
        QTest::addColumn<From>("from");
        QTest::newRow("menu") << From::Menu;
        QTest::newRow("toolbar") << From::Toolbar;
    }

    // The tamper check is the load's own work: the toolbar does not hush it.
    void tamperedFileIsToldAndEnds()
    {
        QFETCH(From, from);
        ProgramHarness program(folder_.path());
        program.Start();
        program.scripted.answers.push_back(Choose(tamperedPath_));
        program.scripted.answers.push_back(Press(QMessageBox::Ok));
        Run(program, from, "openAction", ui::MainWindowTexts::OpenButton);
        QCOMPARE(program.recording.messages.size(), std::size_t{1});
        // Spelled out in full, so a change to the program's own text is noticed here and not
        // followed silently.
        QCOMPARE(program.recording.messages.front().text,
                 std::string("データが改造されている恐れがあります。正常なデータを使用して下さい。"));
        QCOMPARE(program.recording.messages.front().icon, MessageIcon::None);
        QCOMPARE(program.scripted.shown.back().title, QStringLiteral("ordavia"));
        // Ends once from either route, in contrast to refusedLoad, where the program is never
        // ended.
        QCOMPARE(program.fakeProgram.ends, 1);
        QCOMPARE(program.state.quizLoaded, false);
    }

    void toolbarSaveOnlyShowsItsMessage_data()
    {
        QTest::addColumn<bool>("loaded");
        QTest::addColumn<int>("answers"); // given after the start; -1: not started
        QTest::newRow("title screen") << false << -1;
        QTest::newRow("title screen, data loaded") << true << -1;
        QTest::newRow("answering") << true << 1;
        QTest::newRow("result") << true << 20;
    }

    void toolbarSaveOnlyShowsItsMessage()
    {
        QFETCH(bool, loaded);
        QFETCH(int, answers);
        ProgramHarness program(folder_.path());
        program.Start();
        if (loaded) {
            program.scripted.answers.push_back(Choose(quizPath_));
            program.Press(BoardButton::Middle);
        }
        // A row with -1 skips this and stays on the title screen. A row with 0 or more starts the
        // quiz first and then answers that many questions.
        if (answers >= 0) {
            program.Press(BoardButton::Left);
            for (int n = 0; n < answers; ++n)
                program.Press(BoardButton::Middle);
        }
        QCOMPARE(program.state.quizLoaded, loaded ? 1 : 0);
        // One formula covers all rows: -1 gives 0 on the title screen, 1 gives question 2, and 20
        // gives 21 on the result screen.
        QCOMPARE(program.state.questionNumber, answers + 1);
        const Snapshot before = Snapshot::Of(program);
        // Other tests leave files in the shared folder, so the names are compared with those found
        // just before the press and not with a fixed list.
        const QStringList filesBefore = QDir(folder_.path()).entryList(QDir::Files);
        const std::size_t shownBefore = program.scripted.shown.size();

        program.scripted.answers.push_back(Press(QMessageBox::Ok));
        program.window.ToolBarControl()->Button(Q(ui::MainWindowTexts::SaveButton))->click();

        // One more dialog than before, the message box: no file dialog and no request for a name,
        // even on the result screen where there is a result to save.
        QCOMPARE(program.scripted.shown.size(), shownBefore + 1);
        const ShownDialog& box = program.scripted.shown.back();
        QCOMPARE(box.kind, QStringLiteral("message"));
        QCOMPARE(box.text, QStringLiteral(" '上書き保存' ﾎﾞﾀﾝのｺｰﾄﾞを追加します。"));
        QCOMPARE(box.title, QStringLiteral("ordavia"));
        QCOMPARE(box.icon, QMessageBox::NoIcon);
        QCOMPARE(box.buttons, QStringList{QStringLiteral("OK")});
        QVERIFY(Snapshot::Of(program) == before);
        QCOMPARE(QDir(folder_.path()).entryList(QDir::Files), filesBefore);
        QCOMPARE(program.scripted.unexpected, 0);
    }

    // An editor or a normalising tool could drop the leading space or turn
    // the half-width kana into full-width ones, here and in the program
    // alike.
    void toolbarSaveMessageKeepsItsForm()
    {
        ProgramHarness program;
        program.Start();
        program.scripted.answers.push_back(Press(QMessageBox::Ok));
        ui::ToolBar* bar = program.window.ToolBarControl();
        // The button's name is taken from the toolbar itself, second in its list, so the message
        // must quote what the button is really called.
        const QString key = bar->Keys().value(1);
        bar->Button(key)->click();
        QCOMPARE(program.scripted.shown.size(), std::size_t{1});
        const QString text = program.scripted.shown.front().text;
        QVERIFY(text.startsWith(QStringLiteral(" '")));
        QVERIFY(text.contains(QStringLiteral("'") + key + QStringLiteral("'")));
        int halfWidth = 0;
        for (const QChar c : text) {
            // 30A0 to 30FF is Unicode's katakana block, long-vowel mark included. The half-width
            // forms lie at FF61 to FF9F, so a normalised text fails here and falls short in the
            // count too.
            QVERIFY2(c.unicode() < 0x30A0 || c.unicode() > 0x30FF, "a full-width katakana");
            halfWidth += (c.unicode() >= 0xFF61 && c.unicode() <= 0xFF9F) ? 1 : 0;
        }
        // Four characters in each word: the voicing mark is a separate character in half-width
        // kana, and the long-vowel mark in the second word counts as well.
        QCOMPARE(halfWidth, 8); // ﾎﾞﾀﾝ and ｺｰﾄﾞ, voicing marks included
    }

    void toolbarPrintSendsTheSheet()
    {
        ProgramHarness program(folder_.path());
        program.Start();
        PlayToResult(program);
        if (QTest::currentTestFailed())
            return;
        program.printer.path = folder_.filePath(QStringLiteral("ツールバー印刷.pdf"));
        program.scripted.answers.push_back(Type(QStringLiteral("ゲスト")));
        program.window.ToolBarControl()->Button(Q(ui::MainWindowTexts::PrintButton))->click();
        QVERIFY(ReadFile(program.printer.path).startsWith("%PDF"));
        // The sheet goes out with the name as its only question; from the toolbar, too, a print
        // that succeeds says nothing.
        QVERIFY(program.recording.messages.empty());
    }

    void printFailures_data()
    {
        QTest::addColumn<From>("from");
        QTest::addColumn<bool>("result"); // a result to print
        QTest::addColumn<bool>("told");
        // With a result but no printer the route decides whether the failure is told.
        QTest::newRow("menu, no printer") << From::Menu << true << true;
        QTest::newRow("toolbar, no printer") << From::Toolbar << true << false;
        // The refusal is the print's own work, so it shows from both.
        QTest::newRow("menu, no result") << From::Menu << false << true;
        QTest::newRow("toolbar, no result") << From::Toolbar << false << true;
    }

    void printFailures()
    {
        QFETCH(From, from);
        QFETCH(bool, result);
        QFETCH(bool, told);
        ProgramHarness program(folder_.path());
        program.Start();
        if (result) {
            PlayToResult(program);
            if (QTest::currentTestFailed())
                return;
        }
        // An empty path is how the harness's printer stands for no printer. It is cleared after
        // the quiz is played, right before the print.
        program.printer.path.clear();
        const std::size_t shownBefore = program.scripted.shown.size();
        program.scripted.answers.push_back(Press(QMessageBox::Ok));
        Run(program, from, "printAction", ui::MainWindowTexts::PrintButton);

        // At most one dialog is added, and where one is, it is the message. So the request for a
        // name is not shown on either failure: the print stops before asking.
        QCOMPARE(program.scripted.shown.size(), shownBefore + (told ? 1 : 0));
        if (told) {
            const RecordingDialogs::Message& message = program.recording.messages.back();
            // The two failures are told apart by their icons: a missing printer is a warning,
            // while a missing result is a plain message with a fixed text.
            if (result) {
                QCOMPARE(message.icon, MessageIcon::Warning);
            } else {
                QCOMPARE(message.text, std::string("結果を出さなければ印刷できません。"));
                QCOMPARE(message.icon, MessageIcon::None);
            }
        }
        QCOMPARE(program.fakeProgram.ends, 0);
    }

    void unexpectedFailures_data()
    {
        QTest::addColumn<From>("from");
        QTest::addColumn<QString>("command"); // "open" or "print"
        QTest::addColumn<bool>("told");
        for (const char* command : {"open", "print"}) {
            QTest::addRow("menu, %s", command) << From::Menu << command << true;
            QTest::addRow("toolbar, %s", command) << From::Toolbar << command << false;
        }
    }

    // A command that throws on the way: the menu says that something went
    // wrong, the toolbar stops without a word; the program runs on, and
    // the next press works again.
    void unexpectedFailures()
    {
        QFETCH(From, from);
        QFETCH(QString, command);
        QFETCH(bool, told);
        ProgramHarness program;
        program.Start();
        int reached = 0;
        int passed = 0;
        // A copy of the program's own operations in which only load and print are replaced; the
        // others stay as the harness wires them.
        ui::MenuOperations failing = program.Operations();
        const auto fail = [&](ProgramHarness::Failures) {
            // Counted before the throw. From the toolbar nothing else is seen of the failure, so
            // this count alone shows that the command ran and was not simply skipped.
            ++reached;
            throw std::runtime_error("disk on fire");
        };
        failing.load = fail;
        failing.print = fail;
        program.window.SetMenuOperations(failing);

        const bool open = command == QLatin1String("open");
        const char* entry = open ? "openAction" : "printAction";
        const std::string_view key = open ? ui::MainWindowTexts::OpenButton : ui::MainWindowTexts::PrintButton;
        program.scripted.answers.push_back(Press(QMessageBox::Ok));
        Run(program, from, entry, key);
        QCOMPARE(reached, 1);
        QCOMPARE(program.recording.messages.size(), told ? std::size_t{1} : std::size_t{0});
        if (told) {
            QCOMPARE(program.recording.messages.front().icon, MessageIcon::Warning);
            // The exception's own text stays out of the message; the player is told only that
            // something failed.
            QVERIFY(program.recording.messages.front().text.find("disk") == std::string::npos);
        }

        // The replaced operations now succeed, and they are handed to the window again because the
        // test changes its own copy. A count of 1 then shows that the failure left the menu entry
        // or button working.
        failing.load = [&](ProgramHarness::Failures) { ++passed; };
        failing.print = failing.load;
        program.window.SetMenuOperations(failing);
        Run(program, from, entry, key);
        QCOMPARE(passed, 1);
        QCOMPARE(program.fakeProgram.ends, 0);
    }
};

// The application is created first and destroyed last, as widgets need it throughout. The value
// returned by qExec becomes the exit status, which is 0 only when every test passes.
int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    CommandsTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "CommandsTest.moc"
