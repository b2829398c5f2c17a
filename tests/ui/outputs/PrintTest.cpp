// The print: the six lines on a page, read back from the PDF it makes, and
// what happens without a printer or with one that will not print.

#include "OutputsRig.h"
#include "UiTestSupport.h"

#include "BoardFonts.h"

#include <QFileInfo>
#include <QPrinterInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#ifdef _WIN32
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>
#endif

using namespace ordavia;
using namespace ordavia::ui;
using namespace ordavia::uitest;
using Outcome = ResultOutputs::Outcome;
using Failures = ResultOutputs::Failures;

namespace {

#ifdef _WIN32
// Under wine the page is read by the Linux machine's poppler tools, which
// wine starts as it starts a Windows program, but as a program of the
// machine's: they take the machine's own names for files, which wine alone
// knows, and nothing on this side can wait for them to end. A shell script
// runs the tool and renames its output into place once it is whole.
// Nowhere but under wine are the tools there.
QString MachinePath(const QString& path)
{
    using UnixFileName = char* (*)(const wchar_t*);
    const auto unixFileName = reinterpret_cast<UnixFileName>(
        reinterpret_cast<void (*)()>(::GetProcAddress(::GetModuleHandleW(L"kernel32.dll"), "wine_get_unix_file_name")));
    if (unixFileName == nullptr || !QFileInfo::exists(path))
        return path;
    const std::wstring name = QDir::toNativeSeparators(path).toStdWString();
    char* machine = unixFileName(name.c_str());
    if (machine == nullptr)
        return path;
    const QString converted = QString::fromUtf8(machine);
    ::HeapFree(::GetProcessHeap(), 0, machine);
    return converted;
}

bool CanReadPages(const QString& tool)
{
    return QFileInfo::exists(tool);
}

QString ShellQuoted(QString word)
{
    return QLatin1Char('\'') + word.replace(QLatin1Char('\''), QStringLiteral("'\\''")) + QLatin1Char('\'');
}

// A poppler tool's output for a PDF file; empty when it could not run.
QString Poppler(const QString& tool, const QStringList& arguments)
{
    QTemporaryDir folder;
    if (!folder.isValid())
        return {};
    const QString machineFolder = MachinePath(folder.path());
    QString command = ShellQuoted(tool);
    for (const QString& argument : arguments)
        command += QLatin1Char(' ') + ShellQuoted(MachinePath(argument));
    const auto there = [&machineFolder](const char* name) {
        return ShellQuoted(machineFolder + QLatin1Char('/') + QLatin1String(name));
    };
    const QByteArray script =
        (command + QStringLiteral(" >") + there("partial") + QStringLiteral(" && mv ") + there("partial") +
         QLatin1Char(' ') + there("out") + QStringLiteral(" || : >") + there("failed") + QLatin1Char('\n'))
            .toUtf8();
    QFile scriptFile(folder.filePath(QStringLiteral("run.sh")));
    if (!scriptFile.open(QIODevice::WriteOnly) || scriptFile.write(script) != script.size())
        return {};
    scriptFile.close();
    std::wstring commandLine =
        (QStringLiteral("/bin/sh \"") + MachinePath(scriptFile.fileName()) + QLatin1Char('"')).toStdWString();
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION started{};
    if (!::CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                          &started))
        return {};
    ::CloseHandle(started.hThread);
    ::CloseHandle(started.hProcess);
    QFile output(folder.filePath(QStringLiteral("out")));
    const QString failed = folder.filePath(QStringLiteral("failed"));
    if (!QTest::qWaitFor([&] { return output.exists() || QFileInfo::exists(failed); }, 30000) ||
        !output.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(output.readAll());
}
#else
bool CanReadPages(const QString& tool)
{
    return QFileInfo(tool).isExecutable();
}

// A poppler tool's output for a PDF file; empty when it could not run.
QString Poppler(const QString& tool, const QStringList& arguments)
{
    QProcess process;
    process.start(tool, arguments);
    if (!process.waitForFinished(30000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        return {};
    return QString::fromUtf8(process.readAllStandardOutput());
}
#endif

QString PdfToText()
{
    return QStringLiteral(ORDAVIA_PDFTOTEXT);
}

struct Word {
    double top;
    QString text;
};

// Each word with the top of its box, in points from the top of the page.
QList<Word> Words(const QString& bboxHtml)
{
    static const QRegularExpression word(
        QStringLiteral("<word xMin=\"[0-9.]+\" yMin=\"([0-9.]+)\" xMax=\"[0-9.]+\" yMax=\"[0-9.]+\">([^<]*)</word>"));
    QList<Word> words;
    for (const QRegularExpressionMatch& match : word.globalMatch(bboxHtml))
        words.append({match.captured(1).toDouble(), match.captured(2)});
    return words;
}

} // namespace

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

    std::unique_ptr<QTemporaryDir> folder_;
};

void PrintTest::initTestCase()
{
    PrepareUiTests();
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
    OutputsRig rig(Finished("公平な判断", 85, "高等裁判所裁判官"));
    const QString pdf = Path("result.pdf");
    rig.printers.path = pdf;
    rig.dialogs.inputs.push_back("Tanuki");
    QCOMPARE(rig.outputs.Print(), Outcome::Done);
    QVERIFY(rig.dialogs.messages.empty());
    QCOMPARE(rig.dialogs.prompts.size(), std::size_t{1});

    // One page, the lines one under the other in the sheet's order; the
    // ideographic spaces come back as spaces of their own.
    const QString text = Poppler(PdfToText(), {QStringLiteral("-layout"), QStringLiteral("-enc"),
                                               QStringLiteral("UTF-8"), pdf, QStringLiteral("-")});
    QVERIFY2(!text.isEmpty(), "pdftotext read nothing");
    QCOMPARE(text.count(QLatin1Char('\f')), 1);
    QStringList lines = text.split(QLatin1Char('\n'));
    for (QString& line : lines)
        line = line.simplified().remove(QLatin1Char(' ')).remove(QChar(0x3000));
    lines.removeAll(QString());
    lines.removeAll(QStringLiteral("\f"));
    const QStringList expected = {
        QStringLiteral("データ名：公平な判断"), QStringLiteral("ハンドル名：Tanuki"),
        QStringLiteral("あなたの点数は：85点"), QStringLiteral("あなたのレベルは：高等裁判所裁判官レベル"),
        QStringLiteral("パスワード：845U"),
    };
    QCOMPARE(lines, expected);

    // The first line starts at the top margin, and the empty third line
    // leaves a gap of two lines.
    const QList<Word> words = Words(Poppler(PdfToText(), {QStringLiteral("-bbox"), pdf, QStringLiteral("-")}));
    QVERIFY(!words.isEmpty());
    QVERIFY2(words.front().text.startsWith(QStringLiteral("データ名")), qPrintable(words.front().text));
    QList<double> tops;
    for (const Word& word : words) {
        if (tops.isEmpty() || word.top > tops.back() + 1)
            tops.append(word.top);
    }
    QCOMPARE(tops.size(), 5);
    QPrinter printer(QPrinter::HighResolution);
    const double margin = printer.pageLayout().margins(QPageLayout::Point).top();
    QVERIFY2(tops[0] >= margin - 1 && tops[0] < margin + 12, qPrintable(QString::number(tops[0])));
    const double step = tops[1] - tops[0];
    QVERIFY(step > 10);
    QVERIFY2(qAbs((tops[2] - tops[1]) - 2 * step) < 1, "the empty line is missing");
    QVERIFY(qAbs((tops[3] - tops[2]) - step) < 1);
    QVERIFY(qAbs((tops[4] - tops[3]) - step) < 1);

    // In the board's Japanese typeface.
    const QString fonts = Poppler(QFileInfo(PdfToText()).dir().filePath(QStringLiteral("pdffonts")), {pdf});
    bool boardFamily = false;
    for (const QString& family : BoardFamilies())
        boardFamily = boardFamily || fonts.contains(QString(family).remove(QLatin1Char(' ')));
    QVERIFY2(boardFamily, qPrintable(fonts));
}

void PrintTest::cancelledHandleNamePrintsNothing()
{
    OutputsRig rig(Finished("公平な判断", 85, "高等裁判所裁判官"));
    rig.printers.path = Path("result.pdf");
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
    rig.printers.path = printerThere ? Path("gone/result.pdf") : QString();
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
    QVERIFY(Entries(folder_->path()).isEmpty());
}

void PrintTest::refusalShowsEvenWhenSilent()
{
    GameState state = Finished("公平な判断", 85, "高等裁判所裁判官");
    state.questionNumber = 5;
    OutputsRig rig(state);
    QCOMPARE(rig.outputs.Print(Failures::Silent), Outcome::Refused);
    QCOMPARE(rig.dialogs.messages.size(), std::size_t{1});
    QCOMPARE(Q(rig.dialogs.messages[0].text), QStringLiteral("結果を出さなければ印刷できません。"));
    QCOMPARE(rig.dialogs.messages[0].icon, MessageIcon::None);
}

// The toolkit falls back to a PDF file of no name when no printer is set up;
// the system source must never hand that out.
void PrintTest::systemPrinterIsNeverAFileOfNoName()
{
    SystemPrinters printers;
    const std::unique_ptr<QPrinter> printer = printers.DefaultPrinter();
    if (QPrinterInfo::defaultPrinter().isNull()) {
        QVERIFY(printer == nullptr);
    } else {
        QVERIFY(printer != nullptr);
        QCOMPARE(printer->outputFormat(), QPrinter::NativeFormat);
        QCOMPARE(printer->printerName(), QPrinterInfo::defaultPrinter().printerName());
    }
}

QTEST_MAIN(PrintTest)
#include "PrintTest.moc"
