// The print: the six lines on a page, read back from the PDF it makes, and
// what happens without a printer or with one that will not print.

#include "OutputsRig.h"
#include "PrintedPage.h"
#include "UiTestSupport.h"

#include <QPrinterInfo>
#include <QTemporaryDir>
#include <QTest>

using namespace ordavia;
using namespace ordavia::ui;
using namespace ordavia::uitest;
using Outcome = ResultOutputs::Outcome;
using Failures = ResultOutputs::Failures;

// Prints a finished result through an OutputsRig, whose fake boxes answer from queues and record
// what was shown, and checks the outcome, the boxes and the folder. A successful print is read
// back from its PDF by ExpectSheetOnPage. Qt Test runs init before each test and each data row, so
// every run has an empty temporary folder to itself. The metatype lets Failures travel as a column
// of test data.
Q_DECLARE_METATYPE(Failures)

class PrintTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void printsTheSixLinesFromTheTopOfThePage();
    void cancelledHandleNamePrintsNothing();
    void failuresAreExplainedUnlessSilent_data();
    void failuresAreExplainedUnlessSilent();
    void refusalShowsEvenWhenSilent();
    void systemPrinterIsNeverAFileOfNoName();

private:
    QString Path(const QString& name) const { return QDir(folder_->path()).filePath(name); }

    // Replaced by init for each run; destroying the old one deletes its directory.
    std::unique_ptr<QTemporaryDir> folder_;
};

void PrintTest::initTestCase()
{
    PrepareUiTests();
    // A failure here makes Qt Test skip all the tests, not only the one that reads a page.
    if (!CanReadPages(PdfToText()))
        QFAIL("pdftotext (poppler-utils) is needed to read the printed page back");
}

void PrintTest::init()
{
    folder_ = std::make_unique<QTemporaryDir>();
    QVERIFY(folder_->isValid());
}

void PrintTest::printsTheSixLinesFromTheTopOfThePage()
{
    // The names, the score and the handle name below are fixed in SheetLinesOnPage, down to the
    // code 845U, so change them together.
    OutputsRig rig(Finished("公平な判断", 85, "高等裁判所裁判官"));
    const QString pdf = Path("result.pdf");
    rig.printers.path = pdf;
    rig.dialogs.inputs.push_back("Tanuki");
    QCOMPARE(rig.outputs.Print(), Outcome::Done);
    QVERIFY(rig.dialogs.messages.empty());
    QCOMPARE(rig.dialogs.prompts.size(), std::size_t{1});

    // Prints nothing: it only supplies the default top margin, in points as pdftotext gives its
    // word boxes. The first line may start from 1 point above it to just under 12 below.
    QPrinter printer(QPrinter::HighResolution);
    ExpectSheetOnPage(pdf, printer.pageLayout().margins(QPageLayout::Point).top());
}

void PrintTest::cancelledHandleNamePrintsNothing()
{
    OutputsRig rig(Finished("公平な判断", 85, "高等裁判所裁判官"));
    rig.printers.path = Path("result.pdf");
    // No value stands for Cancel in the name box. The printer is there, so the cancel alone stops
    // the print.
    rig.dialogs.inputs.push_back(std::nullopt);
    QCOMPARE(rig.outputs.Print(), Outcome::Cancelled);
    QCOMPARE(rig.dialogs.prompts.size(), std::size_t{1});
    QVERIFY(rig.dialogs.messages.empty());
    QVERIFY(Entries(folder_->path()).isEmpty());
}

void PrintTest::failuresAreExplainedUnlessSilent_data()
{
    QTest::addColumn<bool>("printerThere");
    QTest::addColumn<Failures>("failures");
    QTest::addColumn<QString>("cause");
    const QString none = QStringLiteral("既定のプリンターがありません");
    // A PDF file in a folder that does not exist cannot be started.
    const QString refused = QStringLiteral("印刷を受け付けませんでした");
    // An empty cause means that no box may show; the outcome is Failed in all four rows.
    QTest::newRow("no printer") << false << Failures::Report << none;
    QTest::newRow("no printer, silent") << false << Failures::Silent << QString();
    QTest::newRow("printer refuses") << true << Failures::Report << refused;
    QTest::newRow("printer refuses, silent") << true << Failures::Silent << QString();
}

void PrintTest::failuresAreExplainedUnlessSilent()
{
    QFETCH(bool, printerThere);
    QFETCH(Failures, failures);
    QFETCH(QString, cause);

    OutputsRig rig(Finished("公平な判断", 85, "高等裁判所裁判官"));
    // Nothing creates "gone", so the PDF cannot be opened; an empty path stands for no printer.
    rig.printers.path = printerThere ? Path("gone/result.pdf") : QString();
    // Queued in every row, so a count of no prompts shows that the name was not asked for, not
    // that an answer was lacking.
    rig.dialogs.inputs.push_back("Tanuki");
    QCOMPARE(rig.outputs.Print(failures), Outcome::Failed);

    // Without a printer nobody is asked for a name in vain.
    QCOMPARE(rig.dialogs.prompts.size(), std::size_t{printerThere ? 1u : 0u});
    if (cause.isEmpty()) {
        QVERIFY(rig.dialogs.messages.empty());
    } else {
        QCOMPARE(rig.dialogs.messages.size(), std::size_t{1});
        const QString message = Q(rig.dialogs.messages[0].text);
        QVERIFY2(message.startsWith(QStringLiteral("結果を印刷できませんでした。")) && message.contains(cause),
                 qPrintable(message));
        QCOMPARE(rig.dialogs.messages[0].icon, MessageIcon::Warning);
    }
    // A failed start must not create the missing folder or leave a partial file.
    QVERIFY(Entries(folder_->path()).isEmpty());
}

void PrintTest::refusalShowsEvenWhenSilent()
{
    GameState state = Finished("公平な判断", 85, "高等裁判所裁判官");
    // Finished sets 21 and the Result screen; only the number changes here, so it alone brings the
    // refusal.
    state.questionNumber = 5;
    OutputsRig rig(state);
    QCOMPARE(rig.outputs.Print(Failures::Silent), Outcome::Refused);
    QCOMPARE(rig.dialogs.messages.size(), std::size_t{1});
    QCOMPARE(Q(rig.dialogs.messages[0].text), QStringLiteral("結果を出さなければ印刷できません。"));
    // A refusal has no icon, unlike a failure, which shows Warning.
    QCOMPARE(rig.dialogs.messages[0].icon, MessageIcon::None);
}

// The toolkit falls back to a PDF file of no name when no printer is set up;
// the system source must never hand that out.
void PrintTest::systemPrinterIsNeverAFileOfNoName()
{
    SystemPrinters printers;
    const std::unique_ptr<QPrinter> printer = printers.DefaultPrinter();
    // The outcome depends on the machine, so either case is checked against what Qt itself
    // reports.
    if (QPrinterInfo::defaultPrinter().isNull()) {
        QVERIFY(printer == nullptr);
    } else {
        QVERIFY(printer != nullptr);
        // A PDF fallback would have PdfFormat here.
        QCOMPARE(printer->outputFormat(), QPrinter::NativeFormat);
        QCOMPARE(printer->printerName(), QPrinterInfo::defaultPrinter().printerName());
    }
}

QTEST_MAIN(PrintTest)
#include "PrintTest.moc"
