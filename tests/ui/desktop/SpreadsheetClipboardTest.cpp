// The editor's table and the real spreadsheets of Debian, LibreOffice Calc
// and Gnumeric, on one X display (run-on-openbox.sh), through its
// clipboard: twenty rows with line ends, tabs, quotes, blanks, Japanese and
// fractional and negative points, copied from a sheet into the editor and
// from the editor into a sheet. Each spreadsheet runs with a home and a
// profile of the test's own, and is ended with everything it started.
// A spreadsheet that is not installed is skipped, saying which.

#include "EditorRig.h"
#include "RunTool.h"
#include "UiTestSupport.h"

#include "ClipboardCells.h"
#include "EditorProgram.h"
#include "QuizModel.h"
#include "QuizTableView.h"

#include <QClipboard>
#include <QDir>
#include <QElapsedTimer>
#include <QMimeData>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QXmlStreamReader>

#include <csignal>
#include <memory>
#include <variant>

#include <unistd.h>

using namespace ordavia;
using namespace ordavia::uitest;

namespace {

// A sheet's cell: a text, or a number that the sheet holds.
using SheetCell = std::variant<QString, double>;
using Sheet = QList<QList<SheetCell>>;

// Twenty questions as an author keeps them in a spreadsheet.
Sheet QuizSheet()
{
    Sheet sheet;
    sheet.append({QStringLiteral("1行目\n2行目"), QStringLiteral("タブ\tあり"), QStringLiteral("\"引用符\""),
                  QStringLiteral("途中の\"引用符"), 0.3333333333333333, -1.5, 5.0});
    sheet.append({QStringLiteral("=1+1"), QStringLiteral(" 前に空白"), QStringLiteral("後ろに空白 "),
                  QStringLiteral("二つの  空白"), 2.5, 0.1, -3.0});
    sheet.append({QStringLiteral("x&y<z>"), QStringLiteral("1/2"), QStringLiteral("001"),
                  QStringLiteral("日本語の答え"), 100.0, 0.0, 0.000123});
    for (int question = 4; question <= 20; ++question)
        sheet.append({QStringLiteral("問題%1").arg(question), QStringLiteral("答えA"), QStringLiteral("答えB"),
                      QStringLiteral("答えC"), 0.0, question / 3.0, -question * 1.25});
    return sheet;
}

QString Escaped(const QString& text)
{
    return text.toHtmlEscaped()
        .replace(QLatin1Char('\t'), QLatin1String("&#9;"))
        .replace(QLatin1Char('\n'), QLatin1String("&#10;"));
}

QString Held(double number)
{
    return QString::number(number, 'g', 17);
}

// The sheet in Calc's flat file: each text by a formula of its characters,
// the way a tab reaches a cell; each number as held.
QByteArray FlatDocument(const Sheet& sheet)
{
    QString rows;
    for (const QList<SheetCell>& row : sheet) {
        rows += QStringLiteral("<table:table-row>");
        for (const SheetCell& cell : row) {
            if (const auto* number = std::get_if<double>(&cell)) {
                rows += QStringLiteral("<table:table-cell office:value-type=\"float\" office:value=\"%1\"/>")
                            .arg(Held(*number));
                continue;
            }
            QStringList parts;
            for (const QChar c : std::get<QString>(cell))
                parts.append(c == QLatin1Char('\t') || c == QLatin1Char('\n')
                                 ? QStringLiteral("CHAR(%1)").arg(c.unicode())
                                 : QLatin1Char('"') + QString(c).replace(QLatin1String("\""), QLatin1String("\"\"")) +
                                       QLatin1Char('"'));
            rows += QStringLiteral("<table:table-cell table:formula=\"%1\" office:value-type=\"string\"/>")
                        .arg((QStringLiteral("of:=") + parts.join(QLatin1Char('&'))).toHtmlEscaped());
        }
        rows += QStringLiteral("</table:table-row>");
    }
    return (QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<office:document "
                           "xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\" "
                           "xmlns:table=\"urn:oasis:names:tc:opendocument:xmlns:table:1.0\" "
                           "xmlns:text=\"urn:oasis:names:tc:opendocument:xmlns:text:1.0\" "
                           "xmlns:of=\"urn:oasis:names:tc:opendocument:xmlns:of:1.2\" office:version=\"1.2\" "
                           "office:mimetype=\"application/vnd.oasis.opendocument.spreadsheet\"><office:body>"
                           "<office:spreadsheet><table:table table:name=\"quiz\">") +
            rows + QStringLiteral("</table:table></office:spreadsheet></office:body></office:document>\n"))
        .toUtf8();
}

// The sheet in Gnumeric's own file: 60 a text, 40 a number.
QByteArray GnumericDocument(const Sheet& sheet)
{
    QString cells;
    for (qsizetype r = 0; r < sheet.size(); ++r)
        for (qsizetype c = 0; c < sheet[r].size(); ++c) {
            const SheetCell& cell = sheet[r][c];
            const auto* number = std::get_if<double>(&cell);
            cells += QStringLiteral("<gnm:Cell Row=\"%1\" Col=\"%2\" ValueType=\"%3\">%4</gnm:Cell>\n")
                         .arg(r)
                         .arg(c)
                         .arg(number != nullptr ? 40 : 60)
                         .arg(number != nullptr ? Held(*number) : Escaped(std::get<QString>(cell)));
        }
    return (QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<gnm:Workbook "
                           "xmlns:gnm=\"http://www.gnumeric.org/v10.dtd\"><gnm:SheetNameIndex><gnm:SheetName>quiz"
                           "</gnm:SheetName></gnm:SheetNameIndex><gnm:Sheets><gnm:Sheet><gnm:Name>quiz</gnm:Name>"
                           "<gnm:MaxCol>6</gnm:MaxCol><gnm:MaxRow>19</gnm:MaxRow><gnm:Cells>\n") +
            cells + QStringLiteral("</gnm:Cells></gnm:Sheet></gnm:Sheets></gnm:Workbook>\n"))
        .toUtf8();
}

// One spreadsheet program with a sheet open in its window: in a process
// group of its own, all of which goes with it.
class Spreadsheet {
public:
    enum class Kind { Calc, Gnumeric };

    Spreadsheet(Kind kind, const QTemporaryDir& home, const QString& file) : kind_(kind)
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        const QString root = home.path();
        for (const char* folder : {"home", "config", "cache", "data", "run"})
            QDir(root).mkpath(QLatin1String(folder));
        QFile::setPermissions(root + QStringLiteral("/run"),
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        environment.insert(QStringLiteral("HOME"), root + QStringLiteral("/home"));
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), root + QStringLiteral("/config"));
        environment.insert(QStringLiteral("XDG_CACHE_HOME"), root + QStringLiteral("/cache"));
        environment.insert(QStringLiteral("XDG_DATA_HOME"), root + QStringLiteral("/data"));
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), root + QStringLiteral("/run"));
        environment.insert(QStringLiteral("LANG"), QStringLiteral("C.UTF-8"));
        environment.insert(QStringLiteral("NO_AT_BRIDGE"), QStringLiteral("1"));
        environment.insert(QStringLiteral("GSETTINGS_BACKEND"), QStringLiteral("memory"));
        process_.setProcessEnvironment(environment);
        process_.setChildProcessModifier([] { ::setsid(); });
        if (kind == Kind::Calc) {
            // A profile of the test's own, that shows no tip at its first start.
            const QString profile = root + QStringLiteral("/profile");
            QDir(profile).mkpath(QStringLiteral("user"));
            QFile settings(profile + QStringLiteral("/user/registrymodifications.xcu"));
            if (settings.open(QIODevice::WriteOnly))
                settings.write(
                    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<oor:items "
                    "xmlns:oor=\"http://openoffice.org/2001/registry\" xmlns:xs=\"http://www.w3.org/2001/XMLSchema\" "
                    "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\">"
                    "<item oor:path=\"/org.openoffice.Office.Common/Misc\"><prop oor:name=\"ShowTipOfTheDay\" "
                    "oor:op=\"fuse\"><value>false</value></prop></item>"
                    "<item oor:path=\"/org.openoffice.Office.Common/Misc\"><prop oor:name=\"FirstRun\" "
                    "oor:op=\"fuse\"><value>false</value></prop></item></oor:items>\n");
            process_.start(CalcProgram(),
                           {QStringLiteral("-env:UserInstallation=") + QUrl::fromLocalFile(profile).toString(),
                            QStringLiteral("--norestore"), QStringLiteral("--nologo"), QStringLiteral("--nolockcheck"),
                            QStringLiteral("--calc"), file});
        } else {
            process_.start(QStringLiteral("gnumeric"), {QStringLiteral("--no-splash"), file});
        }
        name_ = QFileInfo(file).completeBaseName();
    }
    ~Spreadsheet()
    {
        if (process_.processId() > 0)
            ::kill(-static_cast<pid_t>(process_.processId()), SIGKILL);
        process_.waitForFinished(10000);
    }
    Spreadsheet(const Spreadsheet&) = delete;
    Spreadsheet& operator=(const Spreadsheet&) = delete;

    // Its starter, which runs the office in the same process group.
    static QString CalcProgram() { return QStandardPaths::findExecutable(QStringLiteral("soffice")); }
    static bool Installed(Kind kind)
    {
        return kind == Kind::Calc ? !CalcProgram().isEmpty() &&
                                        QFileInfo::exists(QStringLiteral("/usr/lib/libreoffice/program/libsclo.so"))
                                  : !QStandardPaths::findExecutable(QStringLiteral("gnumeric")).isEmpty();
    }

    // Its window with the sheet, given the keyboard; empty when it never
    // showed.
    QString Window()
    {
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < 120000) {
            const Ran found =
                RunTool(QStringLiteral("xdotool"),
                        {QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--name"), name_});
            if (found.ok && !found.output.isEmpty()) {
                const QString window = found.output.section(QLatin1Char('\n'), 0, 0);
                // A moment for the sheet to take its first keys once shown.
                QTest::qWait(2000);
                RunTool(QStringLiteral("xdotool"),
                        {QStringLiteral("windowactivate"), QStringLiteral("--sync"), window});
                return window;
            }
            QTest::qWait(250);
        }
        return {};
    }

    // Keys through XTEST, to the window that has the keyboard.
    static bool Keys(const QStringList& keys)
    {
        return RunTool(QStringLiteral("xdotool"),
                       QStringList{QStringLiteral("key"), QStringLiteral("--delay"), QStringLiteral("200")} + keys)
            .ok;
    }

    // Calc asks how to read an HTML table it is given: its first answer.
    void AnswerImportBox()
    {
        if (kind_ != Kind::Calc)
            return;
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < 30000) {
            const Ran found =
                RunTool(QStringLiteral("xdotool"), {QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                                                    QStringLiteral("--name"), QStringLiteral("Import")});
            if (found.ok && !found.output.isEmpty()) {
                RunTool(QStringLiteral("xdotool"), {QStringLiteral("windowactivate"), QStringLiteral("--sync"),
                                                    found.output.section(QLatin1Char('\n'), 0, 0)});
                Keys({QStringLiteral("Return")});
                return;
            }
            QTest::qWait(250);
        }
    }

private:
    Kind kind_;
    QProcess process_;
    QString name_;
};

// Waits until another program owns the clipboard and offers `format`.
bool ClipboardFromElsewhere(const QString& format)
{
    return QTest::qWaitFor(
        [&format] {
            const QClipboard* clipboard = QGuiApplication::clipboard();
            const QMimeData* data = clipboard->mimeData();
            return !clipboard->ownsClipboard() && data != nullptr && data->hasFormat(format);
        },
        60000);
}

QString Shown(double number, int digits)
{
    return QString::number(number, 'g', digits);
}

// Gnumeric's clipboard form: each cell's text and whether it is one.
QList<QStringList> GnumericCells(const QByteArray& xml, bool& allTexts)
{
    QList<QStringList> cells(20, QStringList(7));
    allTexts = true;
    QXmlStreamReader reader(xml);
    while (!reader.atEnd()) {
        reader.readNext();
        if (!reader.isStartElement() || reader.name() != QLatin1String("Cell"))
            continue;
        const int row = reader.attributes().value(QLatin1String("Row")).toInt();
        const int column = reader.attributes().value(QLatin1String("Col")).toInt();
        allTexts = allTexts && reader.attributes().value(QLatin1String("ValueType")) == QLatin1String("60");
        const QString text = reader.readElementText();
        if (row < 20 && column < 7)
            cells[row][column] = text;
    }
    return cells;
}

} // namespace

class SpreadsheetClipboardTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { PrepareUiTests(); }

    void pastesCellsAsTheSheetHoldsThem_data();
    void pastesCellsAsTheSheetHoldsThem();
    void copiesCellsThatTheSheetTakesAsWritten_data();
    void copiesCellsThatTheSheetTakesAsWritten();
};

void SpreadsheetClipboardTest::pastesCellsAsTheSheetHoldsThem_data()
{
    QTest::addColumn<Spreadsheet::Kind>("kind");
    QTest::newRow("LibreOffice Calc") << Spreadsheet::Kind::Calc;
    QTest::newRow("Gnumeric") << Spreadsheet::Kind::Gnumeric;
}

void SpreadsheetClipboardTest::pastesCellsAsTheSheetHoldsThem()
{
    QFETCH(Spreadsheet::Kind, kind);
    if (!Spreadsheet::Installed(kind))
        QSKIP("The spreadsheet is not installed (apt-get install libreoffice-calc gnumeric).");
    const bool calc = kind == Spreadsheet::Kind::Calc;
    QTemporaryDir home;
    const Sheet sheet = QuizSheet();
    const QString file =
        home.filePath(calc ? QStringLiteral("ordavia-quiz.fods") : QStringLiteral("ordavia-quiz.gnumeric"));
    QFile out(file);
    QVERIFY(out.open(QIODevice::WriteOnly));
    out.write(calc ? FlatDocument(sheet) : GnumericDocument(sheet));
    out.close();

    Spreadsheet spreadsheet(kind, home, file);
    QVERIFY2(!spreadsheet.Window().isEmpty(), "the sheet's window never showed");
    QVERIFY(Spreadsheet::Keys({QStringLiteral("ctrl+a"), QStringLiteral("ctrl+c")}));
    QVERIFY2(ClipboardFromElsewhere(QStringLiteral("text/html")), "the sheet put nothing on the clipboard");

    ScriptedProvider provider;
    editor::EditorProgram editor{{provider, QString()}};
    editor::QuizTableView& table = editor.window.Table();
    table.GoTo(0, 0);
    const editor::QuizTableView::Pasted pasted = table.Paste();
    QVERIFY(!pasted.tooLarge);
    QCOMPARE(pasted.leftOut, 0);

    // Every text as the sheet holds it; a point as held where the text
    // gives it so, else as shown, with a warning on each that shows only
    // the 15 digits a sheet shows at most.
    editor::QuizModel& model = editor.window.Model();
    for (int row = 0; row < 20; ++row)
        for (int column = 0; column < 7; ++column) {
            const SheetCell& cell = sheet[row][column];
            const QString at = QStringLiteral("row %1, column %2").arg(row + 1).arg(column + 1);
            const QString text = ui::FromUtf8(model.Text(row, column));
            const bool warned = !model.Checks().PastedNote(row, column).empty();
            if (const auto* held = std::get_if<double>(&cell)) {
                const QString shown = Shown(*held, 15);
                const bool rounded = calc && Shown(*held, 17) != Shown(*held, 15) && shown.toDouble() != *held;
                QVERIFY2(text.toDouble() == (calc ? shown.toDouble() : *held), qPrintable(at + ": " + text));
                QVERIFY2(warned == rounded, qPrintable(at + ": " + text));
            } else {
                QCOMPARE(text, std::get<QString>(cell));
                QVERIFY2(!warned, qPrintable(at));
            }
        }
    QCOMPARE(provider.unexpected, 0);
}

void SpreadsheetClipboardTest::copiesCellsThatTheSheetTakesAsWritten_data()
{
    pastesCellsAsTheSheetHoldsThem_data();
}

void SpreadsheetClipboardTest::copiesCellsThatTheSheetTakesAsWritten()
{
    QFETCH(Spreadsheet::Kind, kind);
    if (!Spreadsheet::Installed(kind))
        QSKIP("The spreadsheet is not installed (apt-get install libreoffice-calc gnumeric).");
    const bool calc = kind == Spreadsheet::Kind::Calc;

    // The quiz in the editor, every cell as its author wrote it, points as
    // texts too.
    ScriptedProvider provider;
    editor::EditorProgram editor{{provider, QString()}};
    editor::QuizModel& model = editor.window.Model();
    const Sheet sheet = QuizSheet();
    for (int row = 0; row < 20; ++row)
        for (int column = 0; column < 7; ++column) {
            const SheetCell& cell = sheet[row][column];
            const auto* number = std::get_if<double>(&cell);
            model.setData(model.index(row, column), number != nullptr ? Held(*number) : std::get<QString>(cell),
                          Qt::EditRole);
        }
    const QList<QStringList> written = Cells(model);
    // Copied as the author copies, by the keys, which give the X server's
    // time that a clipboard's owner is set at.
    editor.window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&editor.window, 60000));
    QVERIFY(RunTool(QStringLiteral("xdotool"), {QStringLiteral("windowactivate"), QStringLiteral("--sync"),
                                                QString::number(editor.window.winId())})
                .ok);
    QVERIFY(QTest::qWaitFor([&editor] { return QApplication::activeWindow() == &editor.window; }, 60000));
    editor.window.Table().setFocus();
    QVERIFY(Spreadsheet::Keys({QStringLiteral("ctrl+a"), QStringLiteral("ctrl+c")}));
    QVERIFY(QTest::qWaitFor([] { return QGuiApplication::clipboard()->ownsClipboard(); }, 60000));
    editor.window.hide();

    QTemporaryDir home;
    const QString file =
        home.filePath(calc ? QStringLiteral("ordavia-empty.fods") : QStringLiteral("ordavia-empty.gnumeric"));
    QFile out(file);
    QVERIFY(out.open(QIODevice::WriteOnly));
    out.write(calc ? FlatDocument({}) : GnumericDocument({}));
    out.close();
    Spreadsheet spreadsheet(kind, home, file);
    QVERIFY2(!spreadsheet.Window().isEmpty(), "the sheet's window never showed");
    QVERIFY(Spreadsheet::Keys({QStringLiteral("ctrl+Home"), QStringLiteral("ctrl+v")}));
    spreadsheet.AnswerImportBox();
    // What the sheet holds once its paste is in, as it copies it again:
    // copied until it holds the cells, or a minute has gone.
    const QString form = calc ? QStringLiteral("text/html") : QLatin1String(editor::GnumericCellsFormat);
    // A tab, which Calc's reader of HTML runs together with the blanks as a
    // browser does, is the one character that arrives changed; no quiz
    // holds one (the game cannot show it).
    QList<QStringList> expected = written;
    if (calc)
        expected[0][1] = QStringLiteral("タブ あり");
    QList<QStringList> taken;
    QString html;
    bool allTexts = false;
    QElapsedTimer clock;
    clock.start();
    do {
        QTest::qWait(500);
        QVERIFY(Spreadsheet::Keys({QStringLiteral("ctrl+a"), QStringLiteral("ctrl+c")}));
        QVERIFY2(ClipboardFromElsewhere(form), "the sheet put nothing on the clipboard");
        const QMimeData* data = QGuiApplication::clipboard()->mimeData();
        if (calc) {
            html = data->html();
            const editor::PastedBlock block = editor::ReadClipboard(*data, {20, 7});
            taken.clear();
            for (const auto& row : block.cells) {
                QStringList& line = taken.emplace_back();
                for (const editor::PastedCell& cell : row)
                    line.append(cell.text);
            }
        } else {
            taken = GnumericCells(data->data(form), allTexts);
        }
    } while (taken != expected && clock.elapsed() < 60000);
    QCOMPARE(taken, expected);
    if (calc) {
        // Every cell a text, none a number (which Calc's HTML gives a value).
        QVERIFY2(!html.contains(QLatin1String("sdval")), qPrintable(html));
    } else {
        QVERIFY(allTexts);
    }
}

QTEST_MAIN(SpreadsheetClipboardTest)
#include "SpreadsheetClipboardTest.moc"
