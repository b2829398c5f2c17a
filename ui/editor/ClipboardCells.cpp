/*
 * Turns clipboard contents into rows of cells, and rows of cells into tab-separated text.
 * ClipboardBlock reads the plain text and, where there is HTML, a table from it as well, then
 * chooses between them by the lengths of their rows. The table reader scans tag by tag, hands the
 * text inside cells to CellText, and closes cells and rows as the tags call for it. Rows keep
 * their own lengths; nothing evens them out.
 */
#include "ClipboardCells.h"

#include <QMimeData>

namespace ordavia::editor {

namespace {

bool EndsRow(QChar c)
{
    return c == QLatin1Char('\n') || c == QLatin1Char('\r');
}

// The length of the quoted cell at `at` (quotes included) and its content;
// nothing when the quote quotes nothing.
std::optional<qsizetype> QuotedCell(const QString& text, qsizetype at, QString& content)
{
    content.clear();
    for (qsizetype i = at + 1; i < text.size(); ++i) {
        if (text[i] != QLatin1Char('"')) {
            content += text[i];
            continue;
        }
        // A doubled quote stands for one: "a""b" gives a"b and the length 6.
        if (i + 1 < text.size() && text[i + 1] == QLatin1Char('"')) {
            content += QLatin1Char('"');
            ++i;
            continue;
        }
        // A closing quote counts only before a tab, a row's end or the end of the text. Otherwise,
        // as in "a" b, the caller takes the cell as it stands, quotes included.
        if (i + 1 == text.size() || text[i + 1] == QLatin1Char('\t') || EndsRow(text[i + 1]))
            return i + 1 - at;
        return std::nullopt;
    }
    return std::nullopt;
}

} // namespace

CellBlock ReadTabSeparated(const QString& text)
{
    CellBlock block;
    QStringList row;
    qsizetype at = 0;
    while (at < text.size()) {
        QString cell;
        const std::optional<qsizetype> quoted =
            text[at] == QLatin1Char('"') ? QuotedCell(text, at, cell) : std::optional<qsizetype>();
        if (quoted) {
            at += *quoted;
        } else {
            qsizetype end = at;
            while (end < text.size() && text[end] != QLatin1Char('\t') && !EndsRow(text[end]))
                ++end;
            // Also replaces what a failed QuotedCell left in cell.
            cell = text.mid(at, end - at);
            at = end;
        }
        row.append(cell);
        if (at == text.size())
            break;
        if (text[at] == QLatin1Char('\t')) {
            ++at;
            // A tab at the very end still opens an empty cell, which the loop would end without
            // adding: "a", tab gives two cells.
            if (at == text.size())
                row.append(QString());
            continue;
        }
        // The end of a row: CR LF, LF or CR.
        at += text.mid(at, 2) == QLatin1String("\r\n") ? 2 : 1;
        block.push_back(row);
        row.clear();
    }
    // Empty after a final line end, which therefore adds no row. A blank line in between does give
    // a row, of one empty cell.
    if (!row.isEmpty())
        block.push_back(row);
    return block;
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

struct Tag {
    QString name; // in lower case
    bool closing = false;
    QString attributes;
};

// The tag that starts at `at` ("<"), and where it ends.
std::optional<Tag> ReadTag(const QString& html, qsizetype at, qsizetype& end)
{
    end = html.indexOf(QLatin1Char('>'), at);
    if (end < 0)
        return std::nullopt;
    QString inside = html.mid(at + 1, end - at - 1).trimmed();
    // One past the ">", where the caller reads on.
    ++end;
    Tag tag;
    if (inside.startsWith(QLatin1Char('/'))) {
        tag.closing = true;
        inside = inside.mid(1).trimmed();
    }
    // Stops at the first other character, so "br/" gives "br"; a doctype gets an empty name, which
    // matches no tag.
    qsizetype name = 0;
    while (name < inside.size() && inside[name].isLetterOrNumber())
        ++name;
    tag.name = inside.left(name).toLower();
    tag.attributes = inside.mid(name);
    return tag;
}

int Colspan(const QString& attributes)
{
    const qsizetype at = attributes.indexOf(QLatin1String("colspan"), 0, Qt::CaseInsensitive);
    if (at < 0)
        return 1;
    qsizetype digit = attributes.indexOf(QLatin1Char('='), at);
    if (digit < 0)
        return 1;
    // Skips an opening quote, so colspan="3" and colspan=3 read alike.
    ++digit;
    while (digit < attributes.size() && !attributes[digit].isDigit())
        ++digit;
    qsizetype end = digit;
    while (end < attributes.size() && attributes[end].isDigit())
        ++end;
    const int span = attributes.mid(digit, end - digit).toInt();
    // toInt gives 0 for no digits or an overflow, which falls back to 1. The upper bound limits
    // how many cells one tag can add.
    return span >= 1 && span <= 1000 ? span : 1;
}

QString Entity(const QString& name)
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
        // Zero, surrogate halves and values past the last code point give an empty string, as an
        // unknown name does; the caller then keeps the "&" as text.
        if (ok && code > 0 && code <= 0x10FFFF && !(code >= 0xD800 && code <= 0xDFFF)) {
            const char32_t point = code;
            return QString::fromUcs4(&point, 1);
        }
    }
    return {};
}

// A cell's text as a browser shows it: blanks run together, none at the
// ends, line ends only from <br>; entities decoded.
class CellText {
public:
    void Add(const QString& html)
    {
        for (qsizetype i = 0; i < html.size(); ++i) {
            const QChar c = html[i];
            if (c == QLatin1Char(' ') || c == QLatin1Char('\t') || EndsRow(c)) {
                // Only noted here; Put writes the one space when more text follows, so blanks at
                // the end vanish.
                blank_ = true;
                continue;
            }
            if (c == QLatin1Char('&')) {
                const qsizetype end = html.indexOf(QLatin1Char(';'), i);
                // With no semicolon, end is -1 and fails the first test. One more than 10
                // characters on is not taken as the end of this entity.
                const QString decoded = end > i && end - i <= 10 ? Entity(html.mid(i + 1, end - i - 1)) : QString();
                if (!decoded.isEmpty()) {
                    Put(decoded);
                    i = end;
                    continue;
                }
            }
            Put(c);
        }
    }
    void LineEnd()
    {
        text_ += QLatin1Char('\n');
        // Drops blanks before the break; Put drops those after it.
        blank_ = false;
    }
    QString Take()
    {
        QString text = text_;
        text_.clear();
        blank_ = false;
        return text;
    }

private:
    void Put(const QString& shown)
    {
        if (blank_ && !text_.isEmpty() && !text_.endsWith(QLatin1Char('\n')))
            text_ += QLatin1Char(' ');
        blank_ = false;
        text_ += shown;
    }

    QString text_;
    // Outlives a call of Add, so a blank before an inline tag still separates the words around it.
    bool blank_ = false;
};

} // namespace

std::optional<CellBlock> ReadHtmlTable(const QString& html)
{
    CellBlock block;
    bool inTable = false;
    bool inCell = false;
    int span = 1;
    QStringList row;
    CellText cell;
    const auto endCell = [&] {
        if (!inCell)
            return;
        row.append(cell.Take());
        // Keeps later cells in their columns: a colspan of 3 gives the text and two empty cells.
        for (int more = 1; more < span; ++more)
            row.append(QString());
        inCell = false;
    };
    const auto endRow = [&] {
        endCell();
        // A closing and then an opening tr both end the row; the second finds it empty and adds
        // nothing.
        if (!row.isEmpty())
            block.push_back(row);
        row.clear();
    };
    for (qsizetype at = 0; at < html.size();) {
        // Ahead of the tag reading, since a comment may hold tags or ">". One left open takes the
        // rest of the text.
        if (html.mid(at, 4) == QLatin1String("<!--")) {
            const qsizetype end = html.indexOf(QLatin1String("-->"), at + 4);
            at = end < 0 ? html.size() : end + 3;
            continue;
        }
        if (html[at] != QLatin1Char('<')) {
            const qsizetype next = html.indexOf(QLatin1Char('<'), at);
            const qsizetype end = next < 0 ? html.size() : next;
            // Text between cells, such as indentation, is dropped.
            if (inCell)
                cell.Add(html.mid(at, end - at));
            at = end;
            continue;
        }
        qsizetype end = 0;
        const std::optional<Tag> tag = ReadTag(html, at, end);
        if (!tag)
            break;
        at = end;
        if (tag->name == QLatin1String("table")) {
            if (tag->closing && inTable) {
                endRow();
                return block;
            }
            inTable = inTable || !tag->closing;
        } else if (!inTable) {
            continue;
        } else if (tag->name == QLatin1String("tr")) {
            endRow();
        } else if (tag->name == QLatin1String("td") || tag->name == QLatin1String("th")) {
            // A new cell also ends one left open, as HTML may omit the closing tag.
            endCell();
            if (!tag->closing) {
                inCell = true;
                span = Colspan(tag->attributes);
            }
        } else if (tag->name == QLatin1String("br") && inCell) {
            cell.LineEnd();
        } else if ((tag->name == QLatin1String("style") || tag->name == QLatin1String("script")) && !tag->closing) {
            // Skips the content, which is not cell text, and leaves the closing tag for the next
            // round.
            const qsizetype close = html.indexOf(QLatin1String("</") + tag->name, at, Qt::CaseInsensitive);
            at = close < 0 ? html.size() : close;
        }
    }
    if (!inTable)
        return std::nullopt;
    // Keeps the last row when the table is never closed.
    endRow();
    return block;
}

CellBlock ClipboardBlock(const QMimeData& data)
{
    CellBlock text = ReadTabSeparated(data.text());
    if (!data.hasHtml())
        return text;
    const std::optional<CellBlock> table = ReadHtmlTable(data.html());
    if (!table || table->empty())
        return text;
    const auto shape = [](const CellBlock& block) {
        std::vector<qsizetype> lengths;
        for (const QStringList& row : block)
            lengths.push_back(row.size());
        return lengths;
    };
    // With equal row lengths the plain text wins. A line break within a cell can split it in the
    // text: "x", line end, "y" reads as two rows where the table has one, so the table is taken.
    return shape(*table) == shape(text) ? text : *table;
}

} // namespace ordavia::editor
