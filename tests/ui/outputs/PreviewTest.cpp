// The preview window: its elements and places, its five texts, and how it
// hides, unloads and follows a new result.

#include "OutputsRig.h"
#include "UiTestSupport.h"

#include "BoardFonts.h"
#include "Form1.h"
#include "FakeProgram.h"
#include "SettingsStore.h"
#include "frmMain.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace ordavia;
using namespace ordavia::ui;
using namespace ordavia::uitest;
using Outcome = ResultOutputs::Outcome;

namespace {

Module1 Kept()
{
    return Finished("公平な判断", 85, "高等裁判所裁判官");
}

// Text2(0) to Text2(4).
QStringList Texts(const Form1& form)
{
    QStringList texts;
    for (int i = 0; i < 5; ++i)
        texts.append(form.Text2(i)->text());
    return texts;
}

QStringList KeptTexts(const QString& handleName, const QString& code)
{
    return {
        QStringLiteral("ハンドル名：　") + handleName,
        QStringLiteral("あなたの点数は：　85"),
        QStringLiteral("あなたのレベルは：　高等裁判所裁判官レベル"),
        QStringLiteral("パスワード：　") + code,
        QStringLiteral("データ名：　公平な判断"),
    };
}

} // namespace

class PreviewTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { PrepareUiTests(); }

    void placesInTwips_data();
    void placesInTwips();
    void elements();
    void fiveTextsInAWindowBesideTheBoard();
    void cancelledLoadShowsNoWindow();
    void backHidesAndKeepsTheTexts_data();
    void backHidesAndKeepsTheTexts();
    void closeBoxUnloadsSoTheNextPreviewAsksAgain();
    void followsANewResult_data();
    void followsANewResult();
    void unloadedWithTheMainWindow_data();
    void unloadedWithTheMainWindow();
};

void PreviewTest::placesInTwips_data()
{
    QTest::addColumn<double>("dpi");
    QTest::addColumn<int>("scale"); // pixels per 15 twips
    QTest::newRow("96 dpi") << 96.0 << 1;
    QTest::newRow("192 dpi") << 192.0 << 2;
}

void PreviewTest::placesInTwips()
{
    QFETCH(double, dpi);
    QFETCH(int, scale);
    const Module1 state = Kept();
    testing::FakeDialogs dialogs;
    LoadedWindows windows;
    Form1 form(state, dialogs, windows);
    form.ApplyDpi(dpi, dpi);

    // The places divided by 15, the twips of a pixel at 96 dpi.
    const auto at = [scale](int x, int y, int w, int h) { return QRect(x * scale, y * scale, w * scale, h * scale); };
    QCOMPARE(form.size(), QSize(312 * scale, 213 * scale));
    QCOMPARE(form.Text1()->geometry(), at(16, 8, 281, 169));
    QCOMPARE(form.Command1()->geometry(), at(120, 184, 65, 25));
    QCOMPARE(form.Text2(1)->geometry(), at(24, 56, 225, 18));
    QCOMPARE(form.Text2(2)->geometry(), at(24, 72, 225, 18));
    QCOMPARE(form.Text2(3)->geometry(), at(24, 88, 225, 18));
    QCOMPARE(form.Text2(4)->geometry(), at(24, 16, 225, 18));
    QCOMPARE(form.Text2(0)->geometry(), at(24, 32, 225, 18));
}

void PreviewTest::elements()
{
    const Module1 state = Kept();
    testing::FakeDialogs dialogs;
    LoadedWindows windows;
    Form1 form(state, dialogs, windows);

    QCOMPARE(form.windowTitle(), QStringLiteral("印刷プレビュー"));
    QCOMPARE(form.accessibleName(), QStringLiteral("印刷プレビュー"));
    QVERIFY(form.windowIcon().availableSizes().contains(QSize(32, 32))); // the program icon
    QVERIFY(form.isWindow());
    QCOMPARE(form.font().families(), BoardFamilies());

    // Back to front, as siblings are drawn.
    QStringList order;
    for (QObject* child : form.children()) {
        if (child->isWidgetType())
            order.append(child->objectName());
    }
    QCOMPARE(order, (QStringList{"Text1", "Command1", "Text2(1)", "Text2(2)", "Text2(3)", "Text2(4)", "Text2(0)"}));

    QVERIFY(form.Text1()->isReadOnly());
    QVERIFY(form.Text1()->hasFrame());
    QVERIFY(form.Text1()->text().isEmpty());
    QVERIFY(!form.Text1()->accessibleName().isEmpty());
    QCOMPARE(form.Text1()->palette().color(QPalette::Base), QColor(Qt::white));
    QCOMPARE(form.Command1()->text(), QStringLiteral("戻る"));
    QCOMPARE(form.Command1()->accessibleName(), QStringLiteral("戻る"));
    for (int i = 0; i < 5; ++i) {
        QLineEdit* box = form.Text2(i);
        QVERIFY(!box->isReadOnly());
        QVERIFY(!box->hasFrame());
        QCOMPARE(box->palette().color(QPalette::Base), QColor(Qt::white));
        QCOMPARE(box->font().families(), BoardFamilies());
    }

    // Tab goes down the sheet to the button.
    QWidget* from = form.Text2(4);
    QList<QWidget*> chain;
    for (int i = 0; i < 5; ++i) {
        from = from->nextInFocusChain();
        while (from->focusPolicy() == Qt::NoFocus)
            from = from->nextInFocusChain();
        chain.append(from);
    }
    QCOMPARE(chain, (QList<QWidget*>{form.Text2(0), form.Text2(1), form.Text2(2), form.Text2(3), form.Command1()}));
}

void PreviewTest::fiveTextsInAWindowBesideTheBoard()
{
    OutputsRig rig(Kept());
    rig.dialogs.inputs.push_back("Taro");
    QCOMPARE(rig.outputs.PrintPreview(), Outcome::Done);

    QCOMPARE(rig.dialogs.prompts.size(), std::size_t{1});
    QCOMPARE(Q(rig.dialogs.prompts[0].prompt), QStringLiteral("ハンドル名を入力して下さい"));
    Form1* form = rig.outputs.LoadedPreview();
    QVERIFY(form != nullptr);
    // No "点" on the score line, unlike the saved and printed sheet.
    QCOMPARE(Texts(*form), KeptTexts(QStringLiteral("Taro"), QStringLiteral("845U")));
    QVERIFY(form->isVisible());
    QCOMPARE(form->windowModality(), Qt::NonModal);
    QCOMPARE(rig.windows.Count(), 1);
    QCOMPARE(rig.windows.At(0), form);
    for (int i = 0; i < 5; ++i) {
        // A screen reader reads each line as the player sees it, and a line
        // wider than its box shows its start.
        QCOMPARE(form->Text2(i)->accessibleName(), form->Text2(i)->text());
        QCOMPARE(form->Text2(i)->cursorPosition(), 0);
    }
    QVERIFY(rig.dialogs.messages.empty());
}

void PreviewTest::cancelledLoadShowsNoWindow()
{
    OutputsRig rig(Kept());
    rig.dialogs.inputs.push_back(std::nullopt);
    QCOMPARE(rig.outputs.PrintPreview(), Outcome::Cancelled);
    QVERIFY(rig.outputs.LoadedPreview() == nullptr);
    QCOMPARE(rig.windows.Count(), 0);
    for (QWidget* window : QApplication::topLevelWidgets())
        QVERIFY(!qobject_cast<Form1*>(window) || !window->isVisible());

    // The next preview loads it.
    rig.dialogs.inputs.push_back("Taro");
    QCOMPARE(rig.outputs.PrintPreview(), Outcome::Done);
    QVERIFY(rig.outputs.LoadedPreview() != nullptr);
    QCOMPARE(rig.dialogs.prompts.size(), std::size_t{2});
}

void PreviewTest::backHidesAndKeepsTheTexts_data()
{
    QTest::addColumn<int>("key"); // 0: a click
    QTest::newRow("click") << 0;
    QTest::newRow("Space on the button") << int(Qt::Key_Space);
    QTest::newRow("Enter on the button") << int(Qt::Key_Return);
    QTest::newRow("Esc") << int(Qt::Key_Escape);
}

void PreviewTest::backHidesAndKeepsTheTexts()
{
    QFETCH(int, key);
    OutputsRig rig(Kept());
    rig.dialogs.inputs.push_back("Taro");
    QCOMPARE(rig.outputs.PrintPreview(), Outcome::Done);
    QPointer<Form1> form = rig.outputs.LoadedPreview();
    QVERIFY(form);
    form->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(form));
    QCOMPARE(QApplication::focusWidget(), form->Command1());

    // The player's own change to a line stays too.
    form->Text2(0)->setText(QStringLiteral("ハンドル名：　Jiro"));
    if (key == 0)
        form->Command1()->click();
    else if (key == Qt::Key_Escape)
        QTest::keyClick(form->Text2(2), Qt::Key_Escape);
    else
        QTest::keyClick(form->Command1(), Qt::Key(key));
    QVERIFY(!form->isVisible());
    QCOMPARE(rig.outputs.LoadedPreview(), form.data());
    QCOMPARE(rig.windows.Count(), 1);

    QCOMPARE(rig.outputs.PrintPreview(), Outcome::Done);
    QCOMPARE(rig.dialogs.prompts.size(), std::size_t{1}); // not asked again
    QCOMPARE(rig.outputs.LoadedPreview(), form.data());
    QVERIFY(form->isVisible());
    QStringList expected = KeptTexts(QStringLiteral("Taro"), QStringLiteral("845U"));
    expected[0] = QStringLiteral("ハンドル名：　Jiro");
    QCOMPARE(Texts(*form), expected);
}

void PreviewTest::closeBoxUnloadsSoTheNextPreviewAsksAgain()
{
    OutputsRig rig(Kept());
    rig.dialogs.inputs.push_back("Taro");
    rig.dialogs.inputs.push_back("花子");
    QCOMPARE(rig.outputs.PrintPreview(), Outcome::Done);
    QPointer<Form1> first = rig.outputs.LoadedPreview();
    QVERIFY(first);

    QVERIFY(first->close());
    QVERIFY(rig.outputs.LoadedPreview() == nullptr);
    QTRY_VERIFY(first.isNull()); // the texts went with it
    QCOMPARE(rig.windows.Count(), 0);

    QCOMPARE(rig.outputs.PrintPreview(), Outcome::Done);
    QCOMPARE(rig.dialogs.prompts.size(), std::size_t{2});
    Form1* second = rig.outputs.LoadedPreview();
    QVERIFY(second != nullptr);
    QVERIFY(second->isVisible());
    QCOMPARE(Texts(*second), KeptTexts(QStringLiteral("花子"), QStringLiteral("-302525U")));
    QCOMPARE(rig.windows.Count(), 1);
}

void PreviewTest::followsANewResult_data()
{
    QTest::addColumn<bool>("hidden");     // 戻る pressed before the new quiz
    QTest::addColumn<bool>("sameResult"); // the new quiz ends with the same result
    QTest::addColumn<bool>("cancel");     // Cancel when asked for the name again
    QTest::newRow("hidden, another result") << true << false << false;
    QTest::newRow("left open, another result") << false << false << false;
    QTest::newRow("hidden, the same result again") << true << true << false;
    QTest::newRow("hidden, another result, Cancel") << true << false << true;
    QTest::newRow("left open, another result, Cancel") << false << false << true;
}

void PreviewTest::followsANewResult()
{
    QFETCH(bool, hidden);
    QFETCH(bool, sameResult);
    QFETCH(bool, cancel);

    OutputsRig rig(Kept());
    rig.dialogs.inputs.push_back("Taro");
    QCOMPARE(rig.outputs.PrintPreview(), Outcome::Done);
    QPointer<Form1> form = rig.outputs.LoadedPreview();
    QVERIFY(form);
    if (hidden)
        form->Command1()->click();

    // A new start, then the new quiz's result.
    rig.state.QNo = 0;
    rig.state.Score = 0.0;
    QCOMPARE(rig.outputs.PrintPreview(), Outcome::Refused);
    rig.state = sameResult ? Kept() : Finished("法律の問題", 64.5, "地方裁判所裁判官");
    rig.dialogs.inputs.push_back(cancel ? std::nullopt : std::optional<std::string>("Jiro"));
    QCOMPARE(rig.outputs.PrintPreview(), cancel ? Outcome::Cancelled : Outcome::Done);

    QCOMPARE(rig.dialogs.prompts.size(), std::size_t{sameResult ? 1u : 2u});
    QCOMPARE(rig.outputs.LoadedPreview(), form.data()); // the same window, still loaded
    if (cancel) {
        // What it holds is not the result on the board, so it is not shown.
        QVERIFY(!form->isVisible());
        return;
    }
    QVERIFY(form->isVisible());
    if (sameResult) {
        QCOMPARE(Texts(*form), KeptTexts(QStringLiteral("Taro"), QStringLiteral("845U")));
    } else {
        // 64.5 rounds to 64 "@", 32.5 to 32 " ".
        QCOMPARE(Texts(*form), (QStringList{
                                   QStringLiteral("ハンドル名：　Jiro"),
                                   QStringLiteral("あなたの点数は：　64.5"),
                                   QStringLiteral("あなたのレベルは：　地方裁判所裁判官レベル"),
                                   QStringLiteral("パスワード：　74 @"),
                                   QStringLiteral("データ名：　法律の問題"),
                               }));
    }
}

void PreviewTest::unloadedWithTheMainWindow_data()
{
    QTest::addColumn<bool>("hidden");
    QTest::newRow("open") << false;
    QTest::newRow("hidden") << true;
}

void PreviewTest::unloadedWithTheMainWindow()
{
    QFETCH(bool, hidden);
    OutputsRig rig(Kept());
    testing::FakeProgram program;
    SettingsStore settings;
    frmMain main({rig.dialogs, program, settings, rig.windows});
    main.Load();
    main.show();
    rig.dialogs.inputs.push_back("Taro");
    QCOMPARE(rig.outputs.PrintPreview(), Outcome::Done);
    QPointer<Form1> form = rig.outputs.LoadedPreview();
    QVERIFY(form);
    QCOMPARE(rig.windows.Count(), 2);
    QCOMPARE(rig.windows.At(1), form.data());
    if (hidden)
        form->Command1()->click();

    QVERIFY(main.close());
    QVERIFY(rig.outputs.LoadedPreview() == nullptr);
    QTRY_VERIFY(form.isNull());
    QCOMPARE(rig.windows.Count(), 1);
    QCOMPARE(rig.windows.At(0), &main);
}

QTEST_MAIN(PreviewTest)
#include "PreviewTest.moc"
