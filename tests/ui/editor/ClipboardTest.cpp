// What a paste takes from the clipboard's forms, without a window: the
// cells as each spreadsheet holds them (forms as LibreOffice Calc 7.4 and
// Gnumeric 1.12 put them on the clipboard, trimmed to what shows the
// fault), what the editor's copy offers, and clipboards made to hurt,
// read within a bound on memory (the whole program runs under one) and on
// time (the test's own timeout; the figures are bench/ui/ClipboardBench's).

#include "ClipboardCells.h"

#include <QMimeData>
#include <QTest>

#ifndef _WIN32
#include <sys/resource.h>
#endif

using namespace ordavia::editor;

namespace {

constexpr Room QuizRoom{20, 7};

QMimeData* Clipboard(const QString& text, const QString& html = {})
{
    auto* data = new QMimeData;
    data->setText(text);
    if (!html.isEmpty())
        data->setHtml(html);
    return data;
}

// A row of cells, and any cells written out after them.
QString Row(const QStringList& cells, const QString& more = {})
{
    QString row = QStringLiteral("<tr>");
    for (const QString& cell : cells)
        row += QStringLiteral("<td>%1</td>").arg(cell);
    return row + more + QStringLiteral("</tr>\n");
}

QString Table(const QString& rows)
{
    return QStringLiteral("<html><body>\n<table cellspacing=\"0\">\n") + rows +
           QStringLiteral("</table></body></html>");
}

QList<QStringList> Texts(const PastedBlock& block)
{
    QList<QStringList> texts;
    for (const auto& row : block.cells) {
        QStringList& line = texts.emplace_back();
        for (const PastedCell& cell : row)
            line.append(cell.text);
    }
    return texts;
}

QList<QList<bool>> ShownOnly(const PastedBlock& block)
{
    QList<QList<bool>> marks;
    for (const auto& row : block.cells) {
        QList<bool>& line = marks.emplace_back();
        for (const PastedCell& cell : row)
            line.append(cell.shownOnly);
    }
    return marks;
}

} // namespace

Q_DECLARE_METATYPE(QList<QList<bool>>)

class ClipboardTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();

    void takesTheCellsAsTheSheetHoldsThem_data();
    void takesTheCellsAsTheSheetHoldsThem();
    void copiesFormsThatReadBackCellForCell();
    void readsHostileClipboardsWithinTheTable_data();
    void readsHostileClipboardsWithinTheTable();
    void refusesAClipboardBeyondItsSize();
};

void ClipboardTest::initTestCase()
{
#if defined(_WIN32)
    qInfo("No bound on memory on Windows: the bound is set by POSIX's setrlimit.");
#elif defined(__SANITIZE_ADDRESS__)
    qInfo("No bound on memory under AddressSanitizer, whose shadow takes the address space.");
#else
    // Every case here, hostile ones included, within a gigabyte of address
    // space, the program's own and its libraries' included: a paste that
    // grew with the clipboard's spans would fail its allocation here.
    const rlimit limit{rlim_t{1} << 30, rlim_t{1} << 30};
    QCOMPARE(setrlimit(RLIMIT_AS, &limit), 0);
#endif
}

void ClipboardTest::takesTheCellsAsTheSheetHoldsThem_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("html");
    QTest::addColumn<QList<QStringList>>("cells");
    QTest::addColumn<QList<QList<bool>>>("shownOnly");

    // Calc 7.4 writes its text as it shows the cells: a tab or a line end
    // of a cell as a space, a cell in quotes as it stands, numbers to 15
    // digits; its HTML holds the cell's own tabs, line ends and blanks, and
    // a number's value in sdval.
    QTest::newRow("Calc: tabs, line ends and quotes")
        << QStringLiteral("行1 行2\ta b\t\"quoted\"\t sp \t0.333333333333333\t-1.5\n")
        << Table(Row({QStringLiteral("<font face=\"x\">行1<br>行2</font>"), QStringLiteral("a\tb"),
                      QStringLiteral("&quot;quoted&quot;"), QStringLiteral(" sp ")},
                     QStringLiteral("<td sdval=\"0.333333333333333\" sdnum=\"1033;\">0.333333333333333</td>"
                                    "<td sdval=\"-1.5\" sdnum=\"1033;\">-1.5</td>")))
        << QList<QStringList>{{"行1\n行2", "a\tb", "\"quoted\"", " sp ", "0.333333333333333", "-1.5"}}
        << QList<QList<bool>>{{false, false, false, false, true, false}};
    // A number shown rounded by its format: the value it holds is in sdval.
    QTest::newRow("Calc: numbers in formats of their own")
        << QStringLiteral("0.33\t2\t50%\t¥1,000\n")
        << Table(QStringLiteral("<tr><td sdval=\"0.333333333333333\" sdnum=\"1033;0;0.00\">0.33</td>"
                                "<td sdval=\"2\" sdnum=\"1033;0;0.00\">2.00</td>"
                                "<td sdval=\"0.5\" sdnum=\"1033;0;0%\">50%</td>"
                                "<td sdval=\"1000\" sdnum=\"1041;0;\">¥1,000</td></tr>"))
        << QList<QStringList>{{"0.333333333333333", "2", "0.5", "1000"}}
        << QList<QList<bool>>{{true, false, false, false}};
    // Gnumeric writes its text as the cells hold them, tabs and line ends
    // unquoted, numbers in full; its HTML as it shows them.
    QTest::newRow("Gnumeric: a line end and a tab in cells")
        << QStringLiteral("行1\n行2\ta\tb\t\"q\"\t0.3333333333333333\t-1.5\n=1+1\t \tx\t1\t2")
        << Table(Row({QStringLiteral("&#34892;1<br>\n&#34892;2"), QStringLiteral("a\tb"),
                      QStringLiteral("&quot;q&quot;"), QStringLiteral("0.33333333"), QStringLiteral("&#8722;1.5")}) +
                 Row({QStringLiteral("=1+1"), QStringLiteral(" "), QStringLiteral("x"), QStringLiteral("1"),
                      QStringLiteral("2")}))
        << QList<QStringList>{{"行1\n行2", "a\tb", "\"q\"", "0.3333333333333333", "-1.5"}, {"=1+1", " ", "x", "1", "2"}}
        << QList<QList<bool>>{{false, false, false, false, false}, {false, false, false, false, false}};
    // A spreadsheet that quotes what needs it: its text, which its table
    // agrees with.
    QTest::newRow("quoted text, and a table laid out on lines")
        << QStringLiteral("\"a\nb\"\t\"x\"\"y\"\n")
        << Table(QStringLiteral("<tr>\n  <td>\n    a<br>b\n  </td>\n  <td>x&quot;y</td>\n</tr>"))
        << QList<QStringList>{{"a\nb", "x\"y"}} << QList<QList<bool>>{{false, false}};
    // Where the text cannot be split as the table is, the table's cells:
    // each number among them only as shown.
    QTest::newRow("a text that splits otherwise than the table")
        << QStringLiteral("1行目\n2行目\t答え\t1.5\n")
        << Table(Row({QStringLiteral("1行目<br>2行目"), QStringLiteral("答&amp;え"), QStringLiteral("1.5")}))
        << QList<QStringList>{{"1行目\n2行目", "答&え", "1.5"}} << QList<QList<bool>>{{false, false, true}};
    QTest::newRow("text alone") << QStringLiteral("a\t\"b\tc\"\n") << QString() << QList<QStringList>{{"a", "b\tc"}}
                                << QList<QList<bool>>{{false, false}};
}

void ClipboardTest::takesTheCellsAsTheSheetHoldsThem()
{
    QFETCH(QString, text);
    QFETCH(QString, html);
    QFETCH(QList<QStringList>, cells);
    QFETCH(QList<QList<bool>>, shownOnly);
    const std::unique_ptr<QMimeData> data(Clipboard(text, html));
    const PastedBlock block = ReadClipboard(*data, QuizRoom);
    QCOMPARE(Texts(block), cells);
    QCOMPARE(ShownOnly(block), shownOnly);
    QCOMPARE(block.outside, 0);
}

void ClipboardTest::copiesFormsThatReadBackCellForCell()
{
    const CellBlock cells{{QStringLiteral(" 前に空白"), QStringLiteral("二つの  空白"), QStringLiteral("改行\r\nあり"),
                           QStringLiteral("<b>&amp;</b>")},
                          {QStringLiteral("=1+1"), QStringLiteral("\"引用符\""), QString(), QStringLiteral("-1.5")}};
    const QString html = WriteHtmlTable(cells);
    // Every cell marked as text, for each spreadsheet's reader.
    QCOMPARE(html.count(QStringLiteral("sdnum=\"1041;0;@\"")), 8);
    QCOMPARE(html.count(QStringLiteral("mso-number-format:'\\@'")), 8);
    const std::optional<CellBlock> back = ReadHtmlTable(html);
    QVERIFY(back);
    // Blanks come back as the no-break spaces that keep them; a CR LF as a
    // line end.
    CellBlock expected = cells;
    expected[0][0] = QStringLiteral("\u00A0前に空白");
    expected[0][1] = QStringLiteral("二つの\u00A0\u00A0空白");
    expected[0][2] = QStringLiteral("改行\nあり");
    QCOMPARE(*back, expected);

    // The text form with the HTML beside it pastes the cells themselves.
    const std::unique_ptr<QMimeData> data(Clipboard(WriteTabSeparated(cells), html));
    QList<QStringList> texts = Texts(ReadClipboard(*data, QuizRoom));
    QCOMPARE(texts, QList<QStringList>(cells.begin(), cells.end()));

    const QByteArray gnumeric = WriteGnumericCells(cells);
    QVERIFY(gnumeric.contains("Cols=\"4\" Rows=\"2\""));
    QVERIFY(gnumeric.contains("<gnm:Cell Row=\"0\" Col=\"2\" ValueType=\"60\">改行&#13;&#10;あり</gnm:Cell>"));
    QVERIFY(
        gnumeric.contains("<gnm:Cell Row=\"0\" Col=\"3\" ValueType=\"60\">&lt;b&gt;&amp;amp;&lt;/b&gt;</gnm:Cell>"));
    QVERIFY(gnumeric.contains("<gnm:Cell Row=\"1\" Col=\"0\" ValueType=\"60\">=1+1</gnm:Cell>"));
}

void ClipboardTest::readsHostileClipboardsWithinTheTable_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("html");
    QTest::addColumn<qint64>("outside");
    QTest::addColumn<QString>("first");

    // 2 MB of "&", each of which looks for the ";" of an entity.
    const QString ampersands(2 << 20, QLatin1Char('&'));
    QTest::newRow("2 MB of ampersands") << QStringLiteral("x") << Table(QStringLiteral("<tr><td>") + ampersands)
                                        << qint64{0} << ampersands;
    // 200,000 cells spanning 1,000 columns each: 200 million cells.
    QTest::newRow("200,000 cells of colspan=1000")
        << QStringLiteral("x") << Table(QStringLiteral("<tr>") + QStringLiteral("<td colspan=1000>a").repeated(200000))
        << qint64{200000} * 1000 - 7 << QStringLiteral("a");
    // A tag that never ends, a comment that never ends, quotes that never
    // close.
    QTest::newRow("a tag without its end")
        << QStringLiteral("y") << QStringLiteral("<table><tr><td>z<a ") + QString(1 << 20, QLatin1Char('<'))
        << qint64{0} << QStringLiteral("z");
    QTest::newRow("quotes that never close") << QStringLiteral("\"a\t\"\"").repeated(1 << 19) << QString()
                                             << qint64{(1 << 19) + 1 - 7} << QStringLiteral("\"a");
    // 16 million characters of tab-separated cells, at the limit.
    QTest::newRow("16 Mi characters of cells")
        << QStringLiteral("a\tb\tc\td\te\tf\tg\th\n").repeated(MaxClipboardCharacters / 16) << QString()
        << qint64{MaxClipboardCharacters / 16} * 8 - 20 * 7 << QStringLiteral("a");
}

void ClipboardTest::readsHostileClipboardsWithinTheTable()
{
    QFETCH(QString, text);
    QFETCH(QString, html);
    QFETCH(qint64, outside);
    QFETCH(QString, first);
    const std::unique_ptr<QMimeData> data(Clipboard(text, html));
    const PastedBlock block = ReadClipboard(*data, QuizRoom);
    QVERIFY(!block.tooLarge);
    QVERIFY(block.cells.size() <= 20);
    for (const auto& row : block.cells)
        QVERIFY(row.size() <= 7);
    QCOMPARE(block.outside, outside);
    QVERIFY(!block.cells.empty() && !block.cells.front().empty());
    QCOMPARE(block.cells.front().front().text, first);
}

void ClipboardTest::refusesAClipboardBeyondItsSize()
{
    const std::unique_ptr<QMimeData> data(Clipboard(QString(MaxClipboardCharacters + 1, QLatin1Char('a'))));
    const PastedBlock block = ReadClipboard(*data, QuizRoom);
    QVERIFY(block.tooLarge);
    QVERIFY(block.cells.empty());
    // HTML beyond it is left unread: the text is taken.
    const std::unique_ptr<QMimeData> both(
        Clipboard(QStringLiteral("a\tb"), Table(QStringLiteral("<tr><td>") + QString(MaxClipboardCharacters, 'x'))));
    QCOMPARE(Texts(ReadClipboard(*both, QuizRoom)), (QList<QStringList>{{"a", "b"}}));
}

QTEST_GUILESS_MAIN(ClipboardTest)
#include "ClipboardTest.moc"
