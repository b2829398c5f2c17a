#include "ClipboardCells.h"

#include "FieldReader.h"

#include <QMimeData>

#include <algorithm>
#include <climits>

namespace ordavia::editor {

namespace {

bool EndsRow(QChar c)
{
    return c == QLatin1Char('\n') || c == QLatin1Char('\r');
}

bool Separates(QChar c)
{
    return c == QLatin1Char('\t') || EndsRow(c);
}

// The length of a row end at `at`: CR LF, LF or CR.
qsizetype RowEndLength(QStringView text, qsizetype at)
{
    return text[at] == QLatin1Char('\r') && at + 1 < text.size() && text[at + 1] == QLatin1Char('\n') ? 2 : 1;
}

std::uint64_t WithRow(std::uint64_t shape, std::int64_t length)
{
    return shape * 1000003u + static_cast<std::uint64_t>(length) + 1;
}

// Cells as they are read one after another: those inside the room kept,
// all of them counted.
class Collector {
public:
    explicit Collector(Room room) : room_(room) {}

    // Whether the next cell lands inside the room, so that its text is
    // worth making.
    bool Keeps() const { return row_ < room_.rows && column_ < room_.columns; }
    void Add(QString text)
    {
        if (Keeps()) {
            if (static_cast<std::int64_t>(block_.cells.size()) == row_)
                block_.cells.emplace_back();
            block_.cells.back().append(std::move(text));
        }
        ++column_;
        ++block_.total;
    }
    void EndRow()
    {
        block_.shape = WithRow(block_.shape, column_);
        ++block_.rows;
        ++row_;
        column_ = 0;
    }
    bool RowOpen() const { return column_ > 0; }
    ReadBlock Take() { return std::move(block_); }

private:
    Room room_;
    ReadBlock block_;
    std::int64_t row_ = 0;
    std::int64_t column_ = 0;
};

// Where the quoted cell at `at` ends (after its closing quote); nothing
// when the quote quotes nothing. It stops at the first quote that is not
// doubled, so that each character is looked at once for each cell that
// begins before it and after the quote before it.
std::optional<qsizetype> QuotedEnd(QStringView text, qsizetype at)
{
    for (qsizetype i = at + 1; i < text.size(); ++i) {
        if (text[i] != QLatin1Char('"'))
            continue;
        if (i + 1 < text.size() && text[i + 1] == QLatin1Char('"')) {
            ++i;
            continue;
        }
        if (i + 1 == text.size() || Separates(text[i + 1]))
            return i + 1;
        return std::nullopt;
    }
    return std::nullopt;
}

QString Unquoted(QStringView quoted)
{
    return quoted.mid(1, quoted.size() - 2).toString().replace(QLatin1String("\"\""), QLatin1String("\""));
}

// Every tab a cell's end and every line end a row's, quotes or not: as a
// spreadsheet writes a text that it does not quote.
ReadBlock ReadAsItStands(QStringView text, Room room)
{
    Collector cells(room);
    qsizetype start = 0;
    for (qsizetype at = 0; at < text.size();) {
        if (!Separates(text[at])) {
            ++at;
            continue;
        }
        cells.Add(cells.Keeps() ? text.mid(start, at - start).toString() : QString());
        if (text[at] == QLatin1Char('\t')) {
            ++at;
        } else {
            at += RowEndLength(text, at);
            cells.EndRow();
        }
        start = at;
    }
    if (start < text.size() || cells.RowOpen()) {
        cells.Add(cells.Keeps() ? text.mid(start).toString() : QString());
        cells.EndRow();
    }
    return cells.Take();
}

} // namespace

std::int64_t ReadBlock::Outside() const
{
    std::int64_t kept = 0;
    for (const QStringList& row : cells)
        kept += row.size();
    return total - kept;
}

ReadBlock ReadTabSeparated(QStringView text, Room room)
{
    Collector cells(room);
    qsizetype at = 0;
    while (at < text.size()) {
        const std::optional<qsizetype> quoted =
            text[at] == QLatin1Char('"') ? QuotedEnd(text, at) : std::optional<qsizetype>();
        if (quoted) {
            cells.Add(cells.Keeps() ? Unquoted(text.mid(at, *quoted - at)) : QString());
            at = *quoted;
        } else {
            qsizetype end = at;
            while (end < text.size() && !Separates(text[end]))
                ++end;
            cells.Add(cells.Keeps() ? text.mid(at, end - at).toString() : QString());
            at = end;
        }
        if (at == text.size())
            break;
        if (text[at] == QLatin1Char('\t')) {
            ++at;
            if (at == text.size())
                cells.Add(QString());
            continue;
        }
        at += RowEndLength(text, at);
        cells.EndRow();
    }
    if (cells.RowOpen())
        cells.EndRow();
    return cells.Take();
}

CellBlock ReadTabSeparated(const QString& text)
{
    return ReadTabSeparated(QStringView(text), Room{INT_MAX, INT_MAX}).cells;
}

QString WriteTabSeparated(const CellBlock& block)
{
    QString text;
    for (const QStringList& row : block) {
        QStringList cells;
        for (const QString& cell : row) {
            // These characters would otherwise split the cell or be read as its quoting.
            const bool quote = cell.contains(QLatin1Char('\t')) || cell.contains(QLatin1Char('\n')) ||
                               cell.contains(QLatin1Char('\r')) || cell.contains(QLatin1Char('"'));
            cells.append(quote ? QLatin1Char('"') + QString(cell).replace(QLatin1String("\""), QLatin1String("\"\"")) +
                                     QLatin1Char('"')
                               : cell);
        }
        text += cells.join(QLatin1Char('\t')) + QLatin1Char('\n');
    }
    return text;
}

namespace {

// A text in HTML or XML markup for another program to read: the characters
// that markup reads escaped. Nothing here shows markup.
QString Escaped(const QString& text)
{
    QString escaped;
    escaped.reserve(text.size());
    for (const QChar c : text) {
        switch (c.unicode()) {
        case '&': escaped += QLatin1String("&amp;"); break;
        case '<': escaped += QLatin1String("&lt;"); break;
        case '>': escaped += QLatin1String("&gt;"); break;
        case '"': escaped += QLatin1String("&quot;"); break;
        default: escaped += c;
        }
    }
    return escaped;
}

} // namespace

QString WriteHtmlTable(const CellBlock& block)
{
    // Marked as text ("@") both as one spreadsheet's own HTML marks a cell's
    // number format (sdnum) and as another's does (its style).
    QString html = QStringLiteral("<html><head><meta http-equiv=\"content-type\" content=\"text/html; charset=utf-8\">"
                                  "</head><body><table>");
    for (const QStringList& row : block) {
        html += QStringLiteral("<tr>");
        for (const QString& cell : row) {
            QString own;
            for (qsizetype i = 0; i < cell.size(); ++i) {
                const QChar c = cell[i];
                if (c == QLatin1Char('\r') && i + 1 < cell.size() && cell[i + 1] == QLatin1Char('\n'))
                    continue;
                // HTML runs blanks together and drops them at a cell's ends;
                // a no-break space is one that stays, which a spreadsheet
                // takes back as a space.
                const bool collapses =
                    c == QLatin1Char(' ') && (i == 0 || i + 1 == cell.size() || cell[i - 1] == QLatin1Char(' ') ||
                                              cell[i + 1] == QLatin1Char(' ') || EndsRow(cell[i - 1]));
                if (collapses)
                    own += QStringLiteral("&nbsp;");
                else if (EndsRow(c))
                    own += QStringLiteral("<br>");
                else
                    own += Escaped(QString(c));
            }
            html += QStringLiteral("<td sdnum=\"1041;0;@\" style=\"mso-number-format:'\\@'\">") + own +
                    QStringLiteral("</td>");
        }
        html += QStringLiteral("</tr>");
    }
    return html + QStringLiteral("</table></body></html>");
}

QByteArray WriteGnumericCells(const CellBlock& block)
{
    qsizetype columns = 0;
    for (const QStringList& row : block)
        columns = std::max(columns, row.size());
    QString xml = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                                 "<gnm:ClipboardRange xmlns:gnm=\"http://www.gnumeric.org/v10.dtd\" "
                                 "Cols=\"%1\" Rows=\"%2\" BaseCol=\"0\" BaseRow=\"0\">\n<gnm:Cells>\n")
                      .arg(columns)
                      .arg(block.size());
    for (std::size_t r = 0; r < block.size(); ++r)
        for (qsizetype c = 0; c < block[r].size(); ++c) {
            // 60: a text, whatever it looks like.
            QString text = Escaped(block[r][c]);
            text.replace(QLatin1Char('\t'), QLatin1String("&#9;"))
                .replace(QLatin1Char('\n'), QLatin1String("&#10;"))
                .replace(QLatin1Char('\r'), QLatin1String("&#13;"));
            xml += QStringLiteral("<gnm:Cell Row=\"%1\" Col=\"%2\" ValueType=\"60\">").arg(r).arg(c) + text +
                   QStringLiteral("</gnm:Cell>\n");
        }
    return (xml + QStringLiteral("</gnm:Cells>\n</gnm:ClipboardRange>\n")).toUtf8();
}

namespace {

// A cell's text from the HTML between its tags: the markup's own line ends,
// and the blanks around them, are how the markup is laid out, not the cell.
class CellText {
public:
    void Text(QStringView run, bool keep)
    {
        for (const QChar c : run) {
            if (EndsRow(c)) {
                blanks_.clear();
                afterLineEnd_ = true;
            } else if (c == QLatin1Char(' ') || c == QLatin1Char('\t')) {
                if (!afterLineEnd_)
                    blanks_ += c;
            } else {
                Put(QString(c), keep);
            }
        }
    }
    // A decoded entity or a <br>: the cell's own, whatever it is.
    void Put(const QString& own, bool keep)
    {
        for (const QChar c : blanks_ + own)
            lineEnds_ += c == QLatin1Char('\t') || c == QLatin1Char('\n') ? 1 : 0;
        if (keep)
            text_ += blanks_ + own;
        blanks_.clear();
        afterLineEnd_ = false;
    }
    HtmlCell Take(bool keep)
    {
        if (!afterLineEnd_)
            Put(QString(), keep);
        HtmlCell cell{keep ? text_ : QString(), std::nullopt, lineEnds_};
        *this = CellText();
        return cell;
    }

private:
    QString text_;
    QString blanks_;
    bool afterLineEnd_ = false;
    int lineEnds_ = 0;
};

QString Entity(QStringView name)
{
    static const std::pair<const char*, char16_t> Named[] = {
        {"amp", u'&'}, {"lt", u'<'}, {"gt", u'>'}, {"quot", u'"'}, {"apos", u'\''}, {"nbsp", u'\u00A0'},
    };
    for (const auto& [text, character] : Named)
        if (name == QLatin1String(text))
            return QString(QChar(character));
    if (name.startsWith(QLatin1Char('#'))) {
        bool ok = false;
        const bool hex = name.size() > 1 && (name[1] == QLatin1Char('x') || name[1] == QLatin1Char('X'));
        const uint code = name.mid(hex ? 2 : 1).toUInt(&ok, hex ? 16 : 10);
        if (ok && code > 0 && code <= 0x10FFFF && !(code >= 0xD800 && code <= 0xDFFF)) {
            const char32_t point = code;
            return QString::fromUcs4(&point, 1);
        }
    }
    return {};
}

// The longest entity looked for after "&": the search for its ";" never
// goes further.
constexpr qsizetype LongestEntity = 32;

struct Tag {
    QString name; // in lower case
    bool closing = false;
    QStringView attributes;
};

// The value of an attribute of a tag, quoted or not.
std::optional<QString> Attribute(QStringView attributes, QLatin1String wanted)
{
    qsizetype at = 0;
    const qsizetype size = attributes.size();
    while (at < size) {
        while (at < size && (attributes[at].isSpace() || attributes[at] == QLatin1Char('/')))
            ++at;
        const qsizetype nameStart = at;
        while (at < size && !attributes[at].isSpace() && attributes[at] != QLatin1Char('='))
            ++at;
        const QStringView name = attributes.mid(nameStart, at - nameStart);
        while (at < size && attributes[at].isSpace())
            ++at;
        QStringView value;
        if (at < size && attributes[at] == QLatin1Char('=')) {
            ++at;
            while (at < size && attributes[at].isSpace())
                ++at;
            if (at < size && (attributes[at] == QLatin1Char('"') || attributes[at] == QLatin1Char('\''))) {
                const QChar quote = attributes[at++];
                const qsizetype end = attributes.indexOf(quote, at);
                value = attributes.mid(at, (end < 0 ? size : end) - at);
                at = end < 0 ? size : end + 1;
            } else {
                const qsizetype valueStart = at;
                while (at < size && !attributes[at].isSpace())
                    ++at;
                value = attributes.mid(valueStart, at - valueStart);
            }
        }
        if (name.compare(wanted, Qt::CaseInsensitive) == 0)
            return value.toString();
        if (name.isEmpty())
            ++at;
    }
    return std::nullopt;
}

int Colspan(QStringView attributes)
{
    const int span = Attribute(attributes, QLatin1String("colspan")).value_or(QString()).trimmed().toInt();
    return span >= 1 && span <= 1000 ? span : 1;
}

// The table's rows and cells as they are read, those inside the room kept.
class TableReader {
public:
    explicit TableReader(Room room) : room_(room) {}

    void StartRow()
    {
        EndRow();
        open_ = true;
    }
    void EndRow()
    {
        EndCell();
        if (!open_)
            return;
        if (KeptRow()) {
            table_.cells.resize(static_cast<std::size_t>(row_ + 1));
            table_.rowsKept.push_back({column_, beyond_});
        }
        table_.shape = WithRow(table_.shape, column_);
        ++table_.rows;
        ++row_;
        column_ = 0;
        beyond_ = 0;
        open_ = false;
    }
    void StartCell(QStringView attributes)
    {
        EndCell();
        if (!open_)
            StartRow();
        inCell_ = true;
        span_ = Colspan(attributes);
        value_ = Attribute(attributes, QLatin1String("sdval"));
        if (!value_)
            value_ = Attribute(attributes, QLatin1String("x:num"));
    }
    void EndCell()
    {
        if (!inCell_)
            return;
        const bool keep = Keeps(column_);
        HtmlCell cell = text_.Take(keep);
        if (keep) {
            cell.value = value_;
            Row().push_back(std::move(cell));
        } else {
            beyond_ += cell.lineEnds;
        }
        const std::int64_t end = column_ + span_;
        for (++column_; column_ < end && Keeps(column_); ++column_)
            Row().push_back({});
        column_ = end;
        table_.total += span_;
        inCell_ = false;
    }
    void Text(QStringView run)
    {
        if (inCell_)
            text_.Text(run, Keeps(column_));
    }
    void Put(const QString& own)
    {
        if (inCell_)
            text_.Put(own, Keeps(column_));
    }
    HtmlTable Take()
    {
        EndRow();
        return std::move(table_);
    }

private:
    bool KeptRow() const { return row_ < room_.rows; }
    bool Keeps(std::int64_t column) const { return KeptRow() && column < room_.columns; }
    std::vector<HtmlCell>& Row()
    {
        table_.cells.resize(static_cast<std::size_t>(row_ + 1));
        return table_.cells.back();
    }

    Room room_;
    HtmlTable table_;
    CellText text_;
    std::int64_t row_ = 0;
    std::int64_t column_ = 0;
    std::int64_t beyond_ = 0;
    int span_ = 1;
    std::optional<QString> value_;
    bool open_ = false;
    bool inCell_ = false;
};

bool StartsTag(QStringView html, qsizetype at)
{
    if (at + 1 >= html.size())
        return false;
    const QChar next = html[at + 1];
    return next.isLetter() || next == QLatin1Char('/') || next == QLatin1Char('!') || next == QLatin1Char('?');
}

Tag ReadTag(QStringView inside)
{
    Tag tag;
    inside = inside.trimmed();
    if (inside.startsWith(QLatin1Char('/'))) {
        tag.closing = true;
        inside = inside.mid(1).trimmed();
    }
    qsizetype name = 0;
    while (name < inside.size() && (inside[name].isLetterOrNumber() || inside[name] == QLatin1Char(':')))
        ++name;
    tag.name = inside.left(name).toString().toLower();
    tag.attributes = inside.mid(name);
    return tag;
}

// A text run of a cell, entities decoded; each "&" looks no further than
// the longest entity for its ";".
void ReadText(QStringView run, TableReader& table)
{
    qsizetype start = 0;
    for (qsizetype at = 0; at < run.size(); ++at) {
        if (run[at] != QLatin1Char('&'))
            continue;
        const qsizetype end = run.mid(at, LongestEntity).indexOf(QLatin1Char(';'));
        const QString decoded = end > 1 ? Entity(run.mid(at + 1, end - 1)) : QString();
        if (decoded.isEmpty())
            continue;
        table.Text(run.mid(start, at - start));
        table.Put(decoded);
        at += end;
        start = at + 1;
    }
    table.Text(run.mid(start));
}

} // namespace

std::optional<HtmlTable> ReadHtmlTable(QStringView html, Room room)
{
    TableReader table(room);
    int depth = 0; // tables open: the first one's rows and cells count
    bool found = false;
    for (qsizetype at = 0; at < html.size();) {
        if (html.mid(at, 4) == QLatin1String("<!--")) {
            const qsizetype end = html.indexOf(QLatin1String("-->"), at + 4);
            at = end < 0 ? html.size() : end + 3;
            continue;
        }
        if (html[at] != QLatin1Char('<') || !StartsTag(html, at)) {
            qsizetype next = html.indexOf(QLatin1Char('<'), at + 1);
            if (next < 0)
                next = html.size();
            if (depth > 0)
                ReadText(html.mid(at, next - at), table);
            at = next;
            continue;
        }
        const qsizetype end = html.indexOf(QLatin1Char('>'), at);
        if (end < 0)
            break;
        const Tag tag = ReadTag(html.mid(at + 1, end - at - 1));
        at = end + 1;
        if (tag.name == QLatin1String("table")) {
            if (!tag.closing) {
                found = true;
                ++depth;
            } else if (depth > 0 && --depth == 0) {
                break;
            }
        } else if (tag.name == QLatin1String("style") || tag.name == QLatin1String("script")) {
            if (!tag.closing) {
                const qsizetype close = html.indexOf(QLatin1String("</") + tag.name, at, Qt::CaseInsensitive);
                at = close < 0 ? html.size() : close;
            }
        } else if (depth != 1) {
            continue;
        } else if (tag.name == QLatin1String("tr")) {
            if (tag.closing)
                table.EndRow();
            else
                table.StartRow();
        } else if (tag.name == QLatin1String("td") || tag.name == QLatin1String("th")) {
            if (tag.closing)
                table.EndCell();
            else
                table.StartCell(tag.attributes);
        } else if (tag.name == QLatin1String("br")) {
            table.Put(QStringLiteral("\n"));
        }
    }
    if (!found)
        return std::nullopt;
    return table.Take();
}

std::optional<CellBlock> ReadHtmlTable(const QString& html)
{
    const std::optional<HtmlTable> table = ReadHtmlTable(QStringView(html), Room{INT_MAX, INT_MAX});
    if (!table)
        return std::nullopt;
    CellBlock block;
    for (const std::vector<HtmlCell>& row : table->cells) {
        QStringList& cells = block.emplace_back();
        for (const HtmlCell& cell : row)
            cells.append(cell.text);
    }
    return block;
}

namespace {

QString Spaced(QString text)
{
    for (QChar& c : text)
        if (Separates(c))
            c = QLatin1Char(' ');
    return text;
}

QString Collapsed(const QString& text)
{
    QString collapsed = text;
    collapsed.replace(QChar(0x00A0), QLatin1Char(' '));
    return collapsed.simplified();
}

// A number as the game reads one, and a minus sign of the typographer's.
std::optional<double> Number(const QString& text)
{
    return ParseNumber(QString(text).replace(QChar(0x2212), QLatin1Char('-')).toStdString());
}

// What a sheet shows of a number: digits, signs, points and separators.
bool ShowsANumber(const QString& shown)
{
    bool digit = false;
    for (const QChar c : shown) {
        if (c.isDigit())
            digit = true;
        else if (!QStringLiteral("+-.,eE% '\u2212\u00A0").contains(c))
            return false;
    }
    return digit;
}

// The digits a number is written with, from its first that is not 0 to
// its last that is not: a sheet that writes 15 of them (the most one
// shows) may have held more.
int SignificantDigits(const QString& number)
{
    QString mantissa = number;
    const qsizetype exponent = mantissa.indexOf(QLatin1Char('e'), 0, Qt::CaseInsensitive);
    if (exponent >= 0)
        mantissa.truncate(exponent);
    qsizetype first = -1;
    qsizetype last = -1;
    for (qsizetype i = 0; i < mantissa.size(); ++i)
        if (mantissa[i].isDigit() && mantissa[i] != QLatin1Char('0')) {
            if (first < 0)
                first = i;
            last = i;
        }
    int digits = 0;
    for (qsizetype i = first; first >= 0 && i <= last; ++i)
        digits += mantissa[i].isDigit() ? 1 : 0;
    return digits;
}
constexpr int MostDigitsShown = 15;

// The cell from the text, checked against the table's: nothing when they
// disagree.
std::optional<PastedCell> Agreed(const QString& text, const HtmlCell& html)
{
    PastedCell cell;
    if (text == html.text) {
        cell.text = text;
    } else if (html.lineEnds > 0 && Spaced(html.text) == text) {
        // A text that wrote the cell's tabs and line ends as spaces.
        cell.text = html.text;
    } else if (Collapsed(text) == Collapsed(html.text) || (Number(text) && ShowsANumber(html.text))) {
        cell.text = text;
    } else {
        return std::nullopt;
    }
    // A value held beside what the text wrote as shown: rounded, or in a
    // format that is no number (50%, ¥1,000).
    const std::optional<double> held = html.value ? Number(*html.value) : std::nullopt;
    if (held && Number(cell.text) != held) {
        cell.text = *html.value;
        cell.shownOnly = SignificantDigits(cell.text) >= MostDigitsShown;
        return cell;
    }
    cell.shownOnly = Number(cell.text) && text == html.text && SignificantDigits(cell.text) >= MostDigitsShown;
    return cell;
}

// The table's own cells: what the sheet shows, or the value it holds where
// the markup gives it.
PastedBlock FromTable(const HtmlTable& table)
{
    PastedBlock block;
    std::int64_t kept = 0;
    for (const std::vector<HtmlCell>& row : table.cells) {
        std::vector<PastedCell>& cells = block.cells.emplace_back();
        for (const HtmlCell& html : row) {
            PastedCell cell{html.text, false};
            if (html.value && Number(*html.value)) {
                cell.text = *html.value;
                cell.shownOnly = SignificantDigits(cell.text) >= MostDigitsShown;
            } else if (Number(html.text)) {
                cell.text.replace(QChar(0x2212), QLatin1Char('-'));
                cell.shownOnly = true;
            }
            cells.push_back(std::move(cell));
            ++kept;
        }
    }
    block.outside = table.total - kept;
    return block;
}

// The text's cells against the table's, where both have one shape; nothing
// when a cell disagrees.
std::optional<PastedBlock> Checked(const ReadBlock& text, const HtmlTable& table)
{
    if (text.rows != table.rows || text.total != table.total || text.shape != table.shape)
        return std::nullopt;
    PastedBlock block;
    for (std::size_t r = 0; r < text.cells.size(); ++r) {
        if (r >= table.cells.size() || table.cells[r].size() != static_cast<std::size_t>(text.cells[r].size()))
            return std::nullopt;
        std::vector<PastedCell>& cells = block.cells.emplace_back();
        for (qsizetype c = 0; c < text.cells[r].size(); ++c) {
            const std::optional<PastedCell> cell =
                Agreed(text.cells[r][c], table.cells[r][static_cast<std::size_t>(c)]);
            if (!cell)
                return std::nullopt;
            cells.push_back(*cell);
        }
    }
    block.outside = text.Outside();
    return block;
}

// The text split where the table says its cells end: a cell with n tabs
// and line ends in the table takes n + 1 pieces of the text, as a sheet
// writes a cell that it does not quote. Nothing when the text does not
// split so, or a cell then disagrees.
std::optional<PastedBlock> SplitByTable(QStringView text, const HtmlTable& table)
{
    qsizetype at = 0;
    qsizetype pieceEnd = 0;
    // To the end of the next piece, and past the tab or the line end that
    // ends it: which one (a line end as LF), or nothing at the text's end.
    const auto piece = [&]() -> QChar {
        while (at < text.size() && !Separates(text[at]))
            ++at;
        pieceEnd = at;
        if (at == text.size())
            return {};
        const QChar separator = text[at];
        at += separator == QLatin1Char('\t') ? 1 : RowEndLength(text, at);
        return separator == QLatin1Char('\t') ? separator : QChar(QLatin1Char('\n'));
    };
    PastedBlock block;
    std::int64_t kept = 0;
    for (std::size_t r = 0; r < table.cells.size(); ++r) {
        const std::vector<HtmlCell>& row = table.cells[r];
        const HtmlRow& whole = table.rowsKept[r];
        std::vector<PastedCell>& cells = block.cells.emplace_back();
        QChar ended;
        for (std::size_t c = 0; c < row.size(); ++c) {
            const qsizetype start = at;
            for (int n = 0; n < row[c].lineEnds; ++n)
                if (piece().isNull())
                    return std::nullopt;
            ended = piece();
            const qsizetype ownEnd = pieceEnd;
            const std::optional<PastedCell> cell = Agreed(text.mid(start, ownEnd - start).toString(), row[c]);
            if (!cell)
                return std::nullopt;
            cells.push_back(*cell);
            ++kept;
            const bool more = static_cast<std::int64_t>(c + 1) < whole.length;
            if (more && ended != QLatin1Char('\t'))
                return std::nullopt;
            if (!more && ended == QLatin1Char('\t'))
                return std::nullopt;
        }
        // The row's cells beyond the room, each ending in a tab, the last in
        // the row's end.
        const std::int64_t beyond = whole.length - static_cast<std::int64_t>(row.size());
        for (std::int64_t n = 0; n < beyond + whole.lineEndsBeyond; ++n)
            ended = piece();
        if (ended == QLatin1Char('\t'))
            return std::nullopt;
    }
    block.outside = table.total - kept;
    return block;
}

} // namespace

PastedBlock ReadClipboard(const QMimeData& data, Room room)
{
    const QString text = data.text();
    if (text.size() > MaxClipboardCharacters)
        return {{}, 0, true};
    const ReadBlock quoted = ReadTabSeparated(QStringView(text), room);
    const auto asText = [&quoted] {
        PastedBlock block;
        for (const QStringList& row : quoted.cells) {
            std::vector<PastedCell>& cells = block.cells.emplace_back();
            for (const QString& cell : row)
                cells.push_back({cell, false});
        }
        block.outside = quoted.Outside();
        return block;
    };
    if (!data.hasHtml())
        return asText();
    const QString html = data.html();
    if (html.size() > MaxClipboardCharacters)
        return asText();
    const std::optional<HtmlTable> table = ReadHtmlTable(QStringView(html), room);
    if (!table || table->rows == 0)
        return asText();
    if (auto block = Checked(quoted, *table))
        return *block;
    if (auto block = Checked(ReadAsItStands(QStringView(text), room), *table))
        return *block;
    if (auto block = SplitByTable(QStringView(text), *table))
        return *block;
    return FromTable(*table);
}

} // namespace ordavia::editor
