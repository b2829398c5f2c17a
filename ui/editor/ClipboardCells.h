#pragma once

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

class QMimeData;

namespace ordavia::editor {

// A block of cells, row by row; rows may differ in length.
using CellBlock = std::vector<QStringList>;

// Tab-separated text as spreadsheets put it on the clipboard: rows end in
// CR LF, LF or CR, the last one's end optional; a cell that begins with a
// double quote runs to the quote that closes it and may hold tabs, line
// ends and quotes (doubled). A quote that never closes, or closes with more
// after it than a tab or a line end, quotes nothing.
CellBlock ReadTabSeparated(const QString& text);

// The block as ReadTabSeparated reads it back: cells that hold a tab, a
// line end or a quote in quotes, every row ending in LF.
QString WriteTabSeparated(const CellBlock& block);

// The first table of an HTML fragment, as spreadsheets also put it on the
// clipboard: a row for each <tr>, a cell for each <td> or <th> (and empty
// ones after it for its colspan), <br> a line end, entities decoded, runs
// of blanks one space as a browser shows them. Nothing is fetched or
// loaded: the tags are only read. Nothing when there is no table.
std::optional<CellBlock> ReadHtmlTable(const QString& html);

// The clipboard's cells in the form that keeps them: its text, unless the
// table it also offers has other rows or columns, which means the text
// split a cell (a spreadsheet that does not quote a line end).
CellBlock ClipboardBlock(const QMimeData& data);

} // namespace ordavia::editor
