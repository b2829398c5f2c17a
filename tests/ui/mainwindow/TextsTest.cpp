// Every text that the main window, its menus, bars and boxes put before the
// player, word for word, each read from the real widget or box the whole
// program shows it in: a change to any of them fails here.

#include "ProgramHarness.h"
#include "UnwritableSettings.h"

#include "QuizBytes.h"
#include "StatusBar.h"
#include "ToolBar.h"

#include <QAccessible>
#include <QMenu>

#include <functional>
#include <stdexcept>

using namespace ordavia;
using namespace ordavia::uitest;

namespace {

// Drives a started program to where the text shows, and reads it there.
using Reading = std::function<QString(ProgramHarness&)>;

// Asks the accessibility interface, not QWidget::accessibleName(), because Qt falls back there to
// a window's title or a button's caption when no name was set. An object without an interface
// gives an empty string, so the row fails on its text and doesn't crash.
QString AccessibleName(QObject* object)
{
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(object);
    return accessible != nullptr ? accessible->text(QAccessible::Name) : QString();
}

QString AccessibleDescription(QObject* object)
{
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(object);
    return accessible != nullptr ? accessible->text(QAccessible::Description) : QString();
}

} // namespace

// addColumn, the row's << and QFETCH need this type to be known to Qt's meta-type system. The
// macro must stand at global scope and before the first use of Reading as a column.
Q_DECLARE_METATYPE(Reading)

class TextsTest : public QObject {
    Q_OBJECT

private:
    // Removed with its files when the test object goes. Its path differs from run to run, which is
    // why expected texts write <folder> for it.
    QTemporaryDir folder_;
    QString quizPath_;     // question n worth 1, 3 and 5 points
    QString tamperedPath_; // a check record that does not match
    QString lackingPath_;  // a name with a character that code page 932 lacks

    // The part of a box that a row reads.
    enum class Part { Text, Title, Buttons };

    // Buttons are joined with one space in the order the box lists them, so a Yes/No box reads as
    // "はい(&Y) いいえ(&N)" with the mnemonic marks kept.
    static QString PartOf(const ShownDialog& shown, Part part)
    {
        switch (part) {
        case Part::Text: return shown.text;
        case Part::Title: return shown.title;
        case Part::Buttons: return shown.buttons.join(QLatin1Char(' '));
        }
        // Reached only by a value outside the enum; the cases above return for each named part.
        return {};
    }

    // What the last box of `kind` showed once `open` ran, this run's folder
    // written <folder>; `open` answers every box it opens.
    Reading Box(std::function<void(ProgramHarness&)> open, Part part, const char* kind = "message") const
    {
        // The folder's path is copied in, since the reading is stored as test data and runs long
        // after this method has returned.
        return [open = std::move(open), part, kind, folder = folder_.path()](ProgramHarness& program) {
            open(program);
            // Searched from the newest box back, passing over other kinds. An empty handle name
            // opens a message and then the prompt again, so the message is found behind the last
            // "input" box; of two file dialogs, loading and then saving, the saving one is read.
            for (auto shown = program.scripted.shown.rbegin(); shown != program.scripted.shown.rend(); ++shown)
                if (shown->kind == QLatin1String(kind))
                    return WithoutFolder(PartOf(*shown, part), folder);
            // Matches no expected text, so a box that never opened fails its row, and the failure
            // names the kind that was looked for.
            return QStringLiteral("(no %1 box)").arg(QLatin1String(kind));
        };
    }

    // Loads a file with the title screen's middle button; `told`: a box
    // follows, answered with OK.
    static void Load(ProgramHarness& program, const QString& path, bool told = false)
    {
        // Answers are queued before the press, in the order the boxes will ask for them: the file
        // dialog first, then the message if one is told.
        program.scripted.answers.push_back(Choose(path));
        if (told)
            program.scripted.answers.push_back(Press(QMessageBox::Ok));
        // The middle button opens a file only on the title screen; on the result screen the same
        // button makes a new start.
        program.Press(BoardButton::Middle);
    }

    // The quiz played with the last answer every time: 100 points.
    void PlayToResult(ProgramHarness& program, const QString& quiz = {}) const
    {
        // The quiz must be loaded before the left button is pressed: without data that press opens
        // a box and starts nothing, and the right button would then ask to quit.
        Load(program, quiz.isEmpty() ? quizPath_ : quiz);
        program.Press(BoardButton::Left);
        for (int n = 1; n <= 20; ++n)
            program.Press(BoardButton::Right);
        // The number stands at 21 once the twentieth question is answered. An exception ends the
        // reading itself, whereas a QVERIFY here would only return from this helper and let the
        // caller read texts on the wrong screen.
        if (program.state.questionNumber != 21)
            throw std::logic_error("the quiz did not reach its result");
    }

    // The save as far as the handle name, which is given `typed` times
    // and then cancelled.
    void SaveTyping(ProgramHarness& program, QStringList typed) const
    {
        // For one typed name the queue is: choose the file, type the name, OK to the box that
        // refuses it, cancel the prompt that comes back. Only names that are refused fit this
        // order. With no names, the first prompt is cancelled at once.
        PlayToResult(program);
        program.scripted.answers.push_back(Choose(folder_.filePath(QStringLiteral("結果.txt"))));
        for (const QString& text : typed) {
            program.scripted.answers.push_back(Type(text));
            program.scripted.answers.push_back(Press(QMessageBox::Ok));
        }
        program.scripted.answers.push_back(Dismiss());
        program.Menu("saveResultAction");
    }

    // Without `before` the caption is read on the title screen as the program starts. The test for
    // it is needed because calling an empty std::function throws.
    static Reading Caption(BoardElement element, std::function<void(ProgramHarness&)> before = {})
    {
        return [element, before = std::move(before)](ProgramHarness& program) {
            if (before)
                before(program);
            return program.window.Caption(element);
        };
    }

    // Found by object name, so a reworded title still finds its menu and shows up as a text that
    // differs. Only the pointer is kept, so pass a string literal, which outlives the data
    // function.
    static Reading MenuTitle(const char* name)
    {
        return
            [name](ProgramHarness& program) { return program.window.findChild<QMenu*>(QLatin1String(name))->title(); };
    }

    static Reading MenuEntry(const char* name)
    {
        return
            [name](ProgramHarness& program) { return program.window.findChild<QAction*>(QLatin1String(name))->text(); };
    }

    // A toolbar button, left to right, as a screen reader names it, or its
    // tooltip, which the screen reader gives as its description.
    static Reading ToolbarButton(int index, bool tip)
    {
        // The index counts along the toolbar's keys, so moving a button makes these rows read
        // another one. If there is no such button, the empty string fails the row.
        return [index, tip](ProgramHarness& program) {
            ui::ToolBar* bar = program.window.ToolBarControl();
            QWidget* button = bar->Button(bar->Keys().value(index));
            if (button == nullptr)
                return QString();
            // The tip is checked in two places with one row: if the tooltip and the accessible
            // description differ, this marker is returned in place of either and the comparison
            // fails.
            if (tip && button->toolTip() != AccessibleDescription(button))
                return QStringLiteral("(a screen reader reads another tip)");
            return tip ? button->toolTip() : AccessibleName(button);
        };
    }

    // A text with this run's folder in place of the folder itself.
    // The folder as the system writes paths (with backslashes on Windows).
    static QString WithoutFolder(QString text, const QString& folder)
    {
        // With the folder /tmp/x, "/tmp/x/無い.dat" becomes "<folder>/無い.dat". Only the folder is
        // replaced; the separator after it stays the system's own, and the test adapts its
        // expected text to that.
        return text.replace(QDir::toNativeSeparators(folder), QStringLiteral("<folder>"));
    }

private slots:
    // Runs once, before the rows are built and run, so the folder and the three paths are set by
    // the time a reading uses them.
    void initTestCase()
    {
        PrepareUiTests();
        QVERIFY(folder_.isValid());
        const std::string quiz = testing::QuizBytes(testing::UniformQuiz({"1", "3", "5"}));
        quizPath_ = folder_.filePath(QStringLiteral("公平.dat"));
        tamperedPath_ = folder_.filePath(QStringLiteral("改造.dat"));
        lackingPath_ = folder_.filePath(QStringLiteral("クイズ😀.dat"));
        // All three files hold the same quiz. The tampered one differs by a line end added after
        // it, the lacking one only in its name. Each QFile closes at the end of its turn, which
        // flushes the bytes before a program reads them.
        for (const auto& [path, bytes] :
             {std::pair{quizPath_, quiz}, std::pair{tamperedPath_, quiz + "\r\n"}, std::pair{lackingPath_, quiz}}) {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            QCOMPARE(file.write(bytes.data(), static_cast<qint64>(bytes.size())), static_cast<qint64>(bytes.size()));
        }
    }

    // Qt Test calls this before each row, so settings left by one row's program, such as a
    // placement stored on closing, don't reach the next.
    void init() { RemoveSettings(); }

    void everyTextAsThePlayerReadsIt_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<Reading>("reading");
        // Taking a Reading by type turns each lambda into the column's exact type; a bare lambda
        // streamed into the row would not match it.
        const auto row = [](const char* where, const char16_t* text, Reading reading) {
            QTest::newRow(where) << QString::fromUtf16(text) << std::move(reading);
        };
        const auto play = [this](ProgramHarness& program) { PlayToResult(program); };
        // The middle button pressed on the result screen leads back to the title screen, with the
        // quiz already played once in this program.
        const auto newStart = [this](ProgramHarness& program) {
            PlayToResult(program);
            program.Press(BoardButton::Middle);
        };

        // The window.
        row("window caption", u"オルダヴィア", [](ProgramHarness& p) { return p.window.windowTitle(); });
        row("window's name", u"オルダヴィア", [](ProgramHarness& p) { return AccessibleName(&p.window); });

        // The title screen.
        row("title", u"オルダヴィア", Caption(BoardElement::Title));
        row("version", u"Version 1.1", Caption(BoardElement::Version));
        row("credits", u"制作：ordavia 開発チーム", Caption(BoardElement::Credits));
        row("start button", u"開始", Caption(BoardElement::LeftButton));
        row("open button", u"問題を開く", Caption(BoardElement::MiddleButton));
        row("quit button", u"終了", Caption(BoardElement::RightButton));
        // The result screen, after 100 points.
        row("result heading", u"結果発表", Caption(BoardElement::ResultHeading, play));
        // Twenty questions answered with the last answer, worth 5 points each: 20 × 5 = 100.
        row("score", u"100", Caption(BoardElement::Score, play));
        row("points mark", u"点", Caption(BoardElement::PointsMark, play));
        row("level title", u"最高裁判所長官", Caption(BoardElement::Level, play));
        row("level comment",
            u"この国で最高の判断力を有してます。まだ法曹界に入っていないのなら司法試験を受けることをお勧めします。",
            Caption(BoardElement::Comment, play));
        row("save button", u"結果保存", Caption(BoardElement::LeftButton, play));
        row("new start button", u"新規開始", Caption(BoardElement::MiddleButton, play));
        row("result's quit button", u"終了", Caption(BoardElement::RightButton, play));
        // The title screen after a new start.
        row("start button after a new start", u"開始", Caption(BoardElement::LeftButton, newStart));
        // The same button reads "問題を開く" when the program starts and "データを開く" after a new start, so
        // the two rows must keep their different words.
        row("open button after a new start", u"データを開く", Caption(BoardElement::MiddleButton, newStart));
        row("quit button after a new start", u"終了", Caption(BoardElement::RightButton, newStart));

        // The menus.
        row("menu ファイル", u"ファイル(&A)", MenuTitle("fileMenu"));
        row("entry open", u"データを開く", MenuEntry("openAction"));
        row("entry save", u"結果を保存", MenuEntry("saveResultAction"));
        row("entry preview", u"印刷プレビュー", MenuEntry("previewAction"));
        row("entry print", u"印刷", MenuEntry("printAction"));
        row("entry quit", u"終了する", MenuEntry("quitAction"));
        row("menu 表示", u"表示(&V)", MenuTitle("viewMenu"));
        row("entry toolbar", u"ツールバー", MenuEntry("toolBarToggle"));
        row("entry status bar", u"ステータスバー", MenuEntry("statusBarToggle"));
        row("menu ヘルプ", u"ヘルプ", MenuTitle("helpMenu"));
        row("entry about", u"バージョン情報", MenuEntry("aboutAction"));

        // The bars.
        row("toolbar's name", u"ツールバー",
            [](ProgramHarness& p) { return AccessibleName(p.window.ToolBarControl()); });
        row("open button's name", u"開く", ToolbarButton(0, false));
        row("open button's tip", u"問題ファイルを開きます", ToolbarButton(0, true));
        row("save button's name", u"上書き保存", ToolbarButton(1, false));
        row("save button's tip", u"上書き保存（準備中です）", ToolbarButton(1, true));
        row("print button's name", u"印刷", ToolbarButton(2, false));
        row("print button's tip", u"結果を印刷します", ToolbarButton(2, true));
        row("status bar's name", u"ステータスバー",
            [](ProgramHarness& p) { return AccessibleName(p.window.StatusBarControl()); });

        // The boxes: each one's text and caption.
        const auto box = [this](const char* name, std::function<void(ProgramHarness&)> open, const char16_t* text,
                                const char16_t* caption) {
            // Text and caption become two rows, so the box is opened twice, each time in a program
            // of its own, and a failure tells which of the two changed.
            QTest::newRow(name) << QString::fromUtf16(text) << Box(open, Part::Text);
            QTest::addRow("%s, caption", name) << QString::fromUtf16(caption) << Box(open, Part::Title);
        };
        const auto quit = [](ProgramHarness& p) {
            // Answered with No, so the program stays open while the row reads what the box showed.
            p.scripted.answers.push_back(Press(QMessageBox::No));
            p.Press(BoardButton::Right);
        };
        box("quit box", quit, u"本当に終了しますか？", u"終了");
        row("quit box, buttons", u"はい(&Y) いいえ(&N)", Box(quit, Part::Buttons));
        const auto noData = [](ProgramHarness& p) {
            p.scripted.answers.push_back(Press(QMessageBox::Ok));
            p.Press(BoardButton::Left);
        };
        box("start without data", noData, u"データを選んで下さい。", u"データが必要です");
        row("start without data, button", u"OK", Box(noData, Part::Buttons));
        box(
            "tampered file", [this](ProgramHarness& p) { Load(p, tamperedPath_, true); },
            u"データが改造されている恐れがあります。正常なデータを使用して下さい。", u"ordavia");
        const auto menuOnTitleScreen = [](const char* entry) {
            return [entry](ProgramHarness& p) {
                p.scripted.answers.push_back(Press(QMessageBox::Ok));
                p.Menu(entry);
            };
        };
        box("save before the result", menuOnTitleScreen("saveResultAction"), u"結果を出さなければ保存できません。",
            u"ordavia");
        box("print before the result", menuOnTitleScreen("printAction"), u"結果を出さなければ印刷できません。",
            u"ordavia");
        box("preview before the result", menuOnTitleScreen("previewAction"), u"結果を出さなければ印刷できません。",
            u"ordavia");
        box(
            "toolbar's save",
            [](ProgramHarness& p) {
                p.scripted.answers.push_back(Press(QMessageBox::Ok));
                p.window.ToolBarControl()->Button(QStringLiteral("上書き保存"))->click();
            },
            u" '上書き保存' ﾎﾞﾀﾝのｺｰﾄﾞを追加します。", u"ordavia");
        box(
            "a command that fails",
            [](ProgramHarness& p) {
                // A copy of the working operations with only load replaced. The expected text
                // holds none of the exception's own words: the player gets a general message, not
                // "disk on fire".
                ui::MenuOperations operations = p.Operations();
                operations.load = [](ProgramHarness::Failures) { throw std::runtime_error("disk on fire"); };
                p.window.SetMenuOperations(operations);
                p.scripted.answers.push_back(Press(QMessageBox::Ok));
                p.Menu("openAction");
            },
            u"問題が発生したため、操作を中止しました。", u"ordavia");
        box(
            "a file that is not there",
            [this](ProgramHarness& p) {
                p.scripted.answers.push_back(Choose(folder_.filePath(QStringLiteral("無い.dat"))));
                p.scripted.answers.push_back(Press(QMessageBox::Ok));
                p.Menu("openAction");
            },
            u"問題ファイル「<folder>/無い.dat」を開けませんでした。\nファイルが見つかりません。", u"ordavia");

        // The file dialogs.
        const auto open = [this](ProgramHarness& p) { Load(p, quizPath_); };
        row("open dialog's title", u"開く", Box(open, Part::Title, "file"));
        // Box can't read filters, so the dialog's view is asked for through `seen`, shared by the
        // queued answer and this reading.
        row("open dialog's filter", u"データファイル (*.dat)", [this](ProgramHarness& p) {
            auto seen = std::make_shared<FileDialogView>();
            p.scripted.answers.push_back(Choose(quizPath_, seen));
            p.Press(BoardButton::Middle);
            return seen->filters.join(QLatin1Char(';'));
        });
        const auto save = [this](ProgramHarness& p) { SaveTyping(p, {}); };
        row("save dialog's title", u"結果保存", Box(save, Part::Title, "file"));
        row("save dialog's filter", u"データファイル (*.txt)", [this](ProgramHarness& p) {
            PlayToResult(p);
            auto seen = std::make_shared<FileDialogView>();
            p.scripted.answers.push_back(Choose(folder_.filePath(QStringLiteral("結果.txt")), seen));
            // Cancels the handle name prompt that follows the chosen file; without it that box
            // would have no answer queued.
            p.scripted.answers.push_back(Dismiss());
            p.Menu("saveResultAction");
            return seen->filters.join(QLatin1Char(';'));
        });

        // The handle name.
        row("handle name prompt", u"ハンドル名を入力して下さい", Box(save, Part::Text, "input"));
        row("handle name prompt, caption", u"ハンドル名の入力", Box(save, Part::Title, "input"));
        // One empty string is a name typed as nothing and confirmed; an empty list, as in `save`,
        // types no name at all.
        box(
            "an empty handle name", [this](ProgramHarness& p) { SaveTyping(p, {QString()}); },
            u"ハンドル名が入力されていません。ハンドル名を入力して下さい。", u"ハンドル名の入力");
        box(
            "a handle name without a Shift-JIS form",
            [this](ProgramHarness& p) { SaveTyping(p, {QStringLiteral("😀")}); },
            u"ハンドル名に使えない文字「😀」が含まれています。別の文字で入力して下さい。", u"ハンドル名の入力");
        box(
            "a data name without a Shift-JIS form",
            [this](ProgramHarness& p) {
                // No file choice is queued for the save: the message is answered first and the box
                // after it is cancelled. The character takes two UTF-16 units but becomes a single
                // "?", so "クイズ😀" is written "クイズ?".
                PlayToResult(p, lackingPath_);
                p.scripted.answers.push_back(Press(QMessageBox::Ok));
                p.scripted.answers.push_back(Dismiss());
                p.Menu("saveResultAction");
            },
            u"問題ファイルの名前に、シフトJISで書き表せない文字があります。結果のデータ名は、その文字を「?」にして"
            u"「クイズ?」と書きます。",
            u"ordavia");

        // Closing, with nowhere to keep the placement.
        row("placement not stored",
#ifdef _WIN32
            u"ウィンドウの位置を保存できませんでした。\n"
            u"設定をレジストリの「<folder>」に書き込めませんでした（書き込む権限がないか、キーを作れません）。",
#else
            u"ウィンドウの位置を保存できませんでした。\n"
            u"設定ファイル「<folder>/ordavia.conf」に書き込めませんでした。書き込み先のフォルダがないか、途中の名前が"
            u"フォルダではありません。",
#endif
            [](ProgramHarness& p) {
                // Made only once the program has started, and kept in scope until the text is
                // read, since Place() is still asked for after the window has closed.
                const UnwritableSettings unwritable;
                if (!unwritable.Made())
                    return QStringLiteral("(not made unwritable)");
                p.scripted.answers.push_back(Press(QMessageBox::Ok));
                p.window.close();
                // Reads the last box directly, because Box would replace the test's own folder and
                // this message names the place of the settings.
                return p.scripted.shown.empty() ? QString()
                                                : WithoutFolder(p.scripted.shown.back().text, unwritable.Place());
            });
    }

    void everyTextAsThePlayerReadsIt()
    {
        QFETCH(QString, text);
        QFETCH(Reading, reading);
        // Each row starts its own program, so no loaded quiz, score or queued answer carries over
        // from another row.
        ProgramHarness program(folder_.path());
        program.Start();
        const QString shown = reading(program);
        // "<folder>/無い.dat": "<folder>\\無い.dat" on Windows.
        const QString expected =
            QString(text).replace(QStringLiteral("<folder>/"), QStringLiteral("<folder>") + QDir::separator());
        // The failure message gives the text as read, including the markers in brackets that
        // readings return when they find no box or another tip.
        QVERIFY2(shown == expected, qPrintable(QStringLiteral("shows: ") + shown));
        // Every box the row opened was one it meant to.
        QCOMPARE(program.scripted.unexpected, 0);
    }
};

int main(int argc, char** argv)
{
    // The application must exist before any widget and is declared first, so that it outlives the
    // test object. The number of failures becomes the exit code, zero when the rows pass.
    QApplication application(argc, argv);
    TextsTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "TextsTest.moc"
