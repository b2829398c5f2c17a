// Each program keeps every label plain as its composition makes it, whoever
// starts it: the rule is not the caller's to remember. Each function runs in
// a process of its own (ctest runs them one by one), so that one program's
// rule cannot stand in for the other's.

#include "UiTestSupport.h"

#include "EditorProgram.h"
#include "PlainText.h"
#include "ProgramHarness.h"

#include <QLabel>

using namespace ordavia;
using namespace ordavia::uitest;

namespace {

// A label that nobody told how to read its text, on the program's window.
void LabelOnWindowShowsPlainText(QWidget& window)
{
    QVERIFY(ui::LabelsKeptPlain());
    auto* label = new QLabel(QStringLiteral("<b>x</b>"), &window);
    label->show();
    QCOMPARE(label->textFormat(), Qt::PlainText);
}

} // namespace

class LabelsKeptPlainTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        PrepareUiTests();
        // Nothing but a program sets the rule up.
        QVERIFY(!ui::LabelsKeptPlain());
    }

    void game()
    {
        ProgramHarness game;
        game.Start();
        LabelOnWindowShowsPlainText(game.window);
    }

    void editor()
    {
        ScriptedProvider provider;
        editor::EditorProgram editor({provider, QString()});
        editor.Start();
        LabelOnWindowShowsPlainText(editor.window);
    }
};

QTEST_MAIN(LabelsKeptPlainTest)

#include "LabelsKeptPlainTest.moc"
