#pragma once

#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>
#include <vector>

class QMimeData;

namespace ordavia::editor {

// A block of cells, row by row; rows may differ in length.
using CellBlock = std::vector<QStringList>;

// How many rows and columns of cells a paste can take from its corner:
// what lies beyond is counted, never kept, so that a clipboard of any
// shape costs no more than the table it lands in.
struct Room {
    int rows = 0;
    int columns = 0;
};

// The most characters of one form of the clipboard that a paste reads:
// the 140 cells of a quiz at their longest hold 9.2 million, and a
// spreadsheet's HTML adds its markup to them. A longer text is refused, a
// longer HTML left unread.
inline constexpr qsizetype MaxClipboardCharacters = qsizetype{16} << 20;

// A block as one form of the clipboard holds it: the cells inside the
// room, and how many there are in all.
struct ReadBlock {
    CellBlock cells;
    std::int64_t rows = 0;
    std::int64_t total = 0;       // cells
    std::uint64_t shape = 0;      // of every row's length, in order: two blocks of one shape have one
    std::int64_t Outside() const; // the cells beyond the room
};

// Tab-separated text as spreadsheets put it on the clipboard: rows end in
// CR LF, LF or CR, the last one's end optional; a cell that begins with a
// double quote runs to the quote that closes it and may hold tabs, line
// ends and quotes (doubled). A quote that never closes, or closes with more
// after it than a tab or a line end, quotes nothing. In time linear in the
// text's length.
ReadBlock ReadTabSeparated(QStringView text, Room room);
CellBlock ReadTabSeparated(const QString& text);

// The block as ReadTabSeparated reads it back: cells that hold a tab, a
// line end or a quote in quotes, every row ending in LF.
QString WriteTabSeparated(const CellBlock& block);

// The block as an HTML table that a spreadsheet takes cell for cell, each
// cell marked as text, so that a question "=1+1" or an answer "1/2" stays
// as it is written; line ends as <br>, blanks that HTML would run together
// as no-break spaces.
QString WriteHtmlTable(const CellBlock& block);

// The block in the clipboard form of Gnumeric's own, which it takes before
// any HTML, whose text it reads as if typed: every cell a text.
inline constexpr char GnumericCellsFormat[] = "application/x-gnumeric";
QByteArray WriteGnumericCells(const CellBlock& block);

// One cell of the first table of an HTML fragment, as spreadsheets also put
// it on the clipboard: its text as it stands between the tags, <br> a line
// end, entities decoded, a line end of the markup itself (and the blanks
// around it) left out; and the value the sheet holds where the markup
// gives it beside what it shows (sdval, x:num).
struct HtmlCell {
    QString text;
    std::optional<QString> value;
    int lineEnds = 0; // tabs and line ends in its text
};
// Of a row inside the room: how many cells it has in all, and the tabs and
// line ends of those beyond the room.
struct HtmlRow {
    std::int64_t length = 0;
    std::int64_t lineEndsBeyond = 0;
};
struct HtmlTable {
    std::vector<std::vector<HtmlCell>> cells; // inside the room
    std::vector<HtmlRow> rowsKept;            // one for each row of `cells`
    std::int64_t rows = 0;
    std::int64_t total = 0;
    std::uint64_t shape = 0;
};
// A row for each <tr>, a cell for each <td> or <th> and empty ones after it
// for its colspan. Nothing is fetched or loaded: the tags are only read, in
// time linear in the fragment's length. Nothing when there is no table.
std::optional<HtmlTable> ReadHtmlTable(QStringView html, Room room);
std::optional<CellBlock> ReadHtmlTable(const QString& html);

// A cell as it lands in the table, and whether the clipboard gave only
// what the spreadsheet shows of it, so that a number there may be rounded.
struct PastedCell {
    QString text;
    bool shownOnly = false;
};

struct PastedBlock {
    std::vector<std::vector<PastedCell>> cells; // inside the room
    std::int64_t outside = 0;                   // cells beyond it, left out
    bool tooLarge = false;                      // refused: nothing read
};

// The clipboard's cells as the spreadsheet holds them. The text splits
// them unless a cell holds a separator; the HTML table beside it splits
// them always but gives what the sheet shows. So the text is taken where it
// splits into the table's rows and columns, quoted or as it stands, or
// where the table's own line ends tell where it splits, and each cell is
// checked against the table's: a spreadsheet that turns a cell's tabs and
// line ends into spaces in its text gives them in its table, one that
// writes a cell's quotes as they stand gives them there too. Where the text
// cannot be split so, the table's cells are taken, each number among them
// marked as only shown; a number the text gives no finer than the sheet
// shows it, and at its most digits, is marked too.
PastedBlock ReadClipboard(const QMimeData& data, Room room);

} // namespace ordavia::editor
