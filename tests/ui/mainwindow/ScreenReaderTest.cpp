// What a screen reader is given on the board: each screen told as it
// appears, by an object that the reader's focus is sent to while the
// keyboard stays on its button; the labels' text where a reader's review of
// the window finds it; and a cut answer shown whole while the keyboard is on
// it. What Orca itself speaks of them is tested under a real Orca
// (tests/ui/desktop/OrcaTest.cpp): the offscreen platform has no bridge to
// a reader.

#include "BoardReading.h"
#include "ProgramHarness.h"
#include "TestQuizzes.h"

#include "FittedLabel.h"
#include "PaintedButton.h"
#include "Rating.h"

#include <QAccessible>
#include <QScreen>

using namespace ordavia;
using namespace ordavia::uitest;

namespace {

// What the reader was last told: the one object of the board's window that
// the reader's focus is sent to while the keyboard stays where it is.
QWidget* Told(ui::MainWindow& window)
{
    const QList<QWidget*> told = window.findChildren<QWidget*>(QStringLiteral("announcement"));
    return told.size() == 1 ? told.front() : nullptr;
}

QString TellsNow(ui::MainWindow& window)
{
    QWidget* told = Told(window);
    return told != nullptr ? told->accessibleName() : QString();
}

} // namespace

class ScreenReaderTest : public QObject {
    Q_OBJECT

private:
    QTemporaryDir folder_;
    QString quizPath_;

    // The game started with the keyboard on its board, the title screen told.
    void Start(ProgramHarness& game)
    {
        game.Start();
        QVERIFY(WaitActive(game.window));
        QTRY_COMPARE(TellsNow(game.window), TitleReading(QStringLiteral("問題を開く")));
    }

private slots:
    void initTestCase()
    {
        PrepareUiTests();
        QVERIFY(folder_.isValid());
        quizPath_ = WriteQuiz(folder_.path(), QStringLiteral("quiz.dat"));
    }

    // Every screen is told once as it appears, in the order the board shows
    // it: the question's number before the question, the result's score
    // with its "点", each button after its key; the keyboard stays on its
    // button all the while.
    void eachScreenIsToldAsItAppears()
    {
        ProgramHarness game;
        Start(game);
        if (QTest::currentTestFailed())
            return;
        QWidget* left = game.window.Widget(BoardElement::LeftButton);
        QCOMPARE(QApplication::focusWidget(), left);

        QPointer<QWidget> title = Told(game.window);
        game.scripted.answers.push_back(Choose(quizPath_));
        game.Press(BoardButton::Middle); // a load changes nothing on the board
        QTest::qWait(50);
        QCOMPARE(Told(game.window), title.data());

        QTest::keyClick(&game.window, Qt::Key_1);
        for (int n = 1; n <= 20; ++n) {
            QTRY_COMPARE(TellsNow(game.window), QuestionReading(n));
            QCOMPARE(QApplication::focusWidget(), left);
            QTest::keyClick(&game.window, Qt::Key_3);
        }
        QTRY_COMPARE(TellsNow(game.window), FullMarksReading());
        QTest::keyClick(&game.window, Qt::Key_2);
        QTRY_COMPARE(TellsNow(game.window), TitleReading(QStringLiteral("データを開く")));
        QCOMPARE(QApplication::focusWidget(), left);
        QVERIFY(!Told(game.window)->isVisible());
    }

    // A reader speaks only the window that has the keyboard: the board
    // changed while another window has it is told once the board has it
    // again, and only then.
    void aBoardChangedElsewhereIsToldWhenItHasTheKeyboardAgain()
    {
        ProgramHarness game;
        Start(game);
        if (QTest::currentTestFailed())
            return;
        QPointer<QWidget> title = Told(game.window);
        const auto elsewhere = [&game] {
            auto other = std::make_unique<QWidget>();
            other->resize(80, 60);
            other->show();
            other->activateWindow();
            if (!WaitActive(*other))
                qWarning("the other window never had the keyboard");
            return other;
        };
        std::unique_ptr<QWidget> other = elsewhere();
        QVERIFY(!game.window.isActiveWindow());
        game.window.SetQuestionNumber(7);
        game.window.SetCaption(BoardElement::Question, "外で変わった問題");
        game.window.SetVisible(BoardElement::Question, true);
        QTest::qWait(50);
        QCOMPARE(Told(game.window), title.data());

        // The keyboard goes back to the board: the compositor gives it
        // back, or, where no window system does, the board asks for it.
        other.reset();
        game.window.activateWindow();
        QVERIFY(WaitActive(game.window));
        QTRY_VERIFY(TellsNow(game.window).contains(QStringLiteral("第7問（全20問）。外で変わった問題。")));
        QPointer<QWidget> changed = Told(game.window);
        other = elsewhere();
        other.reset();
        game.window.activateWindow();
        QVERIFY(WaitActive(game.window));
        QTest::qWait(50);
        QCOMPARE(Told(game.window), changed.data()); // nothing new to tell
    }

    // A reader's review of the window reads the labels as text: the whole
    // caption, cut or not, each character where it is drawn, left to right
    // on its line, and those behind a cut where its "…" is.
    void labelsGiveTheirTextWhereItIsDrawn_data()
    {
        QTest::addColumn<BoardElement>("element");
        QTest::addColumn<QString>("caption");
        QTest::newRow("question") << BoardElement::Question
                                  << QStringLiteral("電車の中で、お年寄りが立っています。\nあなたならどうしますか？");
        QTest::newRow("cut question") << BoardElement::Question << QString(400, QChar(0x554F));
        QTest::newRow("level, centred") << BoardElement::Level << Q(LevelTitleTable[10]);
    }

    void labelsGiveTheirTextWhereItIsDrawn()
    {
        QFETCH(BoardElement, element);
        QFETCH(QString, caption);
        ProgramHarness game;
        game.Start();
        QVERIFY(QTest::qWaitForWindowExposed(&game.window));
        game.window.SetCaption(element, caption.toStdString());
        game.window.SetVisible(element, true);
        auto* label = static_cast<ui::FittedLabel*>(game.window.Widget(element));
        QAccessibleTextInterface* text = QAccessible::queryAccessibleInterface(label)->textInterface();
        QVERIFY(text != nullptr);
        QCOMPARE(text->characterCount(), caption.size());
        QCOMPARE(text->text(0, text->characterCount()), caption);

        const ui::FittedText shown = label->Shown();
        const QRect drawn(label->mapToGlobal(QPoint(0, 0)), label->size());
        QRect previous;
        for (int offset = 0; offset < caption.size(); ++offset) {
            if (caption[offset] == QLatin1Char('\n'))
                continue;
            const QRect box = text->characterRect(offset);
            QVERIFY2(drawn.contains(box),
                     qPrintable(QStringLiteral("character %1 at %2,%3").arg(offset).arg(box.x()).arg(box.y())));
            if (!previous.isNull() && box.top() == previous.top() && box != previous)
                QVERIFY2(box.left() >= previous.left(), qPrintable(QString::number(offset)));
            previous = box;
        }
        if (shown.cut) {
            const QRect ellipsis = text->characterRect(static_cast<int>(caption.size()) - 1);
            QCOMPARE(text->characterRect(static_cast<int>(caption.size()) - 2), ellipsis);
        }
        const QPoint middle = text->characterRect(0).center();
        QCOMPARE(text->offsetAtPoint(middle), 0);
    }

    // With the keyboard on it, a button whose answer is cut shows the whole
    // answer under it, and a new answer cut too as it comes; the pointer's
    // focus shows nothing of itself (its tooltip comes with the pointer).
    void aCutAnswerShowsWholeWhileTheKeyboardIsOnIt()
    {
        ProgramHarness game;
        game.Start();
        QVERIFY(WaitActive(game.window));
        const QString whole =
            QStringLiteral("とても長い答えなのでボタンの中には収まらずに途中で切られてしまうほどの答え");
        const QString other =
            QStringLiteral("次の問題のとても長い答えもやはり途中で切られてしまうほどの長さがある答え");
        game.window.SetCaption(BoardElement::MiddleButton, whole.toStdString());
        auto* middle = static_cast<ui::PaintedButton*>(game.window.Widget(BoardElement::MiddleButton));
        QVERIFY(middle->ShownCaption().cut);

        QWidget* left = game.window.Widget(BoardElement::LeftButton);
        left->setFocus(Qt::OtherFocusReason);
        QTest::keyClick(left, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), middle);
        QLabel* shown = middle->WholeCaption();
        QVERIFY(shown != nullptr);
        QCOMPARE(shown->text(), whole);
        QCOMPARE(shown->textFormat(), Qt::PlainText);
        const QRect button(middle->mapToGlobal(QPoint(0, 0)), middle->size());
        QVERIFY(!shown->geometry().intersects(button));
        QVERIFY(shown->screen()->availableGeometry().contains(shown->geometry()));
        // All of it: it is no wider than the window and wraps to its height.
        QVERIFY(shown->width() <= game.window.width());
        QVERIFY(shown->height() >= shown->heightForWidth(shown->width()));

        game.window.SetCaption(BoardElement::MiddleButton, other.toStdString());
        QCOMPARE(middle->WholeCaption(), shown);
        QCOMPARE(shown->text(), other);

        QTest::keyClick(middle, Qt::Key_Tab); // to an answer that shows whole
        QVERIFY(middle->WholeCaption() == nullptr);
        QVERIFY(static_cast<ui::PaintedButton*>(game.window.Widget(BoardElement::RightButton))->WholeCaption() ==
                nullptr);

        // Pressed and let go off it: a focus without a press of the button.
        QTest::mousePress(middle, Qt::LeftButton, {}, QPoint(2, 2));
        QTest::mouseRelease(middle, Qt::LeftButton, {}, QPoint(-5, -5));
        QCOMPARE(QApplication::focusWidget(), middle);
        QVERIFY(middle->WholeCaption() == nullptr);
    }
};

QTEST_MAIN(ScreenReaderTest)
#include "ScreenReaderTest.moc"
