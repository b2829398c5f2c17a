// Texts that look like markup, in every field of a quiz, in its file's name
// and in what the player types, read as their own characters in every place
// the game, the editor and the toolkit's file dialog show them: labels,
// buttons, tooltips, boxes, the preview's lines, the editor's cells, notes,
// list, status bar and title. Each names a named pipe beside the quiz,
// which nothing may ever open.

#include "FileBytes.h"
#include "MarkupTexts.h"
#include "ProgramHarness.h"
#include "TestQuizzes.h"

#include "BoardPreview.h"
#include "BoardView.h"
#include "EditorProgram.h"
#include "EditorWindow.h"
#include "FittedLabel.h"
#include "PaintedButton.h"
#include "PlainText.h"
#include "PreviewWindow.h"
#include "ProblemList.h"
#include "QuizModel.h"
#include "QuizTableView.h"

#include <QDir>
#include <QLineEdit>
#include <QStatusBar>
#include <QWindow>

using namespace ordavia;
using namespace ordavia::uitest;

namespace {

// Long enough that the board cuts it and its tooltip tells it whole.
const QString Filler(600, QChar(0x3042)); // あ

// The working folder, where a markup's relative name would be looked for,
// for as long as one test runs.
class WorkingFolder {
public:
    explicit WorkingFolder(const QString& folder) : before_(QDir::currentPath()) { QDir::setCurrent(folder); }
    ~WorkingFolder() { QDir::setCurrent(before_); }
    WorkingFolder(const WorkingFolder&) = delete;
    WorkingFolder& operator=(const WorkingFolder&) = delete;

private:
    QString before_;
};

// A folder of one test's own with the named pipe in it, the working folder
// while the test runs; a row's texts name the pipe by its address here.
struct PipeBeside {
    QTemporaryDir folder;
    FifoWatch fifo{folder.path()};
    WorkingFolder working{folder.path()};

    QString Filled(QString text) const
    {
        return text.replace(QLatin1String("@FOLDER@"),
                            QString(folder.path()).replace(QLatin1Char('/'), QLatin1String("%2F")));
    }

    // The same in a file's name, where Windows allows no ":" (the drive's
    // of the address): it stands as "_" there, as MarkupTexts has it.
    QString FilledName(const QString& name) const
    {
        QString filled = Filled(name);
#ifdef _WIN32
        filled.replace(QLatin1Char(':'), QLatin1Char('_'));
#endif
        return filled;
    }
};

// Twenty questions whose every text is `text` and more.
std::vector<testing::QuizQuestion> MarkupQuiz(const QString& text)
{
    std::vector<testing::QuizQuestion> quiz;
    for (int n = 1; n <= 20; ++n) {
        const std::string shown = (text + QString::number(n) + Filler).toStdString();
        quiz.push_back({shown, {shown, shown, shown}, {"1", "3", "5"}});
    }
    return quiz;
}

// The box's text as a reader takes it, the breaks between its lines (and
// a space where a line was broken) aside.
QString Unbroken(const QString& text)
{
    return QString(text).remove(QLatin1Char('\n')).remove(QLatin1Char(' '));
}

// Looks at a box as it shows, then answers it.
struct LookedAt {
    std::vector<LabelsSeen> boxes;

    ScriptedProvider::Answer Then(ScriptedProvider::Answer answer)
    {
        return [this, answer](QDialog& dialog) {
            boxes.push_back(LookAt(dialog));
            return answer(dialog);
        };
    }
};

// A box showed `text` (line breaks aside), and all of it plain.
bool Showed(const LabelsSeen& seen, const QString& text)
{
    return seen.plain && std::any_of(seen.texts.begin(), seen.texts.end(), [&text](const QString& shown) {
               return Unbroken(shown).contains(Unbroken(text));
           });
}

// A tooltip showed `text`, plain.
bool TipShows(QWidget& widget, QPoint at, const QString& text)
{
    QLabel* tip = RestPointer(widget, at);
    const bool shown = tip != nullptr && tip->textFormat() == Qt::PlainText && tip->text() == text;
    QToolTip::hideText();
    return shown;
}

} // namespace

class PlainTextTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { PrepareUiTests(); }

    void everyLabelShowsPlainText();
    void gameShowsEveryTextAsItStands_data();
    void gameShowsEveryTextAsItStands();
    void editorShowsEveryTextAsItStands_data();
    void editorShowsEveryTextAsItStands();
    void fileDialogsOwnBoxShowsATypedNameAsItStands();

private:
    void Rows();
};

void PlainTextTest::Rows()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("name");
    // The pipe's folder is each test's own: its address is filled in there.
    for (const MarkupText& markup : MarkupTexts(QStringLiteral("@FOLDER@/fifo")))
        QTest::newRow(markup.name) << markup.text << markup.inName;
}

// Once a program is made, every label is plain, whoever makes it and
// however: a label left to decide, the toolkit's own boxes and tooltips.
void PlainTextTest::everyLabelShowsPlainText()
{
    const ProgramHarness game;
    QVERIFY(ui::LabelsKeptPlain());
    const PipeBeside beside;

    QLabel label;
    label.setText(QStringLiteral("<img src=fifo>"));
    label.show();
    (void)label.grab();
    QCOMPARE(label.textFormat(), Qt::PlainText);
    QCOMPARE(label.text(), QStringLiteral("<img src=fifo>"));

    QToolTip::showText(label.mapToGlobal(QPoint(1, 1)), QStringLiteral("<b>x</b><img src=fifo>"), &label);
    QLabel* tip = nullptr;
    for (QWidget* top : QApplication::topLevelWidgets())
        if (top->inherits("QTipLabel") && top->isVisible())
            tip = static_cast<QLabel*>(top);
    QVERIFY(tip != nullptr);
    (void)tip->grab();
    QCOMPARE(tip->textFormat(), Qt::PlainText);
    QCOMPARE(tip->text(), QStringLiteral("<b>x</b><img src=fifo>"));
    QToolTip::hideText();

    ModalAnswerer answerer([](QWidget& box) {
        (void)box.grab();
        box.close();
    });
    QMessageBox::warning(nullptr, QStringLiteral("x"), QStringLiteral("<img src=fifo> を削除しますか?"));
    QVERIFY(answerer.Answered());
    QVERIFY(!beside.fifo.Opened());
}

void PlainTextTest::gameShowsEveryTextAsItStands_data()
{
    Rows();
}

void PlainTextTest::gameShowsEveryTextAsItStands()
{
    QFETCH(QString, text);
    QFETCH(QString, name);
    const PipeBeside beside;
    const QTemporaryDir& folder = beside.folder;
    text = beside.Filled(text);
    name = beside.FilledName(name);
    const QString quiz = WriteQuiz(folder.path(), name + QStringLiteral(".dat"), MarkupQuiz(text));

    ProgramHarness game(folder.path());
    LookedAt looked;
    game.Start();
    // The open dialog lists the quiz by its name.
    game.scripted.answers.push_back([&](QDialog& dialog) {
        (void)LookAt(dialog);
        return Choose(quiz)(dialog);
    });
    game.Press(BoardButton::Middle);
    QVERIFY(game.state.quizLoaded);
    game.Press(BoardButton::Left);

    // The question and the answers on the board, whole in their tooltips.
    const QString shown = text + QStringLiteral("1") + Filler;
    auto* question = static_cast<ui::FittedLabel*>(game.window.Widget(BoardElement::Question));
    QCOMPARE(question->text(), shown);
    QCOMPARE(question->textFormat(), Qt::PlainText);
    QCOMPARE(question->accessibleName(), shown);
    QVERIFY(question->Shown().cut);
    QCOMPARE(question->toolTip(), shown);
    QVERIFY(TipShows(*question, question->rect().center(), shown));
    for (BoardButton button : BoardButtons) {
        auto* answer = static_cast<ui::PaintedButton*>(game.window.Widget(ElementOf(button)));
        QCOMPARE(answer->accessibleName(), shown);
        QVERIFY(answer->ShownCaption().cut);
        QCOMPARE(answer->toolTip(), shown);
        QVERIFY(TipShows(*answer, answer->rect().center(), shown));
    }
    (void)game.window.grab();

    for (int n = 1; n <= 20; ++n)
        game.Press(BoardButton::Right);
    QCOMPARE(game.state.screen, Screen::Result);

    // The preview: the quiz's name and the typed name, whole in their
    // tooltips when the screen cuts them.
    const QString handleName = text + QString(200, QChar(0x25A0));
    game.scripted.answers.push_back(Type(handleName));
    game.Menu("previewAction");
    ui::PreviewWindow* preview = game.outputs.LoadedPreview();
    QVERIFY(preview != nullptr);
    QCOMPARE(preview->Line(PreviewLine::DataName)->text(), QStringLiteral("データ名：　") + name);
    auto* handleLine = static_cast<ui::PreviewLineBox*>(preview->Line(PreviewLine::HandleName));
    QCOMPARE(handleLine->text(), QStringLiteral("ハンドル名：　") + handleName);
    QCOMPARE(handleLine->accessibleName(), handleLine->text());
    QVERIFY(TipShows(*handleLine, handleLine->rect().center(), handleLine->text()));
    (void)preview->grab();
    preview->close();

    // The save over a file that is no result sheet asks, naming it; a save
    // into a folder that is not there says so, naming it.
    const QString kept = QDir(folder.path()).filePath(name + QStringLiteral(".txt"));
    WriteBytes(kept, "notes\n");
    game.scripted.answers.push_back(Choose(kept));
    game.scripted.answers.push_back(looked.Then(Press(QMessageBox::No)));
    game.Menu("saveResultAction");
    const QString missing = QDir(folder.path()).filePath(name + QStringLiteral("/result.txt"));
    game.scripted.answers.push_back(Choose(missing));
    game.scripted.answers.push_back(looked.Then(Press(QMessageBox::Ok)));
    game.Menu("saveResultAction");

    // A quiz whose point is the text is refused, quoting it.
    auto broken = MarkupQuiz(text);
    broken[2].points[1] = text.toStdString();
    const QString refused = WriteQuiz(folder.path(), name + QStringLiteral("-2.dat"), broken);
    game.scripted.answers.push_back(Choose(refused));
    game.scripted.answers.push_back(looked.Then(Press(QMessageBox::Ok)));
    game.Menu("openAction");

    QCOMPARE(game.scripted.unexpected, 0);
    QCOMPARE(looked.boxes.size(), std::size_t{3});
    // Each file named as the system writes its path.
    QVERIFY(
        Showed(looked.boxes[0],
               QStringLiteral("「%1」は、結果を保存したファイルではありません。").arg(QDir::toNativeSeparators(kept))));
    QVERIFY(Showed(looked.boxes[1], QStringLiteral("ファイル：") + QDir::toNativeSeparators(missing)));
    QVERIFY(
        Showed(looked.boxes[2],
               QStringLiteral("問題ファイル「%1」を読み込めませんでした。").arg(QDir::toNativeSeparators(refused))));
    QVERIFY(Showed(looked.boxes[2], QStringLiteral("数値ではありません：「%1").arg(text.left(40))));
    QCOMPARE(ReadBytes(kept), QByteArray("notes\n"));
    QVERIFY(!beside.fifo.Opened());
}

void PlainTextTest::editorShowsEveryTextAsItStands_data()
{
    Rows();
#ifndef _WIN32 // a name Windows allows no file to have
    QTest::newRow("a name that reads /dev/zero")
        << QStringLiteral("<b>x</b>") << QStringLiteral("<img src=file:%2Fdev%2Fzero>");
#endif
}

void PlainTextTest::editorShowsEveryTextAsItStands()
{
    QFETCH(QString, text);
    QFETCH(QString, name);
    const PipeBeside beside;
    const QTemporaryDir& folder = beside.folder;
    text = beside.Filled(text);
    name = beside.FilledName(name);
    const QString fileName = name + QStringLiteral(".dat");
    const QString quiz = WriteQuiz(folder.path(), fileName, MarkupQuiz(text));

    ScriptedProvider provider;
    editor::EditorProgram program{{provider, QString()}};
    editor::EditorWindow& window = program.window;
    program.Start();
    QVERIFY(window.Open(quiz.toStdString()));
    editor::QuizModel& model = window.Model();

    // The title, as the window system shows it.
    const QString programName = Q(editor::EditorWindowTexts::ProgramName);
    QCOMPARE(window.windowHandle()->title(), fileName + QStringLiteral(" - ") + programName);

    // A cell, and the note on a point that quotes it.
    const QString shown = text + QStringLiteral("1") + Filler;
    QCOMPARE(model.data(model.index(0, QuestionColumn), Qt::DisplayRole).toString(), shown);
    model.setData(model.index(0, FirstPointsColumn), text, Qt::EditRole);
    const QModelIndex point = model.index(0, FirstPointsColumn);
    const QString note = model.data(point, Qt::ToolTipRole).toString();
    QVERIFY2(note.contains(QStringLiteral("「") + text + QStringLiteral("」")), qPrintable(note));
    QCOMPARE(model.data(point, Qt::AccessibleDescriptionRole).toString(), note);
    window.Table().GoTo(0, FirstPointsColumn);
    QVERIFY(TipShows(*window.Table().viewport(), window.Table().visualRect(point).center(), note));
    QCOMPARE(window.statusBar()->currentMessage(), note.section(QLatin1Char('\n'), 0, 0));
    bool listed = false;
    for (int row = 0; row < window.Problems().count(); ++row)
        listed = listed || window.Problems().item(row)->text() == note.section(QLatin1Char('\n'), 0, 0);
    QVERIFY(listed);

    // The question on the game's board, whole in its tooltip.
    window.Table().GoTo(0, QuestionColumn);
    auto* board = static_cast<ui::FittedLabel*>(window.Preview().Board()->Widget(BoardElement::Question));
    QCOMPARE(board->text(), shown);
    QVERIFY(TipShows(*board, board->rect().center(), shown));
    (void)window.grab();
    QCOMPARE(window.windowHandle()->title(), fileName + QStringLiteral("* - ") + programName);

    // Ctrl+Q asks about the changes, naming the file; Cancel keeps them.
    auto* quit = window.findChild<QAction*>(QStringLiteral("quitAction"));
    QCOMPARE(quit->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Q));
    LookedAt looked;
    provider.answers.push_back(looked.Then(Press(QMessageBox::Cancel)));
    quit->trigger();
    QCOMPARE(looked.boxes.size(), std::size_t{1});
    QVERIFY(Showed(looked.boxes[0], QStringLiteral("「%1」への変更を保存しますか？").arg(fileName)));
    QVERIFY(window.isVisible());
    QVERIFY(window.isWindowModified());
    QCOMPARE(model.data(point, Qt::DisplayRole).toString(), text);
    QVERIFY(!beside.fifo.Opened());

    // A second editor told that this one has the file, quoting its name;
    // the recent files' entry naming it.
    {
        ScriptedProvider secondProvider;
        editor::EditorProgram second{{secondProvider, QString()}};
        LookedAt told;
        secondProvider.answers.push_back(told.Then(Press(QMessageBox::Cancel)));
        QVERIFY(!second.window.Open(quiz.toStdString()));
        QCOMPARE(told.boxes.size(), std::size_t{1});
        QVERIFY(
            Showed(told.boxes[0],
                   QStringLiteral("「%1」は、ほかの問題エディタで開かれています").arg(QDir::toNativeSeparators(quiz))));
    }
    const QString entry = window.findChild<QAction*>(QStringLiteral("recentFile1"))->text();
    QVERIFY2(
        entry.startsWith(QStringLiteral("&1 ") + QString(fileName).replace(QLatin1Char('&'), QStringLiteral("&&"))),
        qPrintable(entry));
    QVERIFY(!beside.fifo.Opened());
    window.Undo().setClean();
}

// The toolkit's file dialog tells of a name that is not there in a box of
// its own, quoting what the player typed.
void PlainTextTest::fileDialogsOwnBoxShowsATypedNameAsItStands()
{
    const PipeBeside beside;
    QFileDialog dialog;
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setDirectory(beside.folder.path());
    dialog.show();
    auto* name = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    QVERIFY(name != nullptr);
    name->setText(QStringLiteral("<img src=fifo>"));

    LabelsSeen seen;
    ModalAnswerer answerer([&seen](QWidget& box) {
        seen = LookAt(static_cast<QDialog&>(box));
        box.close();
    });
    QMetaObject::invokeMethod(&dialog, "accept"); // as its Open button does
    QVERIFY(answerer.Answered());
    QVERIFY(Showed(seen, QStringLiteral("<img src=fifo>")));
    QVERIFY(!beside.fifo.Opened());
}

QTEST_MAIN(PlainTextTest)
#include "PlainTextTest.moc"
