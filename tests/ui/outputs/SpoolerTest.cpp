// The print through a real print spooler: a CUPS of the test's own
// (tests/cups/run-with-cups.sh), which the game reaches on Linux through the
// toolkit's CUPS support and under wine through the printers wine makes of
// CUPS's. The default printer prints the page, read back from what the
// spooler wrote; a printer that takes the job and then refuses it is told,
// and the game goes on.

#include "EditorProgram.h"
#include "OutputsRig.h"
#include "PrintedPage.h"
#include "UiTestSupport.h"

#include <QPrinterInfo>
#include <QTest>

#include <memory>

using namespace ordavia;
using namespace ordavia::ui;
using namespace ordavia::uitest;
using Outcome = ResultOutputs::Outcome;

namespace {

// The system's printer of this name, as the default one is handed out.
class NamedPrinter : public PrinterSource {
public:
    explicit NamedPrinter(QString printer) : name(std::move(printer)) {}

    QString name;

    std::unique_ptr<QPrinter> DefaultPrinter() override
    {
        const QPrinterInfo info = QPrinterInfo::printerInfo(name);
        if (info.isNull())
            return nullptr;
        auto printer = std::make_unique<QPrinter>(info, QPrinter::HighResolution);
        return printer->outputFormat() == QPrinter::NativeFormat ? std::move(printer) : nullptr;
    }
};

// The file the spooler's default printer writes, as this program names it:
// under wine the machine's path on wine's drive of the machine's root.
QString SpoolerOutput()
{
    const QString machine = qEnvironmentVariable("ORDAVIA_CUPS_OUTPUT");
#ifdef _WIN32
    using DosFileName = wchar_t* (*)(const char*);
    const auto dosFileName = reinterpret_cast<DosFileName>(
        reinterpret_cast<void (*)()>(::GetProcAddress(::GetModuleHandleW(L"kernel32.dll"), "wine_get_dos_file_name")));
    if (dosFileName == nullptr || machine.isEmpty())
        return machine;
    wchar_t* dos = dosFileName(machine.toUtf8().constData());
    if (dos == nullptr)
        return machine;
    const QString converted = QDir::fromNativeSeparators(QString::fromWCharArray(dos));
    ::HeapFree(::GetProcessHeap(), 0, dos);
    return converted;
#else
    return machine;
#endif
}

// A whole PDF file: the spooler writes it as its filters go.
bool WholePdf(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray bytes = file.readAll();
    return bytes.startsWith("%PDF-") && bytes.trimmed().endsWith("%%EOF");
}

} // namespace

class SpoolerTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        PrepareUiTests();
        if (qEnvironmentVariableIsEmpty("ORDAVIA_CUPS_OUTPUT"))
            QSKIP("runs beside a print spooler of its own: tests/cups/run-with-cups.sh");
        if (!CanReadPages(PdfToText()))
            QFAIL("pdftotext (poppler-utils) is needed to read the printed page back");
    }

    void theDefaultPrinterPrintsThePage()
    {
        const QPrinterInfo spooled = QPrinterInfo::defaultPrinter();
        QCOMPARE(spooled.printerName(), QStringLiteral("ordavia-pdf"));
        QFile::remove(SpoolerOutput());
        SystemPrinters system;
        OutputsRig rig(Finished("公平な判断", 85, "高等裁判所裁判官"), nullptr, &system);
        rig.dialogs.inputs.push_back("Tanuki");
        QCOMPARE(rig.outputs.Print(), Outcome::Done);
        QVERIFY2(rig.dialogs.messages.empty(),
                 rig.dialogs.messages.empty() ? "" : rig.dialogs.messages[0].text.c_str());

        QVERIFY2(QTest::qWaitFor([] { return WholePdf(SpoolerOutput()); }, 60000),
                 qPrintable(QStringLiteral("the spooler wrote no page to ") + SpoolerOutput()));
        // At the top of what the printer's driver says it prints on.
        const QPrinter printer(spooled, QPrinter::HighResolution);
        const QMarginsF margins = printer.pageLayout().margins(QPageLayout::Point);
#ifdef _WIN32
        // Wine's PostScript keeps the text as glyphs alone: read from the
        // page's picture, in the print's 12 points of the board's face.
        ExpectSheetPictureOnPage(SpoolerOutput(), margins.top(), margins.left(), BoardFont(12));
#else
        ExpectSheetOnPage(SpoolerOutput(), margins.top());
#endif
    }

    void aPrinterThatFailsPartWayIsToldAndTheGameGoesOn()
    {
#ifdef _WIN32
        // Wine's spooler takes the job whole and hands it to CUPS once the
        // document has ended; what CUPS then says it tells no program (the
        // document's end succeeds), as Windows' spooler takes every job and
        // shows a printer's failure in its own queue.
        QSKIP("under wine, CUPS's refusal of a job reaches no Windows program");
#endif
        NamedPrinter broken(QStringLiteral("ordavia-broken"));
        QVERIFY(broken.DefaultPrinter() != nullptr);
        OutputsRig rig(Finished("公平な判断", 85, "高等裁判所裁判官"), nullptr, &broken);
        rig.dialogs.inputs.push_back("Tanuki");
        QCOMPARE(rig.outputs.Print(), Outcome::Failed);
        QCOMPARE(rig.dialogs.messages.size(), std::size_t{1});
        const QString message = Q(rig.dialogs.messages[0].text);
        QVERIFY2(message.startsWith(QStringLiteral("結果を印刷できませんでした。\nプリンター：ordavia-broken\n原因：")),
                 qPrintable(message));
        QCOMPARE(rig.dialogs.messages[0].icon, MessageIcon::Warning);

        // The same result prints afterwards on a printer that works.
        QFile::remove(SpoolerOutput());
        broken.name = QStringLiteral("ordavia-pdf");
        rig.dialogs.inputs.push_back("Tanuki");
        QCOMPARE(rig.outputs.Print(), Outcome::Done);
        QCOMPARE(rig.dialogs.messages.size(), std::size_t{1});
        QVERIFY(QTest::qWaitFor([] { return WholePdf(SpoolerOutput()); }, 60000));
    }

    // The editor's print of a quiz goes through the same printers, and a
    // refusal is told there too.
    void theEditorTellsARefusedPrint()
    {
#ifdef _WIN32
        QSKIP("under wine, CUPS's refusal of a job reaches no Windows program");
#endif
        NamedPrinter broken(QStringLiteral("ordavia-broken"));
        ScriptedProvider provider;
        provider.answers.push_back(Press(QMessageBox::Ok));
        editor::EditorProgram editor({provider, QString(), {}, &broken});
        QVERIFY(!editor.window.Print()); // the empty quiz it starts with
        QCOMPARE(provider.shown.size(), std::size_t{1});
        QVERIFY2(
            provider.shown[0].text.startsWith(QStringLiteral("印刷システムが、送った印刷データを途中で受け付けません")),
            qPrintable(provider.shown[0].text));
    }
};

QTEST_MAIN(SpoolerTest)
#include "SpoolerTest.moc"
