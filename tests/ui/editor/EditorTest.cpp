// The quiz editor on the offscreen platform: it opens and saves quizzes as
// ordavia-dat does, marks every cell that make would refuse, moves and
// pastes like a spreadsheet, and shows what a quiz does to its players.

#include "ActiveWindow.h"
#include "EditorRig.h"
#include "PdfPrinters.h"
#include "QuestionFileTexts.h"
#include "SystemDialogs.h"
#include "UiTestSupport.h"

#include "BoardLayout.h"
#include "BoardPreview.h"
#include "BoardView.h"
#include "ClipboardCells.h"
#include "DatCommands.h"
#include "EditorProgram.h"
#include "EditorWindow.h"
#include "Filled.h"
#include "FindReplace.h"
#include "Marks.h"
#include "OutcomePanel.h"
#include "Printable.h"
#include "ProblemList.h"
#include "QtText.h"
#include "QuestionFile.h"
#include "QuestionFileMaker.h"
#include "QuizBytes.h"
#include "QuizFiles.h"
#include "QuizModel.h"
#include "QuizPrint.h"
#include "QuizSource.h"
#include "QuizTableView.h"
#include "Rating.h"
#include "RecentFiles.h"
#include "ResultSheet.h"
#include "SecondGame.h"
#include "SheetCounter.h"
#include "Totals.h"
#include "TrialPanel.h"

#include <QAccessible>
#include <QCheckBox>
#include <QClipboard>
#include <QDir>
#include <QDockWidget>
#include <QFile>
#include <QFileDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QPrintPreviewWidget>
#include <QProcess>
#include <QSignalSpy>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QToolButton>
#include <QUndoStack>

#include <array>
#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <tuple>

using namespace ordavia;
using namespace ordavia::uitest;

namespace {

// Brings the editor to where a text shows, in a folder of the row's own,
// and reads the text there.
using Reading = std::function<QString(Rig&, const QTemporaryDir&)>;

// A text with the row's folder in place of the folder itself, as the
// system writes it (with backslashes on Windows).
QString WithoutFolder(QString text, const QTemporaryDir& folder)
{
    // The text comes in by value, so the replacement works on a copy. The path is turned to native
    // separators first because the editor shows its paths that way. Only the folder itself is
    // replaced: the separator after it stays the system's own, and everyTextAsThePlayerReadsIt
    // allows for that.
    return text.replace(QDir::toNativeSeparators(folder.path()), QStringLiteral("<folder>"));
}

// Asks Qt's accessibility layer for the name, as a screen reader would, not the widget. A null
// object has no interface and gives an empty string, so a row whose widget is not found fails on
// the comparison and does not crash.
QString AccessibleName(QObject* object)
{
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(object);
    return accessible ? accessible->text(QAccessible::Name) : QString();
}

} // namespace

// Lets a std::function travel in a column of test data, which Qt keeps by its meta type. It has to
// stand outside any namespace and ahead of the first addColumn or QFETCH that names Reading.
Q_DECLARE_METATYPE(Reading)

class EditorTest : public QObject {
    Q_OBJECT

private slots:
    // Qt Test runs this slot once, before the first test, so what it prepares holds for all of
    // them.
    void initTestCase() { PrepareUiTests(); }

    // Qt Test pairs a slot with the one of the same name ending in _data: the data slot fills the
    // rows, then the test runs once for each row. Renaming one of the two without the other breaks
    // the pair.
    void everyTextAsThePlayerReadsIt_data();
    void everyTextAsThePlayerReadsIt();

    void savesAnOpenedQuizUnchanged();
    void systemDialogsOpenSaveAndExport();
    void typedTextsUndoAndRedo();
    void keysMoveLikeASpreadsheet_data();
    void keysMoveLikeASpreadsheet();
    void pastesABlockAsOneStep();
    void marksEveryBadCellAndRefusesToSave_data();
    void marksEveryBadCellAndRefusesToSave();
    void marksWherePointsOverflowTheSumAndFollowsIt();
    void tamperedFileOpensWithItsNoticeAndSavesRepaired_data();
    void tamperedFileOpensWithItsNoticeAndSavesRepaired();
    void refusedFileShowsTheReadersOwnMessage();
    void sourceOpensWithItsProblemsOnTheCells();
    void chartCountsEveryAnswerSheet();
    void chartCountsAQuizWhoseEverySheetEndsApart();
    void closingAsksAboutUnsavedChanges_data();
    void closingAsksAboutUnsavedChanges();
    void previewShowsTheQuestionAsTheGameDoes();
    void everyControlIsNamedAndTheTableReadsAsATable();

    void clipboardReadsAsSpreadsheetsWriteIt_data();
    void clipboardReadsAsSpreadsheetsWriteIt();
    void pasteTakesTheFormThatKeepsTheCells();
    void pasteWarnsOfPointsOnlyShownAndRefusesAHugeClipboard();
    void goesToTheNextAndPreviousError_data();
    void goesToTheNextAndPreviousError();
    void keepsAQuizWithErrorsAsASourceCellForCell();
    void closingWithErrorsOffersToKeepTheSource();
    void asksBeforeSavingOverAFileChangedElsewhere();
    void insertsDeletesAndMovesQuestionsAndSwapsAnswers();
    void makesFullWidthPointsHalfWidth();
    void findsAndReplacesInQuestionsAndAnswers();
    void keepsTheLastTenFilesOpenedOrSaved();
    void printsTheQuizWithItsChartAndPreviewsIt();
    void triesASheetAsTheGamePlaysIt();
    void countsAwayFromTheWindowAndDropsAStaleCount();
    void opensWithinTheScreen();
    void everyBoxFitsTheScreen();
    void showsCutAndGarbledCellsWhole();
    void chartShowsEveryShareWholeAtItsLeastWidth();
    void saveDialogsSuggestTheQuizsOwnName();
};

// Builds rows only: a name, the text expected, and a Reading that brings a fresh editor to where
// the text shows. The readings run after this function has returned, so what they hold of its
// locals they must capture by value, as the lambdas that make them do.
void EditorTest::everyTextAsThePlayerReadsIt_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<Reading>("reading");
    // The expected text is a UTF-16 literal, so it reaches the row without a decoding step. The
    // Reading is stored, not run, here.
    const auto row = [](const char* where, const char16_t* text, Reading reading) {
        QTest::newRow(where) << QString::fromUtf16(text) << std::move(reading);
    };
    // A QVERIFY that fails in here records the failure but returns from this lambda alone; the
    // reading that called it goes on with a new quiz in the window.
    const auto sample = [](Rig& rig) { QVERIFY(rig.window.Open(Path(SamplePath()))); };
    // The same helper serves menus and entries: the name is looked up as a QMenu first and, when
    // there is none, as a QAction. If neither exists the text is empty, which no row expects.
    const auto menu = [](const char* name) {
        return [name](Rig& rig, const QTemporaryDir&) {
            if (auto* entry = rig.window.findChild<QMenu*>(QLatin1String(name)))
                return entry->title();
            auto* action = rig.window.findChild<QAction*>(QLatin1String(name));
            return action != nullptr ? action->text() : QString();
        };
    };
    // Finds the entry by its position, not by a name, so the order of the view menu is part of
    // what the rows check: 0 is the problem list, 1 the board, 2 the outcome, 3 the trial. A new
    // entry ahead of these moves the numbers.
    const auto viewEntry = [](int index) {
        return [index](Rig& rig, const QTemporaryDir&) {
            return rig.window.findChild<QMenu*>(QStringLiteral("viewMenu"))->actions().value(index)->text();
        };
    };
    const auto named = [](const char* name) {
        return [name](Rig& rig, const QTemporaryDir&) {
            return AccessibleName(rig.window.findChild<QWidget*>(QLatin1String(name)));
        };
    };
    const auto dockTitle = [](const char* name) {
        return [name](Rig& rig, const QTemporaryDir&) {
            return rig.window.findChild<QDockWidget*>(QLatin1String(name))->windowTitle();
        };
    };
    // Reads the header from the model, with sections counted from 0: horizontal section 4 is 点数1,
    // vertical section 19 is 問20.
    const auto header = [](Qt::Orientation orientation, int section) {
        return [orientation, section](Rig& rig, const QTemporaryDir&) {
            return rig.model().headerData(section, orientation, Qt::DisplayRole).toString();
        };
    };
    // Runs the step that opens a box, then reads one part, its text or its title, from the record
    // of the last box shown. The step must queue its own answer first, since the box is answered
    // while the step is still running. With no box shown the result is empty.
    const auto lastBox = [](std::function<void(Rig&, const QTemporaryDir&)> open, QString ShownDialog::*part) {
        return [open = std::move(open), part](Rig& rig, const QTemporaryDir& folder) {
            open(rig, folder);
            return rig.provider.shown.empty() ? QString() : WithoutFolder(rig.provider.shown.back().*part, folder);
        };
    };
    // Takes the message straight after the work, before another one can replace it, and puts
    // <folder> in place of the row's folder, which has a new name on each run.
    const auto status = [](std::function<void(Rig&, const QTemporaryDir&)> work) {
        return [work = std::move(work)](Rig& rig, const QTemporaryDir& folder) {
            work(rig, folder);
            return WithoutFolder(rig.window.statusBar()->currentMessage(), folder);
        };
    };
    // Sets up a quiz, waits for its count and only then reads the panel. Counting goes on in
    // another thread, so reading at once could give the previous figures. An empty first argument
    // leaves the new quiz as it is, with 0 for each point. A count that does not end in time gives
    // a text that no row expects.
    const auto outcome = [](std::function<void(Rig&)> quiz, std::function<QString(const editor::OutcomePanel&)> read) {
        return [quiz = std::move(quiz), read = std::move(read)](Rig& rig, const QTemporaryDir&) {
            if (quiz)
                quiz(rig);
            if (!rig.Counted())
                return QStringLiteral("(not counted)");
            return read(rig.window.Outcome());
        };
    };
    // The points of all twenty questions, pasted as a block.
    const auto points = [](const QString& block) {
        // The paste starts at the cursor, so GoTo has to come before it. From row 0 of the first
        // points column, a block of twenty lines with three cells each fills exactly the points
        // and leaves the texts alone.
        return [block](Rig& rig) {
            QGuiApplication::clipboard()->setText(block);
            rig.window.Table().GoTo(0, FirstPointsColumn);
            rig.window.Table().Paste();
        };
    };
    // 100 points only with all twenty right-hand answers: every level is
    // reached, the top one by few sheets.
    const QString rareTop = QStringLiteral("0\t0\t5\n").repeated(20);
    // 40 points at most: the levels from 50 points up are never reached.
    const QString toForty = QStringLiteral("0\t1\t2\n").repeated(20);
    // Every answer sheet ends on a total of its own: 3^20 of them.
    QString everySheetApart;
    double weight = 1e-8;
    for (int question = 0; question < 20; ++question, weight *= 3)
        everySheetApart += QStringLiteral("%1\t%2\t%3\n").arg(0).arg(weight, 0, 'g', 17).arg(2 * weight, 0, 'g', 17);

    // The window.
    row("caption of a new quiz", u"無題[*] - オルダヴィア 問題エディタ",
        [](Rig& rig, const QTemporaryDir&) { return rig.window.windowTitle(); });
    // windowTitle() gives the title as it was set, so the [*] that Qt replaces by its mark of
    // unsaved changes still stands in the expected text.
    row("caption of an opened quiz", u"公平な判断.dat[*] - オルダヴィア 問題エディタ",
        [sample](Rig& rig, const QTemporaryDir&) {
            sample(rig);
            return rig.window.windowTitle();
        });
    // QMenu::title and QAction::text keep the & before the access key, so these rows hold the keys
    // in place as well as the words. A changed key fails its row.
    row("menu ファイル", u"ファイル(&F)", menu("fileMenu"));
    row("entry new", u"新規作成(&N)", menu("newAction"));
    row("entry open", u"開く(&O)...", menu("openAction"));
    row("menu recent files", u"最近使ったファイル(&R)", menu("recentMenu"));
    row("entry save", u"上書き保存(&S)", menu("saveAction"));
    row("entry save as", u"名前を付けて保存(&A)...", menu("saveAsAction"));
    row("entry export", u"ソースを書き出す(&E)...", menu("exportAction"));
    row("entry print", u"印刷(&P)", menu("printAction"));
    row("entry print preview", u"印刷プレビュー(&V)...", menu("printPreviewAction"));
    row("entry quit", u"終了(&X)", menu("quitAction"));
    row("menu 編集", u"編集(&E)", menu("editMenu"));
    row("entry undo", u"元に戻す(&U)", menu("undoAction"));
    row("entry redo", u"やり直し(&R)", menu("redoAction"));
    row("entry cut", u"切り取り(&T)", menu("cutAction"));
    row("entry copy", u"コピー(&C)", menu("copyAction"));
    row("entry paste", u"貼り付け(&P)", menu("pasteAction"));
    row("entry clear", u"削除(&D)", menu("clearAction"));
    row("entry find", u"検索(&F)...", menu("findAction"));
    row("entry replace", u"置換(&E)...", menu("replaceAction"));
    row("entry find next", u"次を検索(&G)", menu("findNextAction"));
    row("entry find previous", u"前を検索(&V)", menu("findPreviousAction"));
    row("entry half-width points", u"点数を半角にする(&H)", menu("halfWidthAction"));
    row("entry next problem", u"次の誤りへ(&N)", menu("nextProblemAction"));
    row("entry previous problem", u"前の誤りへ(&B)", menu("previousProblemAction"));
    row("menu 問題", u"問題(&Q)", menu("questionMenu"));
    row("entry insert", u"問題を挿入(&I)", menu("insertAction"));
    row("entry delete", u"問題を削除(&D)", menu("deleteAction"));
    row("entry move up", u"問題を上へ移動(&U)", menu("moveUpAction"));
    row("entry move down", u"問題を下へ移動(&W)", menu("moveDownAction"));
    row("entry swap left", u"答えを左と入れ替え(&L)", menu("swapLeftAction"));
    row("entry swap right", u"答えを右と入れ替え(&R)", menu("swapRightAction"));
    row("menu 表示", u"表示(&V)", menu("viewMenu"));
    row("entry problems", u"誤りと警告の一覧(&L)", viewEntry(0));
    row("entry board", u"盤面の見本(&B)", viewEntry(1));
    row("entry outcome", u"クイズの結果(&Q)", viewEntry(2));
    row("entry trial", u"答えてみる(&T)", viewEntry(3));
    row("menu ヘルプ", u"ヘルプ(&H)", menu("helpMenu"));
    row("entry guide", u"問題ファイルの決まり(&G)...", menu("guideAction"));
    row("entry keys", u"キーの一覧(&K)...", menu("keysAction"));
    row("entry about", u"オルダヴィア 問題エディタについて(&A)...", menu("aboutAction"));
    row("problems panel", u"誤りと警告の一覧", dockTitle("problemsDock"));
    row("board panel", u"盤面の見本", dockTitle("previewDock"));
    row("outcome panel", u"クイズの結果", dockTitle("outcomeDock"));
    row("trial panel", u"答えてみる", dockTitle("trialDock"));
    row("trial's name", u"答えてみる", named("trialPanel"));
    row("trial's answers", u"答え（1〜3、未回答は-）", named("trialAnswers"));
    row("trial's handle name", u"ハンドル名", named("trialHandleName"));
    row("trial's answer button", u"問7の答え", named("trialAnswer7"));
    // Eighteen answers for twenty questions leave the last two open. The score line then names
    // them, 問19 and 問20, in place of a score.
    row("trial unanswered", u"まだ答えていない問題があります：問19、問20", [](Rig& rig, const QTemporaryDir&) {
        rig.window.Trial().SetAnswers(QStringLiteral("1").repeated(18));
        return rig.window.Trial().ScoreText();
    });
    // All twenty questions are answered here, so what is lacking for the code is the name alone.
    row("trial without a handle name", u"ハンドル名を入れると表示します", [](Rig& rig, const QTemporaryDir&) {
        rig.window.Trial().SetAnswers(QStringLiteral("1").repeated(20));
        return rig.window.Trial().CodeText();
    });
    // The é of this name has no form in code page 932. With the answers complete, the notice about
    // the name takes the place where the code would stand.
    row("trial with a name the game refuses", u"このハンドル名はゲームでは使えません",
        [](Rig& rig, const QTemporaryDir&) {
            rig.window.Trial().SetAnswers(QStringLiteral("1").repeated(20));
            rig.window.Trial().SetHandleName(QStringLiteral("café"));
            return rig.window.Trial().CodeText();
        });
    row("table's name", u"問題の表", named("quizTable"));
    row("board's name", u"盤面の見本",
        [](Rig& rig, const QTemporaryDir&) { return AccessibleName(&rig.window.Preview()); });
    row("outcome's name", u"クイズの結果", named("outcomePanel"));
    row("problems' name", u"誤りと警告の一覧",
        [](Rig& rig, const QTemporaryDir&) { return AccessibleName(&rig.window.Problems()); });
    row("question column", u"問題", header(Qt::Horizontal, 0));
    row("first answer column", u"答え1", header(Qt::Horizontal, 1));
    row("third answer column", u"答え3", header(Qt::Horizontal, 3));
    row("first points column", u"点数1", header(Qt::Horizontal, 4));
    row("third points column", u"点数3", header(Qt::Horizontal, 6));
    row("first row", u"問1", header(Qt::Vertical, 0));
    row("last row", u"問20", header(Qt::Vertical, 19));
    row("counts", u"誤り 0件・警告 0件", [sample](Rig& rig, const QTemporaryDir&) {
        sample(rig);
        return rig.window.findChild<QLabel*>(QStringLiteral("problemCounts"))->text();
    });
    // With nothing to report the list still holds one item, this sentence. The number of items is
    // therefore not the number of problems; QuizChecks::Count gives that.
    row("no problems", u"誤りも警告もありません。", [sample](Rig& rig, const QTemporaryDir&) {
        sample(rig);
        return rig.window.Problems().item(0)->text();
    });

    // The outcome.
    row("totals", u"最低 0点（小学生）\n最高 40点（専業主婦）",
        outcome(points(toForty), [](const editor::OutcomePanel& panel) { return panel.TotalsText(); }));
    // The total is written with the locale's digit grouping, which differs between machines. It is
    // formatted here in the same way and swapped for <3^20>, so the row checks the words around it
    // and that the number is there.
    row("chart caption", u"1問に1つずつ答えを選ぶ答え方が、どのレベルになるか（全部で<3^20>通り）",
        outcome({}, [](const editor::OutcomePanel& panel) {
            // The caption is picked out as the first label without an object name. A further
            // nameless label placed ahead of it in the panel would be read in its stead.
            for (QLabel* label : panel.findChildren<QLabel*>())
                if (label->objectName().isEmpty())
                    return label->text().replace(QLocale().toString(static_cast<qulonglong>(dat::AnswerSheets)),
                                                 QStringLiteral("<3^20>"));
            return QString();
        }));
    row("chart's name", u"レベルごとの答え方の割合",
        outcome({}, [](const editor::OutcomePanel& panel) { return AccessibleName(panel.Chart()); }));
    row("a level no sheet reaches", u"最高裁判所長官（100点ちょうど）：到達できません",
        outcome(points(toForty), [](const editor::OutcomePanel& panel) { return panel.Chart()->RowText(10); }));
    // Of the 3^20 sheets of the quiz up to forty points, one alone scores 40.
    row("a level one sheet reaches", u"専業主婦（40〜50点未満）：0.1%未満、1通り、合計点 40点",
        outcome(points(toForty), [](const editor::OutcomePanel& panel) { return panel.Chart()->RowText(4); }));
    // Level 3 runs from 30 to under 40, and with whole points the totals found there are 30 to 39.
    // The share and the count between the first ： and 、合計点 are cut out, so this row checks the
    // frame of the text; chartCountsEveryAnswerSheet checks the figures.
    row("a level's range of totals", u"大学生（30〜40点未満）：<share>、<count>通り、合計点 30点〜39点",
        outcome(points(toForty), [](const editor::OutcomePanel& panel) {
            const QString text = panel.Chart()->RowText(3);
            return text.left(text.indexOf(QStringLiteral("："))) + QStringLiteral("：<share>、<count>通り") +
                   text.mid(text.indexOf(QStringLiteral("、合計点")));
        }));
    // Level 0 covers two separate ranges, totals under 10 and totals over 100, so its text names
    // both. The other levels shown here have one range each.
    row("the lowest level's range", u"10点未満か100点超",
        [](Rig&, const QTemporaryDir&) { return editor::LevelRangeText(0); });
    // The totals of this quiz lie evenly on both sides of 20, so the level that starts at 20 holds
    // a little more than half of the sheets. At the other end one sheet in 3486784401 scores 40,
    // far less than 0.1%.
    row("most and least likely", u"いちばん多いのは「高校生」（55.0%）、いちばん少ないのは「専業主婦」（0.1%未満）。",
        outcome(points(toForty), [](const editor::OutcomePanel& panel) { return panel.SummaryText(); }));
    // In a new quiz each point is 0, so all sheets total 0 and fall into one level. There is then
    // no least likely level to name, and the summary uses a sentence of its own.
    row("one level only", u"どの答え方でも同じレベルになります：「小学生」（100.0%）",
        outcome({}, [](const editor::OutcomePanel& panel) { return panel.SummaryText(); }));
    // In doubles 0.1 followed by nine times 1.1 adds up to just under 10, though it displays as
    // 10. The three answers of each question score alike, so all 3^20 = 3486784401 sheets end
    // there. The first line of the note is about levels out of reach, so the warning is read from
    // section 1.
    row("scores that show a threshold they miss",
        u"警告：3486784401通りの答え方で、合計点は10点と表示されますが、小数の足し算の丸めの誤差で実際には10点をわずか"
        u"に"
        u"下回っているため、「小学生」になります（表示どおりなら「中学生」）。",
        outcome(points(QStringLiteral("0.1\t0.1\t0.1\n") + QStringLiteral("1.1\t1.1\t1.1\n").repeated(9) +
                       QStringLiteral("0\t0\t0\n").repeated(10)),
                [](const editor::OutcomePanel& panel) { return panel.NoteText().section(QLatin1Char('\n'), 1, 1); }));
    row("counting", u"数えています…", [points](Rig& rig, const QTemporaryDir&) {
        // A count that waits until it is told to end.
        std::atomic<bool> release = false;
        // Replaces the counting function before the points change, so that the count they start is
        // one that waits. It also ends when its stop token asks, so that a count given up for a
        // newer quiz does not hold its thread.
        rig.window.Counter().SetCountFunction([&release](const QuestionTable& table, std::stop_token stop) {
            while (!release && !stop.stop_requested())
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            // Once let go it does the real count, so the panel ends up with true figures and stops
            // saying that it counts.
            return dat::CountSheets(table, stop);
        });
        points(QStringLiteral("0\t1\t2\n").repeated(20))(rig);
        // The note shows only after the window's event loop has run, so it is waited for. A note
        // that does not come in five seconds gives a text that fails the row.
        if (!QTest::qWaitFor([&rig] { return rig.window.Outcome().SaysCounting(); }, 5000))
            return QStringLiteral("(never said)");
        // The text is read while the count is still held back, since the note goes once the count
        // is in. After the release the row also checks that the panel no longer says it is
        // counting.
        const QString said = rig.window.findChild<QLabel*>(QStringLiteral("countingNote"))->text();
        release = true;
        return !rig.Counted() || rig.window.Outcome().SaysCounting() ? QStringLiteral("(still counting)") : said;
    });
    row("levels no sheet reaches",
        u"どの答え方でも到達できないレベル：社会人、法律事務員、地方裁判所裁判官、高等裁判所裁判官、最高裁判所裁判官、"
        u"最高裁判所長官",
        outcome(points(toForty), [](const editor::OutcomePanel& panel) { return panel.NoteText(); }));
    // With 0 or 5 points for a question the totals go from 0 to 100 in steps of 5, so each level
    // has at least one total in its range. 100 itself needs the third answer to all twenty
    // questions, one sheet in 3^20.
    row("every level reached", u"どのレベルにも到達できます。",
        outcome(points(rareTop), [](const editor::OutcomePanel& panel) { return panel.NoteText(); }));
    row("a level that few sheets reach", u"0.1%未満",
        outcome(points(rareTop), [](const editor::OutcomePanel& panel) { return panel.Chart()->ShareText(10); }));
    // An emptied points cell is not a number, and the outcome counts it as 0 with this notice.
    // section(…, 1) drops the first line of the note, which lists the levels out of reach, and
    // keeps all that follows.
    row("points that do not read", u"数値として読めない点数は、ゲームと同じく0点として数えています。",
        outcome([](Rig& rig) { rig.Set(0, FirstPointsColumn, QString()); },
                [](const editor::OutcomePanel& panel) { return panel.NoteText().section(QLatin1Char('\n'), 1); }));

    // The boxes and the status bar.
    const auto close = [](Rig& rig, const QTemporaryDir&) {
        rig.Set(0, 0, QStringLiteral("変えた問題"));
        // The answer has to be queued before close() is called, because the box opens inside that
        // call. Cancel keeps the window open and writes nothing.
        rig.provider.answers.push_back(Press(QMessageBox::Cancel));
        rig.window.close();
    };
    row("unsaved changes", u"「無題」への変更を保存しますか？", lastBox(close, &ShownDialog::text));
    row("unsaved changes, caption", u"オルダヴィア 問題エディタ", lastBox(close, &ShownDialog::title));
    // Platforms put the buttons of a box in different orders, so the labels are sorted before they
    // are joined. The expected texts follow that order of characters, not the order on screen:
    // 保存(&S) comes before 保存しない(&N) because ( sorts before し.
    const auto buttons = [](std::function<void(Rig&, const QTemporaryDir&)> open) {
        return [open = std::move(open)](Rig& rig, const QTemporaryDir& folder) {
            open(rig, folder);
            if (rig.provider.shown.empty())
                return QString();
            QStringList buttons = rig.provider.shown.back().buttons; // in the desktop's order
            buttons.sort();
            return buttons.join(QLatin1Char(' '));
        };
    };
    row("unsaved changes, buttons", u"キャンセル 保存(&S) 保存しない(&N)", buttons(close));
    const auto closeWithProblems = [](Rig& rig, const QTemporaryDir&) {
        // Column 4 holds points, and 五 is no number, so a question file cannot be written. The box
        // must then offer the source in place of the plain save.
        rig.Set(0, 4, QStringLiteral("五"));
        rig.provider.answers.push_back(Press(QMessageBox::Cancel));
        rig.window.close();
    };
    row("unsaved changes with problems",
        u"「無題」への変更を保存しますか？\n\n誤りが残っているため問題ファイルには保存できませんが、ソースとしてなら誤"
        u"り"
        u"のまま保存できます。",
        lastBox(closeWithProblems, &ShownDialog::text));
    row("unsaved changes with problems, buttons", u"キャンセル ソースとして保存(&S) 保存しない(&N)",
        buttons(closeWithProblems));
    const auto refused = [](Rig& rig, const QTemporaryDir&) {
        // Two problems, so that the box has to choose one and count both. It names the first in
        // table order: row 2 and column 5 are 3問目 and 答え2. The second, in row 6, shows only in the
        // total of 2件.
        rig.Set(2, 5, QStringLiteral("三"));
        rig.Set(6, 4, QStringLiteral("x"));
        rig.provider.answers.push_back(Press(QMessageBox::Cancel));
        rig.window.Save();
    };
    row("save refused",
        u"誤りがあるため、問題ファイルは保存できません。次の誤りを直して下さい。\n\n3問目の答え2の点数「三」は数値では"
        u"あり"
        u"ません。\n\nほかの誤りは「誤りと警告の一覧」に出ています。全部で2件。\n\n誤りを直す前に作業をやめるときは、"
        u"ソースとして保存しておけば、次に開いたときに書いたとおりに戻ります。",
        lastBox(refused, &ShownDialog::text));
    row("save refused, caption", u"オルダヴィア 問題エディタ", lastBox(refused, &ShownDialog::title));
    row("save refused, buttons", u"キャンセル ソースとして保存(&S)", buttons(refused));
    row("full-width digits",
        u"1問目の答え1の点数「５」は数値ではありません。全角の文字や前後の空白を除いて、半角で「5」と"
        u"書けば数値になります。",
        [](Rig& rig, const QTemporaryDir&) {
            rig.Set(0, 4, QStringLiteral("５"));
            return rig.model().NotesText(0, 4);
        });
    row("bytes that did not read",
        u"1問目の問題文に、文字として読めないバイト（コードページ932としてもUTF-"
        u"8としても正しくないもの）があります。書き"
        u"直して下さい。",
        [](Rig& rig, const QTemporaryDir& folder) {
            const QString path = folder.filePath(QStringLiteral("壊れた.txt"));
            // Each line has seven columns: the byte FF, three empty answers and three points. The
            // expected note calls that byte valid neither as code page 932 nor as UTF-8. With
            // twenty such lines the table is full, and the trouble is read as a note on the first
            // cell.
            WriteBytes(path, QByteArray("\xFF\t\t\t\t0\t0\t0\n").repeated(20));
            rig.window.Open(Path(path));
            return rig.model().NotesText(0, 0);
        });
    const auto changed = [](Rig& rig, const QTemporaryDir& folder) {
        const QString path = CopyOfSample(folder);
        QVERIFY(rig.window.Open(Path(path)));
        // The file has to change after Open and before Save, since the editor compares it with
        // what it opened. Two added bytes are enough for the change to be noticed.
        WriteBytes(path, ReadBytes(SamplePath()) + "\r\n");
        rig.provider.answers.push_back(Press(QMessageBox::Cancel));
        rig.window.Save();
    };
    row("changed since opened",
        u"「<folder>/"
        u"quiz.dat」は、開いた後にほかのプログラムで書き換えられています。上書きすると、その変更は失われます。",
        lastBox(changed, &ShownDialog::text));
    row("changed since opened, buttons", u"キャンセル 上書き(&O) 別名で保存(&A)...", buttons(changed));
    row("no room to insert",
        u"問題はいつも20問です。問20に書きかけの内容があるため、ここに問題を挿入できません。先に問20を削除するか、空に"
        u"して"
        u"下さい。",
        lastBox(
            [](Rig& rig, const QTemporaryDir&) {
                // Row 19 is question 20. With a text in it, an inserted row would push that text
                // off the end of the table, so the insert is refused with this box.
                rig.Set(19, 0, QStringLiteral("最後の問題"));
                rig.provider.answers.push_back(Press(QMessageBox::Ok));
                rig.window.InsertQuestion();
            },
            &ShownDialog::text));
    row("held by a game",
        u"「<folder>/"
        u"quiz.dat」に保存できませんでした。ほかのプログラム（起動中のゲームなど）が開いているファイルなので、上書き"
        u"しません。別の名前で保存するか、そのプログラムを終えてから保存し直して下さい。",
        lastBox(
            [](Rig& rig, const QTemporaryDir& folder) {
                const QString path = CopyOfSample(folder);
                QVERIFY(rig.window.Open(Path(path)));
                // Holds the file open as a running game does. The object must live until Save has
                // returned; declared after Open, it leaves the opening undisturbed.
                testing::SecondGame game(Path(path));
                rig.provider.answers.push_back(Press(QMessageBox::Ok));
                rig.window.Save();
            },
            &ShownDialog::text));
    const auto help = [](const char* action) {
        return [action](Rig& rig, const QTemporaryDir&) {
            rig.provider.answers.push_back(Press(QMessageBox::Ok));
            rig.window.findChild<QAction*>(QLatin1String(action))->trigger();
            return rig.provider.shown.empty() ? QString() : rig.provider.shown.back().title;
        };
    };
    row("guide", u"問題ファイルの決まり", help("guideAction"));
    row("keys", u"キーの一覧", help("keysAction"));
    row("about", u"オルダヴィア 問題エディタについて", help("aboutAction"));
    const auto tampered = [](Rig& rig, const QTemporaryDir& folder) {
        const QString path = folder.filePath(QStringLiteral("改造.dat"));
        // Adds a CR LF to the sample's 2547 bytes, which makes 2549. These are the two lengths
        // that the notice gives, the one in the check record and the real one.
        WriteBytes(path, ReadBytes(SamplePath()) + "\r\n");
        rig.provider.answers.push_back(Press(QMessageBox::Ok));
        rig.window.Open(Path(path));
    };
    row("tampered file",
        u"このファイルのチェックレコードは合っていません。ゲームは「データが改造されている恐れがあります。正常なデータ"
        u"を"
        u"使用して下さい。」と表示して終了します。\n\nファイルの長さが合いません。チェックレコードには 2547バイトとあり"
        u"ますが、実際は 2549バイトです。\n\n上書き保存すると、正しいチェックレコードを付けて保存し直します。",
        lastBox(tampered, &ShownDialog::text));
    row("tampered file, caption", u"オルダヴィア 問題エディタ", lastBox(tampered, &ShownDialog::title));
    const auto badSource = [](Rig& rig, const QTemporaryDir& folder) {
        const QString path = folder.filePath(QStringLiteral("quiz.txt"));
        QString text;
        for (int n = 1; n <= 20; ++n)
            text += n == 5 ? QStringLiteral("問題5\t答えA\t答えB\n")
                           : QStringLiteral("問題%1\t答えA\t答えB\t答えC\t0\t3\t5\n").arg(n);
        WriteBytes(path, text.toUtf8());
        rig.provider.answers.push_back(Press(QMessageBox::Ok));
        rig.window.Open(Path(path));
    };
    row("source lines left out",
        u"ソースの次の行は、表に移せませんでした。\n\n5行目: 列が足りません（3列）。問題文、答え1、答え2、答え3、"
        u"答え1の点数、答え2の点数、答え3の点数の7列をタブで区切って書いて下さい。",
        lastBox(badSource, &ShownDialog::text));
    row("saved", u"「<folder>/quiz.dat」に保存しました。", status([](Rig& rig, const QTemporaryDir& folder) {
            QVERIFY(rig.window.Open(Path(CopyOfSample(folder))));
            rig.window.Save();
        }));
    row("kept with problems",
        u"「<folder>/quiz.txt」にソースを書き出しました。誤りが残っています。直したら、問題ファイルに保存"
        u"して下さい。",
        status([](Rig& rig, const QTemporaryDir& folder) {
            // A points cell that is no number does not stop the export: a source can hold it as
            // written. The status line then says that errors remain.
            rig.Set(0, 4, QStringLiteral("五"));
            rig.provider.answers.push_back(Choose(folder.filePath(QStringLiteral("quiz.txt"))));
            rig.window.findChild<QAction*>(QStringLiteral("exportAction"))->trigger();
        }));
    row("no problems to go to", u"誤りはありません。", status([](Rig& rig, const QTemporaryDir&) {
            rig.window.findChild<QAction*>(QStringLiteral("nextProblemAction"))->trigger();
        }));
    row("exported", u"「<folder>/quiz.txt」にソースを書き出しました。",
        status([](Rig& rig, const QTemporaryDir& folder) {
            QVERIFY(rig.window.Open(Path(SamplePath())));
            rig.provider.answers.push_back(Choose(folder.filePath(QStringLiteral("quiz.txt"))));
            rig.window.findChild<QAction*>(QStringLiteral("exportAction"))->trigger();
        }));
    row("paste past the table", u"表に入りきらないセルは貼り付けませんでした：1件",
        status([](Rig& rig, const QTemporaryDir&) {
            // Four cells in a row from the first points column, which is column 4: three fit into
            // columns 4 to 6, and the fourth is the 1件 of the message.
            QGuiApplication::clipboard()->setText(QStringLiteral("1\t2\t3\t4\n"));
            rig.window.Table().GoTo(0, FirstPointsColumn);
            rig.window.findChild<QAction*>(QStringLiteral("pasteAction"))->trigger();
        }));

    // The file dialogs.
    const auto dialog = [](const char* action, QString ShownDialog::*part, bool filters) {
        return [action, part, filters](Rig& rig, const QTemporaryDir&) {
            // A plain test, not QVERIFY, because this lambda returns a string and QVERIFY leaves a
            // function with a bare return. The text given back matches no row, so the row still
            // fails.
            if (!rig.window.Open(Path(SamplePath())))
                return QStringLiteral("(the sample did not open)");
            // Shared between this call and the answer, which the provider keeps in its queue:
            // whichever lives longer, the answer has a place to write to.
            auto seen = std::make_shared<FileDialogView>();
            rig.provider.answers.push_back([seen](QDialog& shown) {
                // The cast holds because the actions used with this helper open a file dialog as
                // their first dialog. The filters are copied while the dialog exists, and Rejected
                // ends it with nothing opened or written.
                auto& files = static_cast<QFileDialog&>(shown);
                seen->filters = files.nameFilters();
                return static_cast<int>(QDialog::Rejected);
            });
            rig.window.findChild<QAction*>(QLatin1String(action))->trigger();
            // The rows that read filters pass a null member pointer for the part, so this return
            // has to come before the part is used below.
            if (filters)
                return seen->filters.join(QLatin1Char(';'));
            return rig.provider.shown.empty() ? QString() : rig.provider.shown.back().*part;
        };
    };
    row("open dialog's filters",
        u"問題ファイルとソース (*.dat *.txt *.csv);問題ファイル (*.dat);ソース（テキスト、CSV） (*.txt *.csv)",
        dialog("openAction", nullptr, true));
    row("save as dialog", u"名前を付けて保存", dialog("saveAsAction", &ShownDialog::title, false));
    row("save as dialog's filter", u"問題ファイル (*.dat)", dialog("saveAsAction", nullptr, true));
    row("export dialog", u"ソースを書き出す", dialog("exportAction", &ShownDialog::title, false));
    row("export dialog's filter", u"ソース（UTF-8のテキスト、CSV） (*.txt *.csv)",
        dialog("exportAction", nullptr, true));

    // Find and replace.
    const auto finder = [](bool replace, std::function<QString(editor::FindReplaceDialog&)> read) {
        // Opens the dialog as the menu would, with or without the replace part, and reads it at
        // once. It is the window's own dialog and not a box, so no answer is queued for it.
        return [replace, read = std::move(read)](Rig& rig, const QTemporaryDir&) {
            rig.window.Finder().Open(replace);
            return read(rig.window.Finder());
        };
    };
    // Opens the dialog in its replace form, so that both forms' controls are in use. A name may
    // belong to a button or a label; qobject_cast gives null for the wrong kind and for null, so
    // an unknown name ends in an empty text.
    const auto finderPart = [&finder](const char* name) {
        return finder(true, [name](editor::FindReplaceDialog& dialog) {
            QWidget* part = dialog.findChild<QWidget*>(QLatin1String(name));
            if (auto* button = qobject_cast<QAbstractButton*>(part))
                return button->text();
            auto* label = qobject_cast<QLabel*>(part);
            return label != nullptr ? label->text() : QString();
        });
    };
    // Finds the label through its buddy, the field that the label's access key leads to. The row
    // therefore fails when a label has the right words but is tied to the wrong field.
    const auto labelOf = [&finder](bool replace) {
        return finder(true, [replace](editor::FindReplaceDialog& dialog) {
            const QWidget* field = replace ? dialog.ReplaceField() : dialog.FindField();
            for (QLabel* label : dialog.findChildren<QLabel*>())
                if (label->buddy() == field)
                    return label->text();
            return QString();
        });
    };
    row("find dialog", u"検索", finder(false, [](editor::FindReplaceDialog& dialog) { return dialog.windowTitle(); }));
    row("replace dialog", u"置換",
        finder(true, [](editor::FindReplaceDialog& dialog) { return dialog.windowTitle(); }));
    row("find's field", u"検索する文字列(&S)：", labelOf(false));
    row("replace's field", u"置換後の文字列(&W)：", labelOf(true));
    row("find's case", u"大文字と小文字を区別する(&C)", finderPart("matchCase"));
    row("find next button", u"次を検索(&N)", finderPart("findNextButton"));
    row("find previous button", u"前を検索(&P)", finderPart("findPreviousButton"));
    row("replace button", u"置換(&R)", finderPart("replaceButton"));
    row("replace all button", u"すべて置換(&A)", finderPart("replaceAllButton"));
    row("find's close button", u"閉じる", finderPart("closeFindButton"));
    // The sentence on what is searched belongs to no field, so it is found as the label without a
    // buddy. A second such label ahead of it would be read in its place.
    row("find's scope", u"問題と答えの中を探します（点数は探しません）。",
        finder(true, [](editor::FindReplaceDialog& dialog) {
            for (QLabel* label : dialog.findChildren<QLabel*>())
                if (label->buddy() == nullptr)
                    return label->text();
            return QString();
        }));
}

void EditorTest::everyTextAsThePlayerReadsIt()
{
    QFETCH(QString, text);
    QFETCH(Reading, reading);
    // Declared before the rig and so destroyed after it: the editor lets go of its files, and of
    // the locks beside them, before the folder is removed.
    QTemporaryDir folder;
    Rig rig;
    const QString shown = reading(rig, folder);
    // "<folder>/quiz.dat": "<folder>\\quiz.dat" on Windows.
    const QString expected =
        QString(text).replace(QStringLiteral("<folder>/"), QStringLiteral("<folder>") + QDir::separator());
    QVERIFY2(shown == expected, qPrintable(QStringLiteral("shows: ") + shown));
}

void EditorTest::savesAnOpenedQuizUnchanged()
{
    QTemporaryDir folder;
    // The copy keeps the sample's own file name, since the window's title is compared with it
    // below.
    const QString copy = CopyOfSample(folder, QStringLiteral("公平な判断.dat"));
    const QByteArray original = ReadBytes(SamplePath());
    // An empty read would make the comparisons of bytes below worthless, so the sample must have
    // content first.
    QVERIFY(!original.isEmpty());

    Rig rig;
    QVERIFY(rig.window.Open(Path(copy)));
    QVERIFY(rig.provider.shown.empty());
    QVERIFY(!rig.window.isWindowModified());
    QVERIFY(rig.window.windowTitle().startsWith(QStringLiteral("公平な判断.dat[*]")));
    QCOMPARE(rig.window.Model().Checks().Count(dat::Severity::Problem), 0);

    // Over itself, and under another name: the same bytes both times.
    QVERIFY(rig.window.Save());
    QCOMPARE(ReadBytes(copy), original);
    // A name that does not exist yet. It shows that SaveAs writes the whole file and that the
    // window then goes by the new name.
    const QString other = folder.filePath(QStringLiteral("別名.dat"));
    rig.provider.answers.push_back(Choose(other));
    QVERIFY(rig.window.SaveAs());
    QCOMPARE(ReadBytes(other), original);
    QVERIFY(rig.window.windowTitle().startsWith(QStringLiteral("別名.dat[*]")));
    QCOMPARE(rig.provider.unexpected, 0);

    // At a path of more than 260 characters, past Windows' old limit: saved
    // there, opened from there and saved over itself.
    const QString deepFolder = DeepFolder(folder.path());
    QVERIFY(!deepFolder.isEmpty());
    const QString deep = deepFolder + QStringLiteral("/深い.dat");
    // Checks the premise of this part: a shorter path would pass without having tried a long one.
    QVERIFY(deep.size() > 300);
    rig.provider.answers.push_back(Choose(deep));
    QVERIFY(rig.window.SaveAs());
    QCOMPARE(ReadBytes(deep), original);
    rig.window.New(); // lets go of the file, which another editor then opens without a word
    Rig again;
    QVERIFY(again.window.Open(Path(deep)));
    QCOMPARE(again.window.Model().Checks().Count(dat::Severity::Problem), 0);
    QVERIFY(again.window.Save());
    QCOMPARE(ReadBytes(deep), original);
    QVERIFY(again.provider.shown.empty());
}

// On Windows' own windows the editor's dialogs are the system's: a name
// typed into the open dialog, which starts in a folder with Japanese and a
// blank in its name, and Enter open the quiz; a bare name typed into the
// save and export dialogs goes there, with the filter's extension.
void EditorTest::systemDialogsOpenSaveAndExport()
{
#ifdef _WIN32
    if (!ui::SystemFileDialog())
        QSKIP("the system's own dialog shows on Windows' own windows alone (the *_windows runs)");
    QTemporaryDir base;
    const QString folder = QDir(base.path()).filePath(QStringLiteral("問題 集"));
    QVERIFY(QDir().mkpath(folder));
    QVERIFY(QFile::copy(SamplePath(), folder + QStringLiteral("/公平な判断.dat")));
    // This provider opens the dialogs for real, unlike the scripted one in Rig, which answers them
    // in place; the system's own dialog has to come up for this test.
    ui::ModalDialogProvider modal;
    editor::EditorProgram program{{modal, folder}};
    program.window.show();
    // The typing is set up before the action is triggered, because trigger() does not come back
    // until the modal dialog has closed. The result tells whether the text was typed at all.
    const auto run = [&program](const char* action, const QString& title, const QString& typed) {
        SystemDialogTyping typing(title, typed);
        program.window.findChild<QAction*>(QLatin1String(action))->trigger();
        return typing.Typed();
    };
    QVERIFY(run("openAction", QString(), QStringLiteral("公平な判断.dat")));
    QVERIFY(program.window.windowTitle().startsWith(QStringLiteral("公平な判断.dat[*]")));
    QVERIFY(run("saveAsAction", Q(editor::QuizDocumentTexts::SaveAsTitle), QStringLiteral("別名")));
    QCOMPARE(ReadBytes(folder + QStringLiteral("/別名.dat")), ReadBytes(SamplePath()));
    QVERIFY(run("exportAction", Q(editor::QuizDocumentTexts::ExportTitle), QStringLiteral("ソース")));
    // The name was typed without an extension, so finding ソース.txt shows that the filter's was
    // added. The first cell of the source is compared with the model to see that the right quiz
    // was written.
    QCOMPARE(Q(dat::ParseSource(ReadBytes(folder + QStringLiteral("/ソース.txt")).toStdString()).written.at(0).at(0)),
             program.window.Model().data(program.window.Model().index(0, 0), Qt::DisplayRole).toString());
#else
    QSKIP("the system's own dialog shows on Windows alone");
#endif
}

void EditorTest::typedTextsUndoAndRedo()
{
    Rig rig;
    QVERIFY(rig.window.Open(Path(SamplePath())));
    rig.window.show();
    // Keys go to the widget with the focus, and there is none until the window is active. Without
    // the wait the keys below could reach nothing.
    QVERIFY(WaitActive(rig.window));
    editor::QuizTableView& table = rig.window.Table();
    const QString before = rig.Text(2, 1);
    const QString below = rig.Text(3, 1);
    // The cell below is cleared later. Had it been empty from the start, neither clearing it nor
    // undoing that would show.
    QVERIFY(!below.isEmpty());

    // Typing replaces the cell; Enter keeps it and goes down.
    table.GoTo(2, 1);
    // The first key goes to the table, which opens the cell with x in place of the old text. From
    // then on the text field has the focus, so the later keys go to focusWidget().
    QTest::keyClick(&table, Qt::Key_X);
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("yyz"));
    // Delete in the text being typed is the text's own.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Left);
    // The field holds xyyz with the cursor at its end. Two steps left put it after the first y,
    // and Delete takes the second, which leaves xyz. If the table took Delete for itself, the
    // whole cell would be cleared.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Left);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Delete);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QCOMPARE(rig.Text(2, 1), QStringLiteral("xyz"));
    QCOMPARE(table.currentIndex(), rig.model().index(3, 1));
    QVERIFY(rig.window.isWindowModified());
    // Enter moved the cursor to row 3, and the board follows the cursor's row without being told
    // separately.
    QCOMPARE(rig.window.Preview().Row(), 3);

    // All the keys typed into the cell make one step, so a single undo restores the old text and
    // brings the window back to its unmodified state.
    rig.window.Undo().undo();
    QCOMPARE(rig.Text(2, 1), before);
    QVERIFY(!rig.window.isWindowModified());
    rig.window.Undo().redo();
    QCOMPARE(rig.Text(2, 1), QStringLiteral("xyz"));
    QVERIFY(rig.window.isWindowModified());
    // Delete clears the chosen cells as a step of its own.
    QTest::keyClick(&table, Qt::Key_Delete);
    // Undo and redo left the cursor where Enter had put it, on row 3, so that is the cell Delete
    // clears.
    QCOMPARE(rig.Text(3, 1), QString());
    rig.window.Undo().undo();
    QCOMPARE(rig.Text(3, 1), below);
    QCOMPARE(rig.Text(2, 1), QStringLiteral("xyz"));
}

void EditorTest::keysMoveLikeASpreadsheet_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("column");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<bool>("editing"); // the key ends typing in the cell
    QTest::addColumn<int>("toRow");
    QTest::addColumn<int>("toColumn");
    const int none = Qt::NoModifier;
    const int shift = Qt::ShiftModifier;
    QTest::newRow("Enter goes down") << 4 << 2 << int(Qt::Key_Return) << none << false << 5 << 2;
    QTest::newRow("Enter stays on the last row") << 19 << 2 << int(Qt::Key_Enter) << none << false << 19 << 2;
    QTest::newRow("Shift+Enter goes up") << 4 << 2 << int(Qt::Key_Return) << shift << false << 3 << 2;
    QTest::newRow("Tab goes right") << 4 << 2 << int(Qt::Key_Tab) << none << false << 4 << 3;
    QTest::newRow("Tab wraps to the next row") << 4 << 6 << int(Qt::Key_Tab) << none << false << 5 << 0;
    // Qt reports Shift+Tab as Key_Backtab with Shift still held, so the row sends that pair and
    // not Key_Tab.
    QTest::newRow("Shift+Tab wraps to the row above") << 4 << 0 << int(Qt::Key_Backtab) << shift << false << 3 << 6;
    QTest::newRow("Enter after typing goes down") << 4 << 2 << int(Qt::Key_Return) << none << true << 5 << 2;
    // Starts in the last column, so the same key both keeps the typed text and wraps to the first
    // cell of the next row.
    QTest::newRow("Tab after typing goes right") << 4 << 6 << int(Qt::Key_Tab) << none << true << 5 << 0;
    // Past the last cell Tab goes on to the next control: -1 for none.
    QTest::newRow("Tab leaves the table at its end") << 19 << 6 << int(Qt::Key_Tab) << none << false << -1 << -1;
}

void EditorTest::keysMoveLikeASpreadsheet()
{
    QFETCH(int, row);
    QFETCH(int, column);
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(bool, editing);
    QFETCH(int, toRow);
    QFETCH(int, toColumn);
    Rig rig;
    rig.window.show();
    QVERIFY(WaitActive(rig.window));
    editor::QuizTableView& table = rig.window.Table();
    table.GoTo(row, column);
    // Typing a digit opens the cell. That the focus has left the table proves it, and the key
    // under test is then sent to the text field, not to the table.
    if (editing) {
        QTest::keyClick(&table, Qt::Key_7);
        QVERIFY(QApplication::focusWidget() != &table);
    }
    QTest::keyClick(QApplication::focusWidget(), static_cast<Qt::Key>(key),
                    static_cast<Qt::KeyboardModifiers>(modifiers));
    // At the table's end the cursor stays on its cell and only the focus goes on. No target cell
    // exists, so the comparison further down must not be reached.
    if (toRow < 0) {
        QCOMPARE(table.currentIndex(), rig.model().index(row, column));
        QVERIFY(QApplication::focusWidget() != &table);
        return;
    }
    QCOMPARE(table.currentIndex(), rig.model().index(toRow, toColumn));
    QCOMPARE(QApplication::focusWidget(), &table); // chosen, not opened
    // The key that moved the cursor must also have stored the text. Without this, a key that moved
    // on and dropped the 7 would pass.
    if (editing)
        QCOMPARE(rig.Text(row, column), QStringLiteral("7"));
}

void EditorTest::pastesABlockAsOneStep()
{
    Rig rig;
    QString block;
    for (int row = 0; row < 20; ++row) {
        QStringList cells;
        for (int column = 0; column < 4; ++column)
            cells.append(QStringLiteral("問%1の%2").arg(row + 1).arg(column));
        // The points are row % 3 plus 0, 1 or 2. For row 19 that is 1, and in column 6 it gives 1
        // + 2 = 3, the value checked below.
        for (int column = 4; column < 7; ++column)
            cells.append(QString::number(row % 3 + column - 4));
        block += cells.join(QLatin1Char('\t')) + QStringLiteral("\r\n"); // as a spreadsheet copies it
    }
    QGuiApplication::clipboard()->setText(block);
    rig.window.Table().GoTo(0, 0);
    QCOMPARE(rig.window.Table().Paste().leftOut, 0);
    QCOMPARE(rig.Text(0, 0), QStringLiteral("問1の0"));
    QCOMPARE(rig.Text(19, 3), QStringLiteral("問20の3"));
    QCOMPARE(rig.Text(19, 6), QStringLiteral("3"));
    // The model counts rows from 0, the checked table counts questions from 1, so row 19 is record
    // 20. The value is there as a number, no longer as text.
    QCOMPARE(rig.window.Model().Checks().Table()(20, 6), Cell(3.0));
    QCOMPARE(rig.window.Model().Checks().Count(dat::Severity::Problem), 0);
    // The 140 cells went in as one step, so one undo takes the whole paste back.
    QCOMPARE(rig.window.Undo().count(), 1);

    // Copied back out, the block reads the same.
    rig.window.Table().selectAll();
    rig.window.Table().Copy();
    // The copy ends its rows in LF, while the block that was pasted had CR LF, so the expected
    // text is converted. The last row has its line end too.
    QCOMPARE(QGuiApplication::clipboard()->text(),
             QString(block).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));

    // From near the corner, what lies past the table is left out.
    rig.window.Table().GoTo(18, 5);
    // The clipboard now holds the copied block. From row 18 and column 5 only two rows and two
    // columns are left, so 140 - 4 = 136 cells are left out. The corner cell (19, 6) gets the
    // block's second row and second column, 問2の1.
    QCOMPARE(rig.window.Table().Paste().leftOut, 20 * 7 - 2 * 2);
    QCOMPARE(rig.Text(18, 5), QStringLiteral("問1の0"));
    QCOMPARE(rig.Text(19, 6), QStringLiteral("問2の1"));

    // Two pastes, two steps. What remains is the new quiz: empty texts and 0 for each point.
    rig.window.Undo().undo();
    rig.window.Undo().undo();
    for (int row = 0; row < 20; ++row)
        for (int column = 0; column < 7; ++column)
            QCOMPARE(rig.Text(row, column), column < 4 ? QString() : QStringLiteral("0"));
}

void EditorTest::marksEveryBadCellAndRefusesToSave_data()
{
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("says");
    QTest::addColumn<bool>("blocks");
    QTest::newRow("no code page 932 form")
        << 0 << QStringLiteral("カフェ（café）") << QStringLiteral("「é」はコードページ932") << true;
    QTest::newRow("a double quote") << 2 << QStringLiteral("\"はい\"") << QStringLiteral("二重引用符") << true;
    QTest::newRow("a point that is not a number")
        << 5 << QStringLiteral("五点") << QStringLiteral("「五点」は数値ではありません") << true;
    // あ takes two bytes in code page 932, so 32769 of them make the 65538 bytes that the message
    // names. The length is measured in the file's encoding, not in characters.
    QTest::newRow("a text over the field limit") << 1 << QStringLiteral("あ").repeated(32769)
                                                 << QStringLiteral("長すぎます（問題ファイルでは65538バイト") << true;
    QTest::newRow("full-width digits") << 4 << QStringLiteral("５")
                                       << QStringLiteral("半角で「5」と書けば数値になります") << true;
    QTest::newRow("a line end pasted into a question")
        << 0 << QStringLiteral("1行目\n2行目") << QStringLiteral("制御文字（\\x0A）") << true;
    // What make takes, the editor saves: a text the board shrinks or cuts
    // is only warned of.
    QTest::newRow("a text the board cuts")
        << 0 << QStringLiteral("公平な判断とは何でしょうか。").repeated(40)
        << QStringLiteral("途中で切れて「…」で終わります。遊ぶ人は全文を読めません") << false;
    QTest::newRow("a text the board shrinks") << 2 << QStringLiteral("みんなの前ではっきりと理由を説明する")
                                              << QStringLiteral("ポイントに小さくして表示されます") << false;
    // The text is empty, so the cell is set to nothing. For an answer that is a warning and the
    // quiz still saves; an empty points cell, by contrast, is a problem.
    QTest::newRow("an empty answer") << 1 << QString() << QStringLiteral("が空です（ゲームは空のまま表示します）")
                                     << false;
}

void EditorTest::marksEveryBadCellAndRefusesToSave()
{
    QFETCH(int, column);
    QFETCH(QString, text);
    QFETCH(QString, says);
    QFETCH(bool, blocks);
    QTemporaryDir folder;
    const QString copy = CopyOfSample(folder);
    Rig rig;
    QVERIFY(rig.window.Open(Path(copy)));
    // Row 6 is changed in a quiz without problems, so what is reported afterwards comes from this
    // cell.
    rig.Set(6, column, text);
    rig.window.Table().GoTo(6, column);

    const QModelIndex cell = rig.model().index(6, column);
    const QString tip = rig.model().data(cell, Qt::ToolTipRole).toString();
    // The same words have to reach the author in three ways: the tooltip, the description for a
    // screen reader and, once the cursor is on the cell, the status bar.
    QVERIFY2(tip.contains(says), qPrintable(tip));
    QVERIFY(rig.model().data(cell, Qt::AccessibleDescriptionRole).toString().contains(says));
    QVERIFY(rig.window.statusBar()->currentMessage().contains(says));
    // Marked in colour and by a mark whose shape tells the kind.
    const dat::Severity severity = blocks ? dat::Severity::Problem : dat::Severity::Warning;
    QCOMPARE(rig.model().data(cell, Qt::BackgroundRole).value<QColor>(), editor::CellTint(severity));
    // The icons are compared as drawn images. The mark must match that of its own kind and differ
    // from that of the other, so the two kinds can be told apart without the colour.
    const QImage mark = rig.model().data(cell, Qt::DecorationRole).value<QIcon>().pixmap(16).toImage();
    QCOMPARE(mark, editor::MarkIcon(severity).pixmap(16).toImage());
    QVERIFY(mark != editor::MarkIcon(blocks ? dat::Severity::Warning : dat::Severity::Problem).pixmap(16).toImage());
    // At twice the density the mark is drawn at twice the pixels.
    QCOMPARE(editor::MarkIcon(severity).pixmap(QSize(16, 16), 2.0).size(), QSize(32, 32));

    // The list names it; choosing it goes to the cell.
    editor::ProblemList& list = rig.window.Problems();
    // Stays null unless an item has the expected words, and QVERIFY then stops the test before the
    // pointer is used.
    QListWidgetItem* listed = nullptr;
    for (int i = 0; i < list.count(); ++i)
        if (list.item(i)->text().contains(says))
            listed = list.item(i);
    QVERIFY(listed != nullptr);
    // The cursor is moved away first. It stood on the cell already, and without this the check
    // would pass even if choosing the item did nothing.
    rig.window.Table().GoTo(0, 0);
    emit list.itemActivated(listed);
    QCOMPARE(rig.window.Table().currentIndex(), cell);

    const QByteArray saved = ReadBytes(copy);
    // Used only by the rows that block. A quiz with mere warnings is saved without a box, which
    // the empty list of messages confirms.
    rig.provider.answers.push_back(Press(QMessageBox::Cancel));
    QCOMPARE(rig.window.Save(), !blocks);
    if (blocks) {
        QCOMPARE(rig.Messages().size(), 1);
        QVERIFY(rig.Messages().front().contains(says));
        // A refused save must leave the file's bytes as they were and the window still marked as
        // changed, so that the author's work is not taken for saved.
        QCOMPARE(ReadBytes(copy), saved);
        QVERIFY(rig.window.isWindowModified());
    } else {
        QVERIFY(rig.Messages().empty());
        QVERIFY(ReadBytes(copy) != saved);
        QVERIFY(!rig.window.isWindowModified());
    }
}

// The sum of the points overflows at one cell, which is marked; a point
// earlier in the table moves that cell, and the old mark goes.
void EditorTest::marksWherePointsOverflowTheSumAndFollowsIt()
{
    Rig rig;
    // One such value is accepted; a second makes 4000000000, which is too much for the sum. The
    // points are added row by row, so the mark belongs on row 2, where the sum goes over, and not
    // on row 1, which only contributes.
    const QString big = QStringLiteral("2000000000");
    rig.Set(1, FirstPointsColumn, big);
    rig.Set(2, FirstPointsColumn, big);
    const editor::QuizChecks& checks = rig.window.Model().Checks();
    const auto marked = [&](int row) {
        return rig.model().data(rig.model().index(row, FirstPointsColumn), Qt::ToolTipRole).toString();
    };
    QCOMPARE(marked(2), ui::FromUtf8(dat::PointSumOverflowMessage({editor::RecordOf(2), FirstPointsColumn})));
    QCOMPARE(checks.Worst(2, FirstPointsColumn), dat::Severity::Problem);
    QVERIFY(marked(1).isEmpty());
    QCOMPARE(checks.Count(dat::Severity::Problem), 1);

    // The change is in row 0, but the views must repaint row 2 as well.
    QSignalSpy repainted(&rig.model(), &QAbstractItemModel::dataChanged);
    rig.Set(0, FirstPointsColumn, big);
    // With a third large value in row 0 the sum already goes over in row 1. Only the first such
    // cell is marked, so row 2 loses its mark and the count of problems stays 1.
    QCOMPARE(marked(1), ui::FromUtf8(dat::PointSumOverflowMessage({editor::RecordOf(1), FirstPointsColumn})));
    QVERIFY(marked(2).isEmpty());
    QCOMPARE(checks.Count(dat::Severity::Problem), 1);
    // One signal has to span the row that was edited and the rows whose marks changed. If it named
    // row 0 alone, a view would go on showing the old mark in row 2.
    QCOMPARE(repainted.size(), 1);
    QVERIFY(repainted.front().at(0).toModelIndex().row() <= 0);
    QVERIFY(repainted.front().at(1).toModelIndex().row() >= 2);

    // The checks must follow an undo as they follow typing: the mark goes back to row 2.
    rig.window.Undo().undo();
    QVERIFY(marked(1).isEmpty());
    QCOMPARE(checks.Worst(2, FirstPointsColumn), dat::Severity::Problem);
}

void EditorTest::tamperedFileOpensWithItsNoticeAndSavesRepaired_data()
{
    QTest::addColumn<QByteArray>("tampered");
    QTest::addColumn<QStringList>("says");
    const QByteArray original = ReadBytes(SamplePath());
    QTest::newRow("one byte too many")
        << QByteArray(original + "\r\n")
        << QStringList{QStringLiteral(
               "ファイルの長さが合いません。チェックレコードには 2547バイトとありますが、実際は 2549バイトです。")};
    QByteArray sum = original;
    // Searches from the end of the file, where the check record's sum is the last match. The new
    // text is as long as the old one, so the file's length still agrees and the sum is the only
    // thing reported: 150 in the record, 140 when added up.
    const qsizetype at = sum.lastIndexOf("140,");
    QVERIFY(at > 0);
    sum.replace(at, 4, "150,");
    QTest::newRow("a point sum changed")
        << sum
        << QStringList{QStringLiteral(
               "点数の合計が合いません。チェックレコードには 150 とありますが、点数を足すと 140 です。")};
}

void EditorTest::tamperedFileOpensWithItsNoticeAndSavesRepaired()
{
    QFETCH(QByteArray, tampered);
    QFETCH(QStringList, says);
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("改造.dat"));
    WriteBytes(path, tampered);
    Rig rig;
    rig.provider.answers.push_back(Press(QMessageBox::Ok));
    QVERIFY(rig.window.Open(Path(path)));
    QCOMPARE(rig.Messages().size(), 1);
    QVERIFY(rig.Messages().front().contains(
        QStringLiteral("データが改造されている恐れがあります。正常なデータを使用して下さい。")));
    for (const QString& line : says)
        QVERIFY2(rig.Messages().front().contains(line), qPrintable(rig.Messages().front()));
    // The file counts as changed although nobody has edited it, so that the repair can be saved.
    // Its contents were read; only the record about them does not match.
    QVERIFY(rig.window.isWindowModified());

    QVERIFY(rig.window.Save());
    // Both rows alter only what surrounds the questions, so a save with a newly made record gives
    // back the sample byte for byte.
    QCOMPARE(ReadBytes(path), ReadBytes(SamplePath()));
    QVERIFY(!rig.window.isWindowModified());
}

void EditorTest::refusedFileShowsTheReadersOwnMessage()
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("途中まで.dat"));
    // Cuts the file at 700 of its 2547 bytes. Unlike a wrong check record, this leaves no complete
    // table to show, so Open fails.
    WriteBytes(path, ReadBytes(SamplePath()).left(700));
    Rig rig;
    // An unsaved change that would be lost if the window took the new quiz. The list of messages
    // below has one entry, the reader's, so a file that cannot be read raises no question about
    // the change.
    rig.Set(0, 0, QStringLiteral("残る問題"));
    rig.provider.answers.push_back(Press(QMessageBox::Ok));
    QVERIFY(!rig.window.Open(Path(path)));
    // The expected message is made by giving the same bytes to the reader, so the test follows the
    // reader's wording and checks that the window passes it on unaltered, with the path in the
    // system's form.
    const std::string bytes = ReadBytes(path).toStdString();
    QCOMPARE(rig.Messages(),
             QStringList{Q(ProblemMessage(dat::ReadQuestionBytes(bytes), Path(QDir::toNativeSeparators(path))))});
    // The quiz in the window stays.
    QCOMPARE(rig.Text(0, 0), QStringLiteral("残る問題"));

    rig.provider.answers.push_back(Press(QMessageBox::Ok));
    QVERIFY(!rig.window.Open(Path(folder.filePath(QStringLiteral("ない.dat")))));
    QCOMPARE(rig.Messages().back(),
             Q(OpenErrorMessage({OpenFailure::NotFound, {}},
                                Path(QDir::toNativeSeparators(folder.filePath(QStringLiteral("ない.dat")))))));
    // A source is called a source.
    rig.provider.answers.push_back(Press(QMessageBox::Ok));
    QVERIFY(!rig.window.Open(Path(folder.filePath(QStringLiteral("ない.txt")))));
    QCOMPARE(rig.Messages().back(), QStringLiteral("ソース「") +
                                        QDir::toNativeSeparators(folder.filePath(QStringLiteral("ない.txt"))) +
                                        QStringLiteral("」を開けませんでした。\nファイルが見つかりません。"));
}

void EditorTest::sourceOpensWithItsProblemsOnTheCells()
{
    QTemporaryDir folder;
    const QString source = folder.filePath(QStringLiteral("quiz.txt"));
    QString text = QStringLiteral("# 問題\t答え1\t答え2\t答え3\t点数1\t点数2\t点数3\n");
    for (int n = 1; n <= 20; ++n) {
        if (n == 3)
            text += QStringLiteral("問題3\t答え\"A\t答えB\t答えC\t0\t三\t5\n");
        else if (n == 5)
            text += QStringLiteral("問題5\t答えA\t答えB\n");
        else
            text += QStringLiteral("問題%1\t答えA\t答えB\t答えC\t0\t3\t5\n").arg(n);
    }
    WriteBytes(source, text.toUtf8());
    Rig rig;
    rig.provider.answers.push_back(Press(QMessageBox::Ok));
    QVERIFY(rig.window.Open(Path(source)));
    // A line the table cannot hold is told once; the cells' own problems
    // show on the cells.
    QCOMPARE(rig.Messages().size(), 1);
    QVERIFY(rig.Messages().front().contains(QStringLiteral("6行目: 列が足りません（3列）")));
    QVERIFY(!rig.Messages().front().contains(QStringLiteral("二重引用符")));
    const editor::QuizChecks& checks = rig.window.Model().Checks();
    QCOMPARE(checks.Worst(2, 1), dat::Severity::Problem);
    QCOMPARE(checks.Worst(2, 5), dat::Severity::Problem);
    QCOMPARE(rig.Text(2, 1), QStringLiteral("答え\"A"));
    // The short line is reported, but the cells it does have are still put into the table. Those
    // it lacks are empty, and an empty points cell is a problem.
    QCOMPARE(rig.Text(4, 1), QStringLiteral("答えA"));
    QCOMPARE(checks.Worst(4, 4), dat::Severity::Problem); // empty: not a number
    // A quiz opened from a source has no question file yet, so Save has to ask for a name. That is
    // why each save below queues a file dialog's answer first.
    QVERIFY(rig.window.QuestionFilePath().empty());

    // Repaired, it saves as make would make it, and never over its source.
    rig.Set(2, 1, QStringLiteral("答えA"));
    rig.Set(2, 5, QStringLiteral("3"));
    for (int column = 2; column < 7; ++column)
        rig.Set(4, column,
                column == 2   ? QStringLiteral("答えB")
                : column == 3 ? QStringLiteral("答えC")
                              : QStringLiteral("1"));
    QCOMPARE(checks.Count(dat::Severity::Problem), 0);
    // Two answers, used in this order: the source's own path in the file dialog, then Ok in the
    // box that refuses it.
    rig.provider.answers.push_back(Choose(source));
    rig.provider.answers.push_back(Press(QMessageBox::Ok));
    QVERIFY(!rig.window.Save());
    QVERIFY(rig.Messages().back().contains(QStringLiteral("開いているソースと同じファイルなので、上書きしません。")));
    QCOMPARE(ReadBytes(source), text.toUtf8());

    const QString made = folder.filePath(QStringLiteral("quiz.dat"));
    rig.provider.answers.push_back(Choose(made));
    QVERIFY(rig.window.Save());
    const QuestionFileReport report = dat::ReadQuestionBytes(ReadBytes(made).toStdString());
    QVERIFY(report.Accepted());
    // Records count from 1: (3, 1) is the first answer of question 3, whose quote was removed, and
    // (5, 6) the last point of question 5, which was filled in.
    QCOMPARE(report.table(3, 1), Cell("答えA"));
    QCOMPARE(report.table(5, 6), Cell(1.0));
    QCOMPARE(rig.window.QuestionFilePath(), Path(made));

    // Its source written anew, from the repaired table.
    const QString exported = folder.filePath(QStringLiteral("repaired.txt"));
    rig.provider.answers.push_back(Choose(exported));
    QVERIFY(rig.window.ExportSource());
    const dat::ParsedSource again = dat::ParseSource(ReadBytes(exported).toStdString());
    QVERIFY(again.Ok());
    // Closes the circle: the exported source, read again and made into a question file, must give
    // the same bytes as the file the editor saved.
    QCOMPARE(dat::QuestionFileBytes(again.table).value_or(""), ReadBytes(made).toStdString());
    QCOMPARE(rig.provider.unexpected, 0);
}

void EditorTest::chartCountsEveryAnswerSheet()
{
    // Five questions with choices near the levels' edges; fifteen that
    // score nothing, each tripling the sheets of every score.
    const std::array<std::array<double, 3>, 5> points{
        {{0.1, 0.2, 0.3}, {1.1, 2.2, 3.3}, {4.4, 5.5, 30}, {0, 9.9, 60}, {-0.5, 0, 5}}};
    Rig rig;
    for (int row = 0; row < 5; ++row)
        for (int a = 0; a < 3; ++a)
            rig.Set(row, 4 + a, QString::number(points[static_cast<std::size_t>(row)][static_cast<std::size_t>(a)]));

    std::array<std::uint64_t, LevelCount> expected{};
    // 243 is 3^5, one number for each way to answer the five questions that score. Its digits in
    // base 3 are the answers: sheet 5 gives 2, then 1, then 0 for the rest.
    for (int sheet = 0; sheet < 243; ++sheet) {
        // The points are added one question after another from 0, as doubles. The order matters,
        // since the totals lie near the levels' edges and another order could round to the other
        // side.
        double score = 0;
        for (int q = 0, rest = sheet; q < 20; ++q, rest /= 3)
            score = score + (q < 5 ? points[static_cast<std::size_t>(q)][static_cast<std::size_t>(rest % 3)] : 0.0);
        LevelTexts titles;
        LevelTexts comments;
        // Rate gives the level's index. Each of these sheets stands for the 3^15 = 14348907 ways
        // to answer the fifteen questions that score nothing, and 243 times that is all 3^20.
        expected[static_cast<std::size_t>(Rate(score, titles, comments))] += 14348907; // 3^15
    }

    // The titles as the rating gives them.
    LevelTexts ratedTitles, ratedComments;
    // Called for the titles it fills in for all the levels; the level it returns is not needed.
    Rate(0, ratedTitles, ratedComments);
    QVERIFY(rig.Counted());
    const editor::OutcomePanel& panel = rig.window.Outcome();
    for (int level = 0; level < LevelCount; ++level)
        QCOMPARE(panel.Counts().levels[static_cast<std::size_t>(level)].sheets,
                 expected[static_cast<std::size_t>(level)]);
    for (int level = 0; level < LevelCount; ++level) {
        const QString row = panel.Chart()->RowText(level);
        const std::uint64_t sheets = expected[static_cast<std::size_t>(level)];
        if (sheets == 0) {
            // A level without sheets is named twice, in its own row and in the note under the
            // chart.
            QCOMPARE(panel.Chart()->ShareText(level), QStringLiteral("到達できません"));
            QVERIFY(panel.NoteText().contains(Q(ratedTitles[static_cast<std::size_t>(level)])));
        } else {
            QVERIFY2(row.contains(QLocale().toString(static_cast<qulonglong>(sheets)) + QStringLiteral("通り")),
                     qPrintable(row));
        }
        // The chart is drawn, so a screen reader has only its description. Each row's text has to
        // be in there.
        QVERIFY(panel.Chart()->accessibleDescription().contains(row));
    }
    // The lowest answers add up to 0.1 + 1.1 + 4.4 + 0 - 0.5 = 5.1, the highest to 0.3 + 3.3 + 30
    // + 60 + 5 = 98.6.
    QVERIFY(panel.TotalsText().contains(QStringLiteral("最低 5.1点（小学生）")));
    QVERIFY(panel.TotalsText().contains(QStringLiteral("最高 98.6点（最高裁判所裁判官）")));
}

void EditorTest::chartCountsAQuizWhoseEverySheetEndsApart()
{
    // Every answer sheet ends on a total of its own: 3^20 of them, each
    // counted in the game's arithmetic.
    QString block;
    // Question by question the choices are 0, w and 2w, with w three times the one before, like
    // the digits of a number in base 3. The totals are thus the multiples of 1e-8 from 0 to 3^20 -
    // 1, at most about 34.87. Seventeen digits let each double be read back exactly.
    double weight = 1e-8;
    for (int row = 0; row < 20; ++row, weight *= 3)
        block += QStringLiteral("%1\t%2\t%3\n").arg(0).arg(weight, 0, 'g', 17).arg(2 * weight, 0, 'g', 17);
    QGuiApplication::clipboard()->setText(block);
    Rig rig;
    rig.window.Table().GoTo(0, 4);
    QCOMPARE(rig.window.Table().Paste().leftOut, 0);
    QVERIFY(rig.Counted());

    const editor::OutcomePanel& panel = rig.window.Outcome();
    // Counts the same table once more, directly and in this thread, to compare with what came to
    // the panel from the counter.
    const std::optional<dat::SheetCounts> counted = dat::CountSheets(rig.window.Model().Checks().Table());
    QVERIFY(counted.has_value());
    std::uint64_t all = 0;
    for (int level = 0; level < LevelCount; ++level) {
        const std::uint64_t sheets = panel.Counts().levels[static_cast<std::size_t>(level)].sheets;
        QCOMPARE(sheets, counted->levels[static_cast<std::size_t>(level)].sheets);
        // The highest total is under 40, so exactly the levels 0 to 3 have sheets.
        QCOMPARE(sheets > 0, level <= 3);
        all += sheets;
        if (sheets > 0)
            QVERIFY(panel.Chart()->RowText(level).contains(QLocale().toString(static_cast<qulonglong>(sheets))));
    }
    // The levels together must hold each answer sheet once: a sheet lost or counted twice would
    // show here.
    QCOMPARE(all, dat::AnswerSheets);
    QVERIFY(panel.TotalsText().contains(QStringLiteral("（小学生）")));
    QVERIFY(panel.TotalsText().contains(QStringLiteral("（大学生）")));
}

void EditorTest::closingAsksAboutUnsavedChanges_data()
{
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("closes");
    QTest::addColumn<bool>("saved");
    QTest::newRow("save") << int(QMessageBox::Save) << true << true;
    QTest::newRow("do not save") << int(QMessageBox::Discard) << true << false;
    QTest::newRow("cancel") << int(QMessageBox::Cancel) << false << false;
}

void EditorTest::closingAsksAboutUnsavedChanges()
{
    QFETCH(int, answer);
    QFETCH(bool, closes);
    QFETCH(bool, saved);
    QTemporaryDir folder;
    const QString copy = CopyOfSample(folder);
    Rig rig;
    QVERIFY(rig.window.Open(Path(copy)));
    rig.window.show();
    // The file has just been opened, so the window closes without a box. Closing only hides it;
    // the object lives on in the rig and is shown again for the part that asks.
    QVERIFY(rig.window.close()); // nothing to ask yet
    rig.window.show();
    rig.Set(0, 1, QStringLiteral("変えた答え"));
    rig.provider.answers.push_back(Press(static_cast<QMessageBox::StandardButton>(answer)));
    QCOMPARE(rig.window.close(), closes);
    // One box in each case. Saving needs no file dialog, since the quiz already has a path.
    QCOMPARE(rig.provider.shown.size(), std::size_t{1});
    const ShownDialog& asked = rig.provider.shown.front();
    QCOMPARE(asked.text, QStringLiteral("「quiz.dat」への変更を保存しますか？"));
    QStringList buttons = asked.buttons; // in the desktop's order
    buttons.sort();
    QStringList meant{QStringLiteral("保存(&S)"), QStringLiteral("保存しない(&N)"), QStringLiteral("キャンセル")};
    meant.sort();
    QCOMPARE(buttons, meant);
    QCOMPARE(asked.defaultButton, QStringLiteral("保存(&S)"));
    QCOMPARE(asked.escapeButton, QStringLiteral("キャンセル"));
    // The file differs from the sample only if the answer was to save. After "do not save" the
    // window closes, but the file stays as it was.
    QCOMPARE(ReadBytes(copy) != ReadBytes(SamplePath()), saved);
}

void EditorTest::previewShowsTheQuestionAsTheGameDoes()
{
    Rig rig;
    QVERIFY(rig.window.Open(Path(SamplePath())));
    // The text is typed with the wave dash U+301C. Code page 932 on Windows gives the full-width
    // tilde U+FF5E for it when read back, and the preview must show that one, because the player
    // will see it.
    rig.Set(3, 2, QStringLiteral("〜の答え"));
    rig.window.Table().GoTo(3, 0);
    const ui::BoardView& board = *rig.window.Preview().Board();
    QCOMPARE(board.Caption(BoardElement::Question), rig.Text(3, 0));
    QCOMPARE(board.Caption(BoardElement::LeftButton), rig.Text(3, 1));
    // What the game reads back from the file: the code page's own tilde.
    QCOMPARE(board.Caption(BoardElement::MiddleButton), QStringLiteral("～の答え"));
    QCOMPARE(board.Caption(BoardElement::RightButton), rig.Text(3, 3));
    // isVisibleTo asks whether the widget would show along with the board, so it gives an answer
    // although the window is not shown in this test.
    QVERIFY(board.Widget(BoardElement::Question)->isVisibleTo(&board));
    for (BoardElement title : {BoardElement::Title, BoardElement::Version, BoardElement::Credits, BoardElement::Score,
                               BoardElement::Level, BoardElement::Comment})
        QVERIFY(!board.Widget(title)->isVisibleTo(&board));
    // At the board's own size for this screen.
    QCOMPARE(board.size(), ui::ClientArea.ToPixels(board.logicalDpiX(), board.logicalDpiY()).size());
}

void EditorTest::everyControlIsNamedAndTheTableReadsAsATable()
{
    Rig rig;
    QVERIFY(rig.window.Open(Path(SamplePath())));
    rig.window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&rig.window));
    // The chart and the try share a place: each in front in turn.
    int named = 0;
    for (const char* dock : {"outcomeDock", "trialDock"}) {
        // Only the dock in front has visible contents. The events are processed so that the change
        // of tabs takes effect before the widgets are looked through.
        rig.window.findChild<QDockWidget*>(QLatin1String(dock))->raise();
        QCoreApplication::processEvents();
        for (QWidget* widget : rig.window.findChildren<QWidget*>()) {
            // Only widgets that can take the focus and are in view need a name here; those behind
            // the other tab are met when their dock is raised.
            if (widget->focusPolicy() == Qt::NoFocus || !widget->isVisibleTo(&rig.window))
                continue;
            QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(widget);
            QVERIFY2(accessible != nullptr && !accessible->text(QAccessible::Name).isEmpty(),
                     qPrintable(widget->metaObject()->className() + QStringLiteral(" ") + widget->objectName()));
            named += widget->objectName().startsWith(QLatin1String("trial")) ? 1 : 0;
        }
    }
    // Makes sure that the loop did meet the trial's controls. If they had stayed hidden, the check
    // above would have skipped them and passed with nothing tested.
    QVERIFY(named >= 22); // the try's answers, its buttons and the handle name

    QAccessibleInterface* table = QAccessible::queryAccessibleInterface(&rig.window.Table());
    QCOMPARE(table->role(), QAccessible::Table);
    QAccessibleTableInterface* cells = table->tableInterface();
    QVERIFY(cells != nullptr);
    QCOMPARE(cells->rowCount(), 20);
    QCOMPARE(cells->columnCount(), 7);
    QCOMPARE(cells->cellAt(2, 1)->text(QAccessible::Name), rig.Text(2, 1));
    QCOMPARE(cells->columnDescription(4), QStringLiteral("点数1"));
    QCOMPARE(cells->rowDescription(19), QStringLiteral("問20"));
}

void EditorTest::clipboardReadsAsSpreadsheetsWriteIt_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QList<QStringList>>("cells");
    QTest::addColumn<int>("leftOut"); // pasted at 問19の点数2, the table's last row but one
    QTest::newRow("a quoted line end") << QStringLiteral("\"1行目\n2行目\"\t答え\n")
                                       << QList<QStringList>{{QStringLiteral("1行目\n2行目"), QStringLiteral("答え")}}
                                       << 0;
    QTest::newRow("a quoted tab") << QStringLiteral("\"a\tb\"\tc") << QList<QStringList>{{"a\tb", "c"}} << 0;
    QTest::newRow("doubled quotes") << QStringLiteral("\"引用符\"\"付き\"\tx\n")
                                    << QList<QStringList>{{QStringLiteral("引用符\"付き"), "x"}} << 0;
    QTest::newRow("rows ending in CR LF")
        << QStringLiteral("a\tb\r\nc\td\r\n") << QList<QStringList>{{"a", "b"}, {"c", "d"}} << 0;
    QTest::newRow("rows ending in LF, the last one's end left off")
        << QStringLiteral("a\tb\nc\td") << QList<QStringList>{{"a", "b"}, {"c", "d"}} << 0;
    QTest::newRow("a quoted CR LF") << QStringLiteral("\"x\r\ny\"\r\nz\r\n") << QList<QStringList>{{"x\r\ny"}, {"z"}}
                                    << 0;
    // From row 18 and column 5 two cells of each row fit. The first row has three, so c is left
    // out; the second has two empty cells, which fit.
    QTest::newRow("empty cells") << QStringLiteral("\t\tc\n\t\n") << QList<QStringList>{{"", "", "c"}, {"", ""}} << 1;
    // Only two rows are left from row 18. The first line fits, the second loses d, and the third
    // lies wholly below the table with e and f: three cells.
    QTest::newRow("ragged rows") << QStringLiteral("a\nb\tc\td\ne\tf\n")
                                 << QList<QStringList>{{"a"}, {"b", "c", "d"}, {"e", "f"}} << 3;
    // A quote only opens a quoted cell when it is the cell's first character.
    QTest::newRow("a quote inside a cell quotes nothing")
        << QStringLiteral("答え\"A\tb\n") << QList<QStringList>{{QStringLiteral("答え\"A"), "b"}} << 0;
    QTest::newRow("a quote that never closes quotes nothing")
        << QStringLiteral("\"abc\tdef\n") << QList<QStringList>{{"\"abc", "def"}} << 0;
    // A lone line end is one row with one empty cell; the next row's empty text has no rows at
    // all. The two must not be taken for each other.
    QTest::newRow("one empty cell") << QStringLiteral("\n") << QList<QStringList>{{""}} << 0;
    QTest::newRow("nothing") << QString() << QList<QStringList>{} << 0;
}

void EditorTest::clipboardReadsAsSpreadsheetsWriteIt()
{
    QFETCH(QString, text);
    QFETCH(QList<QStringList>, cells);
    QFETCH(int, leftOut);
    // First the reader by itself, against the cells written out in the row, and then the same text
    // through the clipboard and the table's own paste.
    const editor::CellBlock block = editor::ReadTabSeparated(text);
    QCOMPARE(QList<QStringList>(block.begin(), block.end()), cells);
    // Written back out, the block reads the same.
    QCOMPARE(editor::ReadTabSeparated(editor::WriteTabSeparated(block)), block);

    Rig rig;
    // setText offers plain text and no HTML, so the paste has only the tab-separated form to go
    // by.
    QGuiApplication::clipboard()->setText(text);
    rig.window.Table().GoTo(18, 5);
    QCOMPARE(rig.window.Table().Paste().leftOut, leftOut);
    // An empty clipboard has no first cell to compare, and front() on an empty list is undefined.
    if (!cells.isEmpty() && !cells.front().isEmpty())
        QCOMPARE(ui::FromUtf8(rig.model().Text(18, 5)), cells.front().front());
}

void EditorTest::pasteTakesTheFormThatKeepsTheCells()
{
    // A program that writes a line end in a cell as it stands splits the
    // cell in its text; the table it offers beside keeps it.
    auto* split = new QMimeData;
    // Read as plain text this is two rows, one of one cell and one of two. The HTML beside it has
    // one row of two cells, and the paste has to follow that.
    split->setText(QStringLiteral("1行目\n2行目\t答え\n"));
    split->setHtml(QStringLiteral("<html><body><!--StartFragment--><table><tr><td class=x>1行目<br>2行目</td>"
                                  "<td>答&amp;え</td></tr></table><!--EndFragment--></body></html>"));
    // The clipboard takes ownership of the data, so it is not deleted here and must not be used
    // for anything else afterwards.
    QGuiApplication::clipboard()->setMimeData(split);
    Rig rig;
    rig.window.Table().GoTo(0, 0);
    QCOMPARE(rig.window.Table().Paste().leftOut, 0);
    QCOMPARE(rig.model().Text(0, 0), std::string("1行目\n2行目"));
    // The ampersand is only in the HTML, so finding it in the cell shows which form the paste
    // took.
    QCOMPARE(rig.model().Text(0, 1), std::string("答&え"));
    QCOMPARE(rig.model().Text(1, 0), std::string()); // nothing split into the next row
    // Pasted and marked, not split: the game cannot hold the line end.
    QCOMPARE(rig.window.Model().Checks().Worst(0, 0), dat::Severity::Problem);
    // Text() gives the cell with its real line end, while the table displays it escaped as \x0A,
    // so that the author can see what is wrong with it.
    QCOMPARE(rig.Text(0, 0), QStringLiteral("1行目\\x0A2行目"));

    // Where both give the same cells, the text keeps them exactly: its
    // blanks as they stand.
    auto* same = new QMimeData;
    same->setText(QStringLiteral("a  b \tc\n"));
    same->setHtml(QStringLiteral("<table><tr><td>a  b </td><td>c</td></tr></table>"));
    QGuiApplication::clipboard()->setMimeData(same);
    rig.window.Table().GoTo(2, 1);
    rig.window.Table().Paste();
    QCOMPARE(rig.model().Text(2, 1), std::string("a  b "));
    QCOMPARE(rig.model().Text(2, 2), std::string("c"));
}

void EditorTest::pasteWarnsOfPointsOnlyShownAndRefusesAHugeClipboard()
{
    // As a spreadsheet gives a number it shows to its 15 digits: text and
    // HTML alike, the value beside it no finer.
    const auto shown = [] {
        // Made anew for each call, since the clipboard owns the data set before and drops it when
        // new data comes.
        auto* data = new QMimeData;
        data->setText(QStringLiteral("0.333333333333333\t2\n"));
        data->setHtml(QStringLiteral("<table><tr><td sdval=\"0.333333333333333\">0.333333333333333</td>"
                                     "<td sdval=\"2\">2</td></tr></table>"));
        QGuiApplication::clipboard()->setMimeData(data);
    };
    Rig rig;
    shown();
    rig.window.Table().GoTo(0, FirstPointsColumn);
    QCOMPARE(rig.window.Table().Paste().leftOut, 0);
    const editor::QuizChecks& checks = rig.model().Checks();
    // The cell keeps the 15 digits as given: nothing is rounded or completed, the warning only
    // tells that the sheet may hold more.
    QCOMPARE(rig.model().Text(0, 4), std::string("0.333333333333333"));
    QCOMPARE(checks.Worst(0, 4), dat::Severity::Warning);
    QVERIFY2(rig.model().NotesText(0, 4).contains(
                 QStringLiteral("1問目の答え1の点数は、表計算ソフトが表示していたままの値")),
             qPrintable(rig.model().NotesText(0, 4)));
    // The 2 beside it came in the same way but has no digits that could have been cut, so it gets
    // no warning.
    QVERIFY(!checks.Worst(0, 5).has_value());
    QVERIFY(rig.window.Problems().count() >= 1);
    // The warning goes and comes with the paste's step, and goes when the
    // point is typed anew.
    rig.window.Undo().undo();
    QVERIFY(!checks.Worst(0, 4).has_value());
    rig.window.Undo().redo();
    QCOMPARE(checks.Worst(0, 4), dat::Severity::Warning);
    rig.Set(0, 4, QStringLiteral("0.25"));
    QVERIFY(!checks.Worst(0, 4).has_value());
    // In a text's column the same cell is a text like any other.
    shown();
    rig.window.Table().GoTo(1, QuestionColumn);
    rig.window.Table().Paste();
    // The origin of a number matters only where it counts as a point. In the question column the
    // same digits are plain text and carry no note.
    QCOMPARE(checks.PastedNote(1, 0), std::string());

    // A clipboard beyond the most a paste reads: said, and nothing pasted.
    QGuiApplication::clipboard()->setText(QString(editor::MaxClipboardCharacters + 1, QLatin1Char('x')));
    rig.window.Table().GoTo(5, 0);
    const std::string before = rig.model().Text(5, 0);
    rig.provider.answers.push_back(Press(QMessageBox::Ok));
    // Through the menu's action and not Table().Paste(), since the box with the message belongs to
    // the window.
    rig.window.findChild<QAction*>(QStringLiteral("pasteAction"))->trigger();
    QCOMPARE(rig.Messages().size(), 1);
    // The limit stands in the message as plain digits, 16777216, without grouping. That is 16 Mi
    // characters, and the clipboard here holds one more.
    QCOMPARE(rig.Messages().front(), Q(Filled(editor::EditorWindowTexts::ClipboardTooLarge, {"16777216"})));
    QCOMPARE(rig.model().Text(5, 0), before);
    QCOMPARE(rig.provider.unexpected, 0);
}

void EditorTest::goesToTheNextAndPreviousError_data()
{
    QTest::addColumn<QList<QPoint>>("errors"); // x: column, y: row
    QTest::addColumn<QPoint>("from");
    QTest::addColumn<QPoint>("next");
    QTest::addColumn<QPoint>("previous");
    const QList<QPoint> three{{1, 2}, {4, 5}, {6, 19}};
    QTest::newRow("from the top") << three << QPoint(0, 0) << QPoint(1, 2) << QPoint(6, 19);
    QTest::newRow("from an error") << three << QPoint(1, 2) << QPoint(4, 5) << QPoint(6, 19);
    // The cells are ordered by row and then by column. From column 0 of row 5 the error in column
    // 4 of that row is still ahead, and the one before is in row 2.
    QTest::newRow("from its row, before it") << three << QPoint(0, 5) << QPoint(4, 5) << QPoint(1, 2);
    QTest::newRow("from its row, after it") << three << QPoint(5, 5) << QPoint(6, 19) << QPoint(4, 5);
    QTest::newRow("from the last, round to the first") << three << QPoint(6, 19) << QPoint(1, 2) << QPoint(4, 5);
    // The search goes round the whole table and ends on the cell it started from, so a lone error
    // is its own next and previous.
    QTest::newRow("one error, from itself") << QList<QPoint>{{3, 7}} << QPoint(3, 7) << QPoint(3, 7) << QPoint(3, 7);
    QTest::newRow("no error: the cursor stays") << QList<QPoint>{} << QPoint(2, 9) << QPoint(2, 9) << QPoint(2, 9);
}

void EditorTest::goesToTheNextAndPreviousError()
{
    QFETCH(QList<QPoint>, errors);
    QFETCH(QPoint, from);
    QFETCH(QPoint, next);
    QFETCH(QPoint, previous);
    Rig rig;
    // Each kind of cell gets a text that is wrong for it: 五 is no number for a point, and a double
    // quote may not stand in a question or an answer. The next line checks that each gives exactly
    // one problem.
    for (const QPoint& at : errors)
        rig.Set(at.y(), at.x(), at.x() >= FirstPointsColumn ? QStringLiteral("五") : QStringLiteral("\""));
    QCOMPARE(int(rig.window.Model().Checks().Problems().size()), int(errors.size()));
    rig.window.show();
    QVERIFY(WaitActive(rig.window));
    editor::QuizTableView& table = rig.window.Table();
    const auto current = [&table] { return QPoint(table.currentIndex().column(), table.currentIndex().row()); };
    table.GoTo(from.y(), from.x());
    QTest::keyClick(&table, Qt::Key_F8);
    QCOMPARE(current(), next);
    // F8 has moved the cursor, so it is set back before the other direction is tried.
    table.GoTo(from.y(), from.x());
    QTest::keyClick(&table, Qt::Key_F8, Qt::ShiftModifier);
    QCOMPARE(current(), previous);
}

void EditorTest::keepsAQuizWithErrorsAsASourceCellForCell()
{
    QTemporaryDir folder;
    Rig rig;
    QVERIFY(rig.window.Open(Path(SamplePath())));
    // Half-finished, with what no question file can hold.
    const std::vector<std::tuple<int, int, QString>> draft{{0, 0, QStringLiteral("1行目\n2行目")},
                                                           {1, 1, QStringLiteral("答え\"A")},
                                                           {2, 4, QStringLiteral("五")},
                                                           {3, 5, QStringLiteral("５")},
                                                           {4, 6, QString()},
                                                           {5, 0, QStringLiteral("#1は？")},
                                                           {6, 2, QStringLiteral("タブ\tの答え")},
                                                           {7, 3, QStringLiteral(" 空白 ")},
                                                           {8, 0, QStringLiteral("\"")},
                                                           {9, 1, QStringLiteral("\r")}};
    // These texts clash with the source format itself: a tab and line ends are its separators, a
    // quote begins a quoted cell, a leading # a heading line, and blanks at the ends are easily
    // trimmed. Each has to be written so that it reads back as typed.
    for (const auto& [row, column, text] : draft)
        rig.Set(row, column, text);
    const QList<QStringList> written = Cells(rig.model());

    // 上書き保存 refuses the question file and offers the source instead.
    const QString kept = folder.filePath(QStringLiteral("下書き.txt"));
    auto seen = std::make_shared<FileDialogView>();
    // The answers are used in order: the button in the box that refuses the save, then the name in
    // the file dialog that this button opens.
    rig.provider.answers.push_back(PressButton(QStringLiteral("ソースとして保存(&S)")));
    rig.provider.answers.push_back(Choose(kept, seen));
    QVERIFY(rig.window.Save());
    // Kept as a source, the quiz counts as saved although its errors remain, and the window goes
    // by the source's path.
    QVERIFY(!rig.window.isWindowModified());
    QCOMPARE(rig.window.SourcePath(), Path(kept));
    QVERIFY(!QFile::exists(folder.filePath(QStringLiteral("公平な判断.dat"))));
    QCOMPARE(rig.provider.unexpected, 0);

    // Read back exactly as it was, with its errors on their cells, by a
    // second editor while the first still has it.
    Rig again;
    again.provider.answers.push_back(PressButton(QStringLiteral("それでも開く(&O)")));
    QVERIFY(again.window.Open(Path(kept)));
    QCOMPARE(again.provider.shown.size(), std::size_t{1}); // that it is open, and no line left out
    QVERIFY(again.provider.shown.front().text.contains(QStringLiteral("ほかの問題エディタで開かれています")));
    // Compared as the model holds the cells, not as the table displays them. Display escapes
    // control characters, and two different texts could look alike there.
    QCOMPARE(Cells(again.model()), written);
    for (const auto& [row, column, text] : draft)
        QCOMPARE(again.window.Model().Checks().Worst(row, column), rig.window.Model().Checks().Worst(row, column));

    // Mended, the same source makes the question file make makes.
    for (const auto& [row, column, text] : draft)
        again.Set(row, column, column >= FirstPointsColumn ? QStringLiteral("1") : QStringLiteral("直した"));
    QCOMPARE(again.window.Model().Checks().Count(dat::Severity::Problem), 0);
    const QString made = folder.filePath(QStringLiteral("下書き.dat"));
    again.provider.answers.push_back(Choose(made));
    // The second editor opened a source and has no question file, so this Save asks for a name;
    // with the errors gone it no longer offers the source.
    QVERIFY(again.window.Save());
    QVERIFY(dat::ReadQuestionBytes(ReadBytes(made).toStdString()).Accepted());
}

void EditorTest::closingWithErrorsOffersToKeepTheSource()
{
    QTemporaryDir folder;
    Rig rig;
    rig.window.show();
    rig.Set(0, 4, QStringLiteral("五"));
    const QString kept = folder.filePath(QStringLiteral("途中.txt"));
    rig.provider.answers.push_back(PressButton(QStringLiteral("ソースとして保存(&S)")));
    rig.provider.answers.push_back(Choose(kept));
    // The box offers the source because of the error in the points. Once it is written, nothing is
    // unsaved and the window closes.
    QVERIFY(rig.window.close());
    const dat::ParsedSource parsed = dat::ParseSource(ReadBytes(kept).toStdString());
    // All twenty questions are written, the empty ones too, so that each keeps its place when the
    // source is opened again.
    QCOMPARE(parsed.written.size(), std::size_t{20});
    QCOMPARE(parsed.written[0][4], std::string("五"));

    // Cancelled in its file dialog, the window stays with its changes.
    Rig other;
    other.window.show();
    other.Set(0, 4, QStringLiteral("五"));
    other.provider.answers.push_back(PressButton(QStringLiteral("ソースとして保存(&S)")));
    // Dismissing the file dialog has to call off the closing as well: had the window gone on to
    // close, the changes would be lost without a copy.
    other.provider.answers.push_back(Dismiss());
    QVERIFY(!other.window.close());
    QVERIFY(other.window.isWindowModified());
}

void EditorTest::asksBeforeSavingOverAFileChangedElsewhere()
{
    QTemporaryDir folder;
    const QString path = CopyOfSample(folder);
    Rig rig;
    QVERIFY(rig.window.Open(Path(path)));
    rig.Set(0, 1, QStringLiteral("変えた答え"));
    const auto changeElsewhere = [&path](const QByteArray& bytes) { WriteBytes(path, bytes); };

    // Cancelled: the other program's version stays.
    changeElsewhere(ReadBytes(SamplePath()) + "\r\n");
    rig.provider.answers.push_back(Press(QMessageBox::Cancel));
    QVERIFY(!rig.window.Save());
    QCOMPARE(rig.Messages().back(),
             QStringLiteral("「") + QDir::toNativeSeparators(path) +
                 QStringLiteral("」は、開いた後にほかのプログラムで書き換えられています。上書きすると、"
                                "その変更は失われます。"));
    // The file still has the two added bytes, so the cancelled save wrote nothing.
    QCOMPARE(ReadBytes(path), ReadBytes(SamplePath()) + "\r\n");

    // Saved under another name: neither file is lost.
    const QString other = folder.filePath(QStringLiteral("別名.dat"));
    // The button in the box leads to a file dialog, so two answers are queued. Save then succeeds
    // under the new name.
    rig.provider.answers.push_back(PressButton(QStringLiteral("別名で保存(&A)...")));
    rig.provider.answers.push_back(Choose(other));
    QVERIFY(rig.window.Save());
    QCOMPARE(ReadBytes(path), ReadBytes(SamplePath()) + "\r\n");
    QVERIFY(dat::ReadQuestionBytes(ReadBytes(other).toStdString()).Accepted());

    // Written over when the author says so; then nothing to ask until the
    // file changes again, since it was last saved.
    rig.window.Open(Path(path)); // the check record no longer matches: it says so
    rig.provider.answers.clear();
    // The file was read with its two extra bytes; now it has the sample's own, so it differs from
    // what the window opened and the next save has to ask.
    changeElsewhere(ReadBytes(SamplePath()));
    rig.Set(0, 1, QStringLiteral("変えた答え"));
    const std::size_t before = rig.provider.shown.size();
    rig.provider.answers.push_back(PressButton(QStringLiteral("上書き(&O)")));
    QVERIFY(rig.window.Save());
    QCOMPARE(rig.provider.shown.size(), before + 1);
    // The file is in code page 932, so the answer is looked for in those bytes; the UTF-8 of this
    // source would not be found.
    QVERIFY(ReadBytes(path).contains(testing::Sjis("変えた答え").c_str()));
    rig.Set(0, 1, QStringLiteral("また変えた答え"));
    QVERIFY(rig.window.Save());
    // No further box: after its own save the editor compares with what it wrote, not with what it
    // first opened.
    QCOMPARE(rig.provider.shown.size(), before + 1);
    changeElsewhere(ReadBytes(SamplePath()));
    rig.Set(0, 1, QStringLiteral("三度目"));
    rig.provider.answers.push_back(Press(QMessageBox::Cancel));
    QVERIFY(!rig.window.Save());
    // The wording follows the last contact with the file: here it speaks of a change after saving,
    // while the first box spoke of one after opening.
    QVERIFY(rig.Messages().back().contains(QStringLiteral("保存した後に")));
}

void EditorTest::insertsDeletesAndMovesQuestionsAndSwapsAnswers()
{
    Rig rig;
    QVERIFY(rig.window.Open(Path(SamplePath())));
    const QList<QStringList> sample = Cells(rig.model());
    QUndoStack& undo = rig.window.Undo();

    // Twenty questions always: no room while the last one is written.
    rig.window.Table().GoTo(2, 0);
    rig.provider.answers.push_back(Press(QMessageBox::Ok));
    rig.window.InsertQuestion();
    // The refused insert leaves the cells as they were and, as the count of steps after the
    // deletion shows, no step to undo.
    QCOMPARE(Cells(rig.model()), sample);
    QCOMPARE(rig.Messages().size(), 1);

    // Deleted: the rest move up, an empty question comes last.
    rig.window.DeleteQuestion();
    // The cursor is still on row 2. Taking that row out moves the later ones up, and the new last
    // question has empty texts and points of 0, as in a new quiz.
    QList<QStringList> expected = sample;
    expected.removeAt(2);
    expected.append({"", "", "", "", "0", "0", "0"});
    QCOMPARE(Cells(rig.model()), expected);
    QCOMPARE(undo.count(), 1);

    // With the last one empty there is room: an empty question at the
    // cursor, the rest down.
    rig.window.Table().GoTo(5, 3);
    rig.window.InsertQuestion();
    // The same steps on the expected list: a new row at 5 pushes the rest down, and the empty row
    // at the end drops off, so there are twenty again.
    expected.insert(5, {"", "", "", "", "0", "0", "0"});
    expected.removeLast();
    QCOMPARE(Cells(rig.model()), expected);

    // Moved by its keys, the cursor with it.
    rig.window.show();
    QVERIFY(WaitActive(rig.window));
    rig.window.Table().GoTo(7, 2);
    // Alt+Up exchanges the question with the one above, here rows 6 and 7. The cursor goes with it
    // and keeps its column, so the key can be pressed again to move it further.
    QTest::keyClick(&rig.window.Table(), Qt::Key_Up, Qt::AltModifier);
    expected.swapItemsAt(6, 7);
    QCOMPARE(Cells(rig.model()), expected);
    QCOMPARE(rig.window.Table().currentIndex(), rig.model().index(6, 2));

    // An answer and its points change places with the one to the right.
    rig.window.Table().GoTo(9, 5); // answer 2's points
    QTest::keyClick(&rig.window.Table(), Qt::Key_Right, Qt::AltModifier);
    // Whether the cursor is on the answer or on its points, both pairs change places: columns 2
    // and 3 for the texts, 5 and 6 for the points. Otherwise an answer would end up with another
    // one's points.
    std::swap(expected[9][2], expected[9][3]);
    std::swap(expected[9][5], expected[9][6]);
    QCOMPARE(Cells(rig.model()), expected);
    QCOMPARE(rig.window.Table().currentIndex(), rig.model().index(9, 6));
    // None beyond the third.
    QTest::keyClick(&rig.window.Table(), Qt::Key_Right, Qt::AltModifier);
    QCOMPARE(Cells(rig.model()), expected);

    // Each was one step.
    QCOMPARE(undo.count(), 4);
    for (int step = 0; step < 4; ++step)
        undo.undo();
    QCOMPARE(Cells(rig.model()), sample);
}

void EditorTest::findsAndReplacesInQuestionsAndAnswers()
{
    Rig rig;
    rig.Set(0, 2, QStringLiteral("犬と猫"));
    rig.Set(4, 0, QStringLiteral("大きな犬"));
    // A point that reads 1, set so that the later search for 1 has something to pass over. No
    // question or answer contains that digit.
    rig.Set(4, 5, QStringLiteral("1"));
    rig.Set(9, 3, QStringLiteral("Dog, dog"));
    rig.Set(9, 4, QStringLiteral("3"));
    editor::FindReplaceDialog& finder = rig.window.Finder();
    editor::QuizTableView& table = rig.window.Table();
    const auto current = [&table] { return QPoint(table.currentIndex().column(), table.currentIndex().row()); };

    // Ctrl+F: forward round the table's end, back with Shift+F3; points
    // are never looked in.
    rig.window.findChild<QAction*>(QStringLiteral("findAction"))->trigger();
    QVERIFY(finder.isVisible());
    QVERIFY(!finder.ReplaceField()->isVisible());
    finder.FindField()->setText(QStringLiteral("犬"));
    // The search starts from the cursor. From the top it finds column 2 of row 0, then column 0 of
    // row 4, and then goes round to the first again. The points compared are column first, then
    // row.
    table.GoTo(0, 0);
    finder.FindNext(true);
    QCOMPARE(current(), QPoint(2, 0));
    finder.FindNext(true);
    QCOMPARE(current(), QPoint(0, 4));
    finder.FindNext(true);
    QCOMPARE(current(), QPoint(2, 0));
    rig.window.findChild<QAction*>(QStringLiteral("findPreviousAction"))->trigger();
    QCOMPARE(current(), QPoint(0, 4));
    finder.FindField()->setText(QStringLiteral("1"));
    finder.FindNext(true);
    // Nothing found: the cursor stays where it was, although a point reads 1, and the status bar
    // says so.
    QCOMPARE(current(), QPoint(0, 4));
    QCOMPARE(rig.window.statusBar()->currentMessage(), QStringLiteral("「1」は見つかりませんでした。"));

    // Ctrl+H: case as asked; one cell, then all of them, each one step.
    rig.window.findChild<QAction*>(QStringLiteral("replaceAction"))->trigger();
    QVERIFY(finder.ReplaceField()->isVisible());
    finder.FindField()->setText(QStringLiteral("dog"));
    finder.ReplaceField()->setText(QStringLiteral("cat"));
    // With the case observed, only the second word of "Dog, dog" matches, so the result is "Dog,
    // cat".
    finder.CaseField()->setChecked(true);
    table.GoTo(9, 3);
    // The texts set above are steps as well, so the later counts are taken relative to this one.
    const int steps = rig.window.Undo().count();
    finder.ReplaceCurrent();
    QCOMPARE(rig.model().Text(9, 3), std::string("Dog, cat"));
    QCOMPARE(rig.window.Undo().count(), steps + 1);
    finder.CaseField()->setChecked(false);
    finder.FindField()->setText(QStringLiteral("犬"));
    finder.ReplaceField()->setText(QStringLiteral("いぬ"));
    finder.ReplaceAll();
    QCOMPARE(rig.model().Text(0, 2), std::string("いぬと猫"));
    QCOMPARE(rig.model().Text(4, 0), std::string("大きないぬ"));
    // The message counts cells. Both changes together are a single step, with a name of its own in
    // the undo list.
    QCOMPARE(rig.window.statusBar()->currentMessage(),
             QStringLiteral("2個のセルで、「犬」を「いぬ」に置き換えました。"));
    QCOMPARE(rig.window.Undo().count(), steps + 2);
    QCOMPARE(rig.window.Undo().undoText(), QStringLiteral("すべて置換"));
    rig.window.Undo().undo();
    QCOMPARE(rig.model().Text(0, 2), std::string("犬と猫"));
    QCOMPARE(rig.model().Text(4, 0), std::string("大きな犬"));
    // Never a point: "3" stays whatever is replaced.
    finder.FindField()->setText(QStringLiteral("3"));
    finder.ReplaceField()->setText(QStringLiteral("三"));
    finder.ReplaceAll();
    QCOMPARE(rig.model().Text(9, 4), std::string("3"));
}

void EditorTest::keepsTheLastTenFilesOpenedOrSaved()
{
    QTemporaryDir folder;
    QStringList paths;
    // Eleven files for a list of ten, so the oldest has to drop out. The & in the names tests that
    // a menu shows it as a character and not as the mark of an access key.
    for (int n = 1; n <= 11; ++n)
        paths.append(CopyOfSample(folder, QStringLiteral("問題%1&.dat").arg(n)));
    const auto listed = [](Rig& rig) {
        QStringList entries;
        for (QAction* action : rig.window.findChild<QMenu*>(QStringLiteral("recentMenu"))->actions())
            if (!action->isSeparator())
                entries.append(action->text());
        return entries;
    };
    {
        Rig rig;
        // The last entry clears the list. The settings outlast a window, so files opened by
        // earlier tests may still be listed.
        rig.window.findChild<QMenu*>(QStringLiteral("recentMenu"))->actions().back()->trigger();
        QCOMPARE(listed(rig), QStringList{QStringLiteral("（まだありません）")});
        for (const QString& path : paths)
            QVERIFY(rig.window.Open(Path(path)));
        // Saved under another name, that one comes first.
        const QString saved = folder.filePath(QStringLiteral("保存した.dat"));
        rig.provider.answers.push_back(Choose(saved));
        QVERIFY(rig.window.SaveAs());
        // The saved file is the twelfth, at index 11; 問題n is at index n - 1. The block ends here,
        // so the first editor is gone before the next one reads the settings.
        paths.append(saved);
    }
    // Stored with the settings: the next start lists them, newest first.
    Rig rig;
    const QStringList entries = listed(rig);
    QCOMPARE(entries.size(), 11); // ten and 一覧を消す
    const QString where = QStringLiteral("（%1）").arg(QDir::toNativeSeparators(folder.path()));
    QCOMPARE(entries[0], QStringLiteral("&1 保存した.dat") + where);
    QCOMPARE(entries[1], QStringLiteral("&2 問題11&&.dat") + where);
    // The list runs backwards from the newest: the saved file, then 問題11 down to 問題3, which is the
    // tenth. Its access key is the 0 of 10, and the & of the name is doubled to show as one.
    QCOMPARE(entries[9], QStringLiteral("1&0 問題3&&.dat") + where);
    QCOMPARE(entries[10], QStringLiteral("一覧を消す(&C)"));

    // Chosen: opened; gone from the disk: taken off with a word.
    rig.window.findChild<QAction*>(QStringLiteral("recentFile3"))->trigger();
    // The third entry is 問題10, at index 9. Opening it puts it at the top, so the order is now
    // 問題10, the saved file, 問題11, 問題9.
    QCOMPARE(rig.window.QuestionFilePath(), Path(paths[9]));
    QVERIFY(QFile::remove(paths[8]));
    rig.provider.answers.push_back(Press(QMessageBox::Ok));
    // After that change the fourth entry is 問題9, the file at index 8 that has just been removed.
    rig.window.findChild<QAction*>(QStringLiteral("recentFile4"))->trigger();
    QCOMPARE(rig.Messages().back(), QStringLiteral("「%1」が見つからないため、最近使ったファイルの一覧から外しました。")
                                        .arg(QDir::toNativeSeparators(paths[8])));
    QCOMPARE(rig.window.QuestionFilePath(), Path(paths[9]));
    QCOMPARE(rig.window.Recent().Paths().size(), std::size_t{9});
    // A further editor, started while this one is still open, has the same list: the removal was
    // stored at once and not when the window closed.
    Rig next;
    QCOMPARE(next.window.Recent().Paths(), rig.window.Recent().Paths());
    QCOMPARE(rig.provider.unexpected, 0);
}

void EditorTest::printsTheQuizWithItsChartAndPreviewsIt()
{
    QTemporaryDir folder;
    // Declared before the rig, which is given a pointer to it, so it is still there when the rig
    // is destroyed.
    PdfPrinters printers;
    Rig rig({}, &printers);
    QVERIFY(rig.window.Open(Path(SamplePath())));
    // Looks like markup on purpose: the printed page has to show the tags as text, not set the
    // word in bold.
    rig.Set(2, 1, QStringLiteral("印刷する<b>答え</b>"));
    // The chart is part of what is printed, so the count has to be finished first.
    QVERIFY(rig.Counted());

    // No printer: said, nothing printed.
    rig.provider.answers.push_back(Press(QMessageBox::Ok));
    QVERIFY(!rig.window.Print());
    QCOMPARE(rig.Messages().back(), Q(editor::QuizPrintTexts::NoPrinter));

    printers.path = folder.filePath(QStringLiteral("quiz.pdf"));
    QVERIFY(rig.window.Print());
    const QByteArray pdf = ReadBytes(printers.path);
    QVERIFY(pdf.startsWith("%PDF"));
    // Counts the page objects in the PDF. The line end in the pattern matters: without it /Type
    // /Pages, the node that lists them, would be counted as a page.
    const qsizetype pages = pdf.count("/Type /Page\n");
    QVERIFY2(pages >= 2, qPrintable(QString::number(pages)));
#ifdef ORDAVIA_PDFTOTEXT
    QProcess reader;
    reader.start(QStringLiteral(ORDAVIA_PDFTOTEXT),
                 {QStringLiteral("-enc"), QStringLiteral("UTF-8"), printers.path, QStringLiteral("-")});
    QVERIFY(reader.waitForFinished(30000));
    // The extracted text can have blanks where the layout has gaps, so they are removed here, and
    // from the quiz's own text before it is looked for.
    const QString text = QString::fromUtf8(reader.readAllStandardOutput()).remove(QLatin1Char(' '));
    const editor::QuizModel& model = rig.model();
    for (const QString& expected :
         {QStringLiteral("公平な判断.dat"), QStringLiteral("問題の一覧"), QStringLiteral("問1"), QStringLiteral("問20"),
          ui::FromUtf8(model.Text(0, 0)).remove(QLatin1Char(' ')),
          QStringLiteral("答え1（%1点）").arg(ui::FromUtf8(model.Text(0, 4))), QStringLiteral("印刷する<b>答え</b>"),
          QStringLiteral("クイズの結果"), QStringLiteral("最高100点（%1）").arg(Q(LevelTitleTable[10]))})
        QVERIFY2(text.contains(expected), qPrintable(expected + QStringLiteral(" in: ") + text));
#endif

    // The preview: the same pages, in a window that fits the screen.
    QString title;
    int previewPages = 0;
    bool fits = false;
    // Runs while ShowPrintPreview is still in progress, so it may write to the locals it holds by
    // reference.
    rig.provider.answers.push_back([&](QDialog& dialog) {
        title = dialog.windowTitle();
        auto* widget = dialog.findChild<QPrintPreviewWidget*>();
        if (widget != nullptr) {
            // The pages are laid out when the preview is updated, so this has to come before they
            // are counted.
            widget->updatePreview();
            previewPages = widget->pageCount();
        }
        // boundedTo takes the smaller width and the smaller height of the two sizes. It equals the
        // dialog's own size only if the dialog is no larger than the screen in either direction.
        fits = dialog.screen()->availableGeometry().size().boundedTo(dialog.size()) == dialog.size();
        return int(QDialog::Rejected);
    });
    rig.window.ShowPrintPreview();
    QCOMPARE(title, QStringLiteral("印刷プレビュー"));
    QCOMPARE(previewPages, pages);
    QVERIFY(fits);
    QCOMPARE(rig.provider.unexpected, 0);
}

void EditorTest::makesFullWidthPointsHalfWidth()
{
    Rig rig;
    rig.Set(0, 4, QStringLiteral("５"));
    rig.Set(0, 5, QStringLiteral("－０．５"));
    rig.Set(0, 6, QStringLiteral("五"));
    QCOMPARE(rig.window.Model().Checks().Count(dat::Severity::Problem), 3);
    rig.window.Table().selectAll();
    rig.window.findChild<QAction*>(QStringLiteral("halfWidthAction"))->trigger();
    QCOMPARE(rig.model().Text(0, 4), std::string("5"));
    // The sign, the digits and the point each have a full-width form, and all of them have to
    // change for the text to read as a number.
    QCOMPARE(rig.model().Text(0, 5), std::string("-0.5"));
    QCOMPARE(rig.model().Text(0, 6), std::string("五")); // no number in any form
    QCOMPARE(rig.window.Model().Checks().Count(dat::Severity::Problem), 1);
    // The command changed two cells in one step, so one undo brings back the full-width digits.
    rig.window.Undo().undo();
    QCOMPARE(rig.model().Text(0, 4), std::string("５"));
}

void EditorTest::triesASheetAsTheGamePlaysIt()
{
    // 0.1 and nine times 1.1: a hair below 10 whatever the answers, which
    // the board shows as 10 and the game rates 小学生.
    QGuiApplication::clipboard()->setText(QStringLiteral("0.1\t0.1\t0.1\n") +
                                          QStringLiteral("1.1\t1.1\t1.1\n").repeated(9) +
                                          QStringLiteral("0\t0\t0\n").repeated(9) + QStringLiteral("0\t3\t50\n"));
    Rig rig;
    rig.window.Table().GoTo(0, FirstPointsColumn);
    rig.window.Table().Paste();
    editor::TrialPanel& trial = rig.window.Trial();
    trial.SetAnswers(QStringLiteral("1").repeated(20));
    // Adds up the points as the game does, one question after another, to have the same rounding.
    // Writing 10 here, or 0.1 + 9 * 1.1, would not test the same value.
    double held = 0.1;
    for (int question = 0; question < 9; ++question)
        held = held + 1.1;
    LevelTexts titles;
    LevelTexts comments;
    QCOMPARE(Rate(held, titles, comments), 0);
    // When the displayed score and the exact value fall on different sides of a level, the line
    // also gives the value held, with the 17 digits that identify a double.
    QCOMPARE(trial.ScoreText(), QStringLiteral("10点（内部の値は%1）").arg(held, 0, 'g', 17));
    QCOMPARE(trial.LevelText(), Q(titles[0]));
    QCOMPARE(trial.CommentText(), Q(comments[0]));
    QCOMPARE(trial.CodeText(), QStringLiteral("ハンドル名を入れると表示します"));
    trial.SetHandleName(QStringLiteral("T"));
    QCOMPARE(trial.CodeText(), Q(dat::EscapedCode(ResultCode("T", held))));

    // The last answer clicked round to the third: 50 more.
    QTest::mouseClick(trial.AnswerButton(19), Qt::LeftButton);
    // The first click goes from answer 1 to 2, the second to 3, which is worth 50 points in the
    // last question.
    QCOMPARE(trial.Answers(), QStringLiteral("1").repeated(19) + QStringLiteral("2"));
    QTest::mouseClick(trial.AnswerButton(19), Qt::LeftButton);
    QCOMPARE(trial.AnswerButton(19)->text(), QStringLiteral("3"));
    // Called to fill in the texts for the new score. The level itself is compared below with title
    // 6, since the total is about 60.
    Rate(held + 50, titles, comments);
    QCOMPARE(trial.ScoreText(), QStringLiteral("60点"));
    QCOMPARE(trial.LevelText(), Q(titles[6]));

    // A changed point plays again at once; 40 more rounds the hair away.
    rig.Set(19, 6, QStringLiteral("40"));
    // Doubles lie further apart near 50 than near 10, so the small difference is lost in the
    // rounding and the sum is exactly 50. The inner value then has no need to be shown, and the
    // level is the one that starts at 50.
    QCOMPARE(held + 40, 50.0);
    QCOMPARE(trial.ScoreText(), QStringLiteral("50点"));
    QCOMPARE(trial.LevelText(), Q(titles[5]));
    // 50 less 32 is a control character of the code, which shows as its
    // picture, as ordavia-dat code shows it: "84" and U+2412, then "2".
    QCOMPARE(trial.CodeText(), QStringLiteral("84\u24122"));
}

void EditorTest::countsAwayFromTheWindowAndDropsAStaleCount()
{
    Rig rig;
    rig.window.show();
    QVERIFY(WaitActive(rig.window));
    // A count that waits until it is let go, whatever it is told.
    std::atomic<bool> release = false;
    std::atomic<int> started = 0;
    std::atomic<bool> onOtherThread = true;
    const std::thread::id window = std::this_thread::get_id();
    // Ignores its stop token, unlike the one in the text rows: the older count runs to its end,
    // and it is up to the counter to drop the result. The flag and the number are atomic because
    // the function runs in another thread.
    rig.window.Counter().SetCountFunction([&](const QuestionTable& table, std::stop_token) {
        onOtherThread = onOtherThread && std::this_thread::get_id() != window;
        ++started;
        while (!release)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        return dat::CountSheets(table);
    });
    // Watches from before the first change, so that a result delivered for the older quiz would be
    // caught.
    QSignalSpy counted(&rig.window.Counter(), &editor::SheetCounter::Counted);
    rig.Set(0, FirstPointsColumn, QStringLiteral("7"));
    QVERIFY(QTest::qWaitFor([&started] { return started == 1; }, 5000));
    QVERIFY(rig.window.Counter().Counting());

    // While it counts, a key reaches the table as soon as the window's
    // thread turns to its events.
    editor::QuizTableView& table = rig.window.Table();
    table.GoTo(3, 1);
    // Posted and not sent, so that it waits its turn in the queue like a real key. Qt deletes a
    // posted event itself, hence the new without a delete.
    QCoreApplication::postEvent(&table, new QKeyEvent(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier));
    QCoreApplication::processEvents();
    QCOMPARE(table.currentIndex(), rig.model().index(4, 1));
    QVERIFY(rig.window.Counter().Counting());
    QVERIFY(QTest::qWaitFor([&rig] { return rig.window.Outcome().SaysCounting(); }, 5000));

    // A newer quiz: the older count, ending all the same, is dropped.
    rig.Set(1, FirstPointsColumn, QStringLiteral("9"));
    // Let go only after the newer quiz has been set, so the older count ends when its result is
    // already out of date.
    release = true;
    QVERIFY(rig.Counted());
    // Two counts were started, but only the newer one may report. A second signal would mean that
    // the stale figures had reached the panel, if only for a moment.
    QCOMPARE(counted.size(), 1);
    QVERIFY(onOtherThread);
    QCOMPARE(started, 2);
    const dat::SheetCounts latest = dat::CountSheets(rig.window.Model().Checks().Table()).value();
    // The highest total is 7 + 9 = 16 for the newer quiz. The older one, without the 9, would give
    // 7.
    QCOMPARE(rig.window.Outcome().Counts().highest, 16.0);
    for (int level = 0; level < LevelCount; ++level)
        QCOMPARE(rig.window.Outcome().Counts().levels[static_cast<std::size_t>(level)].sheets,
                 latest.levels[static_cast<std::size_t>(level)].sheets);
    QVERIFY(!rig.window.Outcome().SaysCounting());
}

// Run once more on a laptop's screen less its panel (laptop-screen.json),
// where the default size would not fit.
void EditorTest::opensWithinTheScreen()
{
    Rig rig;
    const QSize room = rig.window.screen()->availableSize();
    // On a screen smaller than the window's least size no placement could succeed, so the test is
    // skipped there and not failed.
    if (rig.window.minimumSizeHint().width() > room.width() || rig.window.minimumSizeHint().height() > room.height())
        QSKIP("The screen is smaller than the editor at its smallest.");
    rig.window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&rig.window));
    // The frame with its title bar has to fit too, not just the contents. It is waited for, since
    // the window's place and frame may be settled only after it first shows.
    QVERIFY(QTest::qWaitFor(
        [&rig] { return rig.window.screen()->availableGeometry().contains(rig.window.frameGeometry()); }));
    // The status bar with its counts is in view.
    const QRect counts(rig.window.findChild<QLabel*>(QStringLiteral("problemCounts"))->mapTo(&rig.window, QPoint(0, 0)),
                       rig.window.findChild<QLabel*>(QStringLiteral("problemCounts"))->size());
    QVERIFY(rig.window.rect().contains(counts));
    QVERIFY(rig.window.statusBar()->isVisible());
}

// Run once more on the laptop's screens (laptop-screen*.json): each box,
// the longest ones included, and the find dialog, with their buttons, on
// the screen; a text taller than it scrolls.
void EditorTest::everyBoxFitsTheScreen()
{
    QTemporaryDir folder;
    // A source with 300 lines that the table cannot hold, each told.
    QString lines = QStringLiteral("問題1\t答えA\t答えB\t答えC\t0\t3\t5\n");
    for (int n = 0; n < 300; ++n)
        lines += QStringLiteral("列の足りない行%1\t答え\n").arg(n);
    const QString source = folder.filePath(QStringLiteral("長い.txt"));
    WriteBytes(source, lines.toUtf8());

    Rig rig;
    rig.window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&rig.window));
    const QRect room = rig.window.screen()->availableGeometry();
    // Collected for all the boxes and reported together at the end, so one run names each box that
    // does not fit.
    QStringList misfits;
    // Used as the answer to a box: it shows the dialog for real, measures it and hides it again.
    // It holds its two locals by reference, which is sound because the boxes are all answered
    // before this test returns.
    const auto measure = [&room, &misfits](QDialog& dialog) {
        dialog.show();
        if (!QTest::qWaitForWindowExposed(&dialog))
            misfits.append(dialog.windowTitle() + QStringLiteral(": never shown"));
        // Lets the events that are due run, so that the layout is settled before the sizes are
        // read.
        QTest::qWait(0);
        if (!room.contains(dialog.frameGeometry()))
            misfits.append(QStringLiteral("%1: %2 pixels from %3 beyond %4 to %5")
                               .arg(dialog.windowTitle(), QString::number(dialog.frameGeometry().height()),
                                    QString::number(dialog.frameGeometry().top()), QString::number(room.top()),
                                    QString::number(room.bottom())));
        // A text that scrolls takes much of the screen, not a few lines.
        if (const auto* scroll = dialog.findChild<QWidget*>(QStringLiteral("messageScroll"));
            scroll != nullptr && scroll->height() < room.height() / 4)
            misfits.append(
                QStringLiteral("%1: its text shows %2 of %3 pixels")
                    .arg(dialog.windowTitle(), QString::number(scroll->height()), QString::number(room.height())));
        // A dialog can fit the screen while a button lies outside the dialog itself, so the
        // visible buttons are checked against the dialog's own area.
        for (QAbstractButton* button : dialog.findChildren<QAbstractButton*>())
            if (button->isVisible() && !dialog.rect().contains(QRect(button->mapTo(&dialog, QPoint()), button->size())))
                misfits.append(dialog.windowTitle() + QStringLiteral(": button ") + button->text() +
                               QStringLiteral(" out of sight"));
        dialog.hide();
        return int(QDialog::Accepted);
    };
    for (const char* action : {"guideAction", "keysAction", "aboutAction"}) {
        rig.provider.answers.push_back(measure);
        rig.window.findChild<QAction*>(QLatin1String(action))->trigger();
    }
    rig.provider.answers.push_back(measure);
    QVERIFY(rig.window.Open(Path(source)));
    // Three boxes from the help menu and one for the source. A smaller number would mean that a
    // box was not measured.
    QCOMPARE(rig.provider.shown.size(), std::size_t{4});
    QVERIFY(rig.provider.shown.back().text.contains(QStringLiteral("301行目")));

    // The find dialog is not answered by the provider like the boxes, so it is opened and measured
    // by itself.
    rig.window.Finder().Open(true);
    QVERIFY(QTest::qWaitForWindowExposed(&rig.window.Finder()));
    if (!room.contains(rig.window.Finder().frameGeometry()))
        misfits.append(QStringLiteral("find dialog"));
    QVERIFY2(misfits.isEmpty(), qPrintable(misfits.join(QStringLiteral("; "))));
}

// At the least width its dock gives it, the chart's last column still
// holds its widest share, "到達できません" in italic: nothing is drawn
// against its right edge, where a cut text would end.
void EditorTest::chartShowsEveryShareWholeAtItsLeastWidth()
{
    editor::LevelChart chart;
    dat::SheetCounts counts;
    counts.levels[0].sheets = 1; // the rest unreached
    chart.SetCounts(counts);
    chart.resize(chart.minimumSizeHint());
    const QImage drawn = chart.grab().toImage();
    // The colour of the background, taken from the bottom right corner, where nothing is drawn.
    // Any other colour further up that last column of pixels means that a text reaches the edge.
    const QRgb ground = drawn.pixel(drawn.width() - 1, drawn.height() - 1);
    for (int y = 0; y < drawn.height(); ++y)
        QVERIFY2(drawn.pixel(drawn.width() - 1, y) == ground,
                 qPrintable(QStringLiteral("drawn at the edge, %1").arg(y)));
}

void EditorTest::showsCutAndGarbledCellsWhole()
{
    Rig rig;
    rig.window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&rig.window));
    const QString longAnswer = QStringLiteral("とても長い答え").repeated(30);
    rig.Set(0, 1, longAnswer);
    rig.Set(1, 1, QStringLiteral("短い"));
    // The literal is split before the b, because b is a hexadecimal digit and \x07b would be read
    // as one longer escape.
    rig.Set(2, 0,
            QStringLiteral("a\x1B]0;x\x07"
                           "b"));
    editor::QuizTableView& table = rig.window.Table();
    // Cut in the table: the whole text, in lines.
    const QString tip = table.ToolTipAt(0, 1);
    // The tip breaks the long text into lines, so the line ends are taken out before the
    // comparison. The whole answer has to be at its end; notes on the cell may come before it.
    QVERIFY2(QString(tip).remove(QLatin1Char('\n')).endsWith(longAnswer), qPrintable(tip));
    QVERIFY(tip.contains(QLatin1Char('\n')));
    // A short answer without a note needs no tip: what the table shows is already all of it.
    QVERIFY(table.ToolTipAt(1, 1).isEmpty());
    // Control characters show escaped, in the cell and its note alike.
    QCOMPARE(rig.Text(2, 0), QStringLiteral("a\\x1B]0;x\\x07b"));
    QVERIFY(table.ToolTipAt(2, 0).contains(QStringLiteral("\\x1B")));
    QVERIFY(!table.ToolTipAt(2, 0).contains(QChar(0x1B)));
    // Editing it gives the text as it is.
    QCOMPARE(rig.model().data(rig.model().index(2, 0), Qt::EditRole).toString(), QStringLiteral("a\x1B]0;x\x07"
                                                                                                "b"));
}

void EditorTest::saveDialogsSuggestTheQuizsOwnName()
{
    QTemporaryDir folder;
    const QString source = folder.filePath(QStringLiteral("クイズ.txt"));
    // Makes a source from the sample itself, so that it opens without problems and Save goes
    // straight to the file dialog.
    WriteBytes(
        source,
        QByteArray(dat::DumpSource(dat::ReadQuestionBytes(ReadBytes(SamplePath()).toStdString()).table).text.c_str()));
    Rig rig;
    QVERIFY(rig.window.Open(Path(source)));
    // Makes an answer that notes the name already filled in and then cancels. The string is held
    // by reference and has to outlive the answer, and the cancelled dialog makes the save return
    // false.
    const auto suggested = [](QString& name) {
        return [&name](QDialog& dialog) {
            name = AnsweredInPlace(dialog).selectedFiles().value(0);
            return static_cast<int>(QDialog::Rejected);
        };
    };
    QString name;
    rig.provider.answers.push_back(suggested(name));
    QVERIFY(!rig.window.Save());
    // The suggestion takes the folder and the name of the open source and changes only the
    // extension, so that the author need not type it again.
    QCOMPARE(name, folder.filePath(QStringLiteral("クイズ.dat")));

    const QString made = CopyOfSample(folder, QStringLiteral("見本.dat"));
    QVERIFY(rig.window.Open(Path(made)));
    rig.provider.answers.push_back(suggested(name));
    // The same the other way round: for an export from a question file the suggestion ends in
    // .txt.
    QVERIFY(!rig.window.ExportSource());
    QCOMPARE(name, folder.filePath(QStringLiteral("見本.txt")));

#ifdef _WIN32
    // Opened by a path with backslashes, as a Windows command line gives it.
    Rig native;
    QVERIFY(native.window.Open(Path(QDir::toNativeSeparators(source))));
    native.provider.answers.push_back(suggested(name));
    QVERIFY(!native.window.Save());
    // The separators are made alike first, since only the folder and the name count here.
    QCOMPARE(QDir::fromNativeSeparators(name), folder.filePath(QStringLiteral("クイズ.dat")));
#endif
}

// Windows and other widgets need a QApplication, which this macro creates before it runs the
// slots. The include after it brings in what moc makes of the class, needed since Q_OBJECT stands
// in a source file and not in a header.
QTEST_MAIN(EditorTest)
#include "EditorTest.moc"
