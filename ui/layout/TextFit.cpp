#include "TextFit.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QGlyphRun>
#include <QHash>
#include <QPaintDevice>
#include <QPainter>
#include <QPainterPath>
#include <QRawFont>
#include <QRegularExpression>
#include <QTextLayout>
#include <QtMath>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>

namespace ordavia::ui {

namespace {

// How far a line reaches above and below its baseline. `foot` is the
// descent kept to the face's typographic box: the room under a face's
// descender holds no glyph of a line of Japanese, which a box of one line
// may leave out.
struct LineBox {
    qreal ascent = 0;
    qreal descent = 0;
    qreal foot = 0;
};

// How much of a line a face takes, as a share of its size. The toolkit's
// line holds the face's lowest and highest glyphs; for the faces the board
// was drawn for (MS PGothic, IPA) that is their em square and a little room
// below it, but Noto Sans CJK's is nearly half as tall again as its em
// square. A face is taken no higher above its baseline than its typographic
// ascender, and no taller in all than a tenth more than its typographic box,
// so that a text takes about the same room in every Japanese face and a box
// made for one holds it in the others.
constexpr qreal RoomBeyondBox = 0.1;
// Differences smaller than this are the toolkit's rounding.
constexpr qreal Rounding = 0.01;

// The typographic box of a face, as shares of its size: ascender, and
// descender with the line gap; none where the face has no such table.
std::optional<LineBox> TypographicShare(const QRawFont& face)
{
    // The faces a program draws with are few; their tables are read once.
    thread_local QHash<QString, std::optional<LineBox>> known;
    const QString key = face.familyName() + QLatin1Char('\n') + face.styleName();
    if (const auto found = known.constFind(key); found != known.constEnd())
        return *found;

    std::optional<LineBox> share;
    const QByteArray os2 = face.fontTable("OS/2");
    const qreal units = face.unitsPerEm();
    constexpr int TypoAscender = 68; // then the descender and the line gap, big-endian
    if (os2.size() >= TypoAscender + 6 && units > 0) {
        const auto field = [&os2](int at) {
            return static_cast<std::int16_t>((static_cast<std::uint8_t>(os2[at]) << 8) |
                                             static_cast<std::uint8_t>(os2[at + 1]));
        };
        const qreal ascender = field(TypoAscender) / units;
        const qreal descender = -field(TypoAscender + 2) / units;
        const qreal gap = field(TypoAscender + 4) / units;
        if (ascender > 0 && descender >= 0 && gap >= 0)
            share = LineBox{ascender, descender + gap};
    }
    known.insert(key, share);
    return share;
}

// A face's line at its size: the toolkit's, less what lies beyond the
// face's typographic box as above.
LineBox FaceBox(const QRawFont& face)
{
    LineBox box{face.ascent(), face.descent(), face.descent()};
    const std::optional<LineBox> typographic = TypographicShare(face);
    if (!typographic)
        return box;
    const qreal size = face.pixelSize();
    const qreal rounding = Rounding * size;
    if (typographic->ascent * size < box.ascent - rounding)
        box.ascent = typographic->ascent * size;
    const qreal line = (typographic->ascent + typographic->descent) * (1 + RoomBeyondBox) * size;
    if (line < box.ascent + box.descent - rounding)
        box.descent = qMax<qreal>(line - box.ascent, 0);
    box.foot = qMin(box.descent, typographic->descent * size);
    return box;
}

// Whether a run of glyphs draws anything: a space, or a word joiner that
// the board's faces lack and another face stands in for, draws nothing.
bool Inks(const QGlyphRun& run)
{
    const QRawFont face = run.rawFont();
    const QList<quint32> glyphs = run.glyphIndexes();
    return std::any_of(glyphs.begin(), glyphs.end(),
                       [&face](quint32 glyph) { return !face.boundingRect(glyph).isEmpty(); });
}

// The room a laid-out line takes: that of the tallest face drawing it, or
// of the font's own face for a line that draws nothing.
LineBox BoxOf(const QTextLine& line, const QFont& font, const QPaintDevice* device)
{
    LineBox box;
    bool drawn = false;
    for (const QGlyphRun& run : line.glyphRuns()) {
        if (!Inks(run))
            continue;
        const LineBox face = FaceBox(run.rawFont());
        box.ascent = qMax(box.ascent, face.ascent);
        box.descent = qMax(box.descent, face.descent);
        box.foot = qMax(box.foot, face.foot);
        drawn = true;
    }
    if (!drawn) {
        const QFont resolved = device != nullptr ? QFont(font, device) : font;
        box = FaceBox(QRawFont::fromFont(resolved, QFontDatabase::Japanese));
    }
    return box;
}

// One line of text laid out on its own, as DrawFitted draws it: the caller
// keeps the layout, which the line belongs to.
QTextLine LayOutLine(QTextLayout& layout)
{
    layout.beginLayout();
    QTextLine line = layout.createLine();
    line.setLineWidth(1e6);
    layout.endLayout();
    return line;
}

struct Lines {
    QStringList texts;
    QList<qreal> tops;
    QList<qreal> heights;
    qreal width = 0;
    qreal height = 0;
    qreal footless = 0;        // the height without the foot of the last line
    bool numberBroken = false; // a line starts inside a number
};

// A number as the board shows one: digits, with a sign before them and a
// point or a separator between them ("-12.5", "4.99999999999999",
// "1,000", "０．５"). Read as two numbers when its lines part it.
struct Span {
    qsizetype start;
    qsizetype end;
};

QList<Span> Numbers(const QString& text)
{
    static const QRegularExpression number(QStringLiteral("[-+\\x{2212}\\x{FF0B}\\x{FF0D}]?[0-9\\x{FF10}-\\x{FF19}]+"
                                                          "(?:[.,\\x{FF0C}\\x{FF0E}][0-9\\x{FF10}-\\x{FF19}]+)*"));
    QList<Span> spans;
    for (QRegularExpressionMatchIterator found = number.globalMatch(text); found.hasNext();) {
        const QRegularExpressionMatch match = found.next();
        if (match.capturedLength() > 1)
            spans.append({match.capturedStart(), match.capturedEnd()});
    }
    return spans;
}

QTextOption::WrapMode WrapOf(const TextBox& box)
{
    return box.wrap ? QTextOption::WrapAtWordBoundaryOrAnywhere : QTextOption::NoWrap;
}

// As drawText does it, but for the height of a line: "\n" separates lines,
// each line starts on a whole pixel, and the font's leading stands between
// lines. A number breaks only
// where it is wider than a line: a word joiner between its characters keeps
// the break before it.
Lines Break(const QString& source, const QFont& font, const TextBox& box, const QPaintDevice* device)
{
    QString original = source;
    original.replace(QLatin1Char('\n'), QChar::LineSeparator);
    const QList<Span> numbers = Numbers(original);
    QString text;
    QList<qsizetype> from; // for each character laid out, where it stands in the original
    text.reserve(original.size() + 16);
    qsizetype next = 0;
    for (qsizetype i = 0; i < original.size(); ++i) {
        while (next < numbers.size() && numbers[next].end <= i)
            ++next;
        if (next < numbers.size() && numbers[next].start < i && i < numbers[next].end) {
            text.append(QChar(0x2060));
            from.append(i);
        }
        text.append(original[i]);
        from.append(i);
    }
    from.append(original.size());

    QTextLayout layout(text, font, const_cast<QPaintDevice*>(device));
    QTextOption option;
    option.setWrapMode(WrapOf(box));
    layout.setTextOption(option);
    const qreal leading = QFontMetricsF(font, device).leading();
    Lines lines;
    qreal height = -leading;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(box.rect.width());
        height = std::ceil(height + leading);
        lines.tops.append(height);
        const qsizetype start = from[line.textStart()];
        const qsizetype end = from[line.textStart() + line.textLength()];
        lines.texts.append(original.mid(start, end - start).remove(QChar::LineSeparator));
        for (const Span& number : numbers)
            lines.numberBroken = lines.numberBroken || (number.start < start && start < number.end);
        const LineBox room = BoxOf(line, font, device);
        lines.heights.append(room.ascent + room.descent);
        lines.footless = height + room.ascent + room.foot;
        height += room.ascent + room.descent;
        lines.width = qMax(lines.width, line.naturalTextWidth());
    }
    layout.endLayout();
    lines.height = qMax<qreal>(height, 0);
    lines.footless = qMax<qreal>(lines.footless, 0);
    return lines;
}

QFont Sized(QFont font, double pointSize)
{
    font.setPointSizeF(pointSize);
    return font;
}

// The lines' height counts as well as their width, in one line as in many;
// one line may leave out the empty room under its face's box.
bool Fits(const Lines& lines, const TextBox& box)
{
    return lines.width <= box.rect.width() && (box.wrap ? lines.height : lines.footless) <= box.rect.height();
}

} // namespace

FittedText LayOut(const QString& text, const QFont& font, const TextBox& box, const QPaintDevice* device)
{
    const Lines lines = Break(text, font, box, device);
    FittedText fitted;
    fitted.pointSize = font.pointSizeF();
    fitted.lines = lines.texts;
    fitted.size = QSizeF(lines.width, lines.height);
    return fitted;
}

FittedText FitText(const QString& text, const QFont& font, const TextBox& box, const QPaintDevice* device)
{
    const double asked = font.pointSizeF();
    const auto fittedAt = [&](double size, const Lines& lines) {
        FittedText fitted;
        fitted.pointSize = size;
        fitted.lines = lines.texts;
        fitted.size = QSizeF(lines.width, lines.height);
        fitted.shrunk = size < asked;
        return fitted;
    };
    // Whole steps down from the asked size, so 9.75 tries 9.25, 8.75 and on.
    // A size at which a number parts across lines serves only when no
    // smaller one holds every number whole.
    std::optional<FittedText> numberParted;
    for (int step = 0;; ++step) {
        const double size = asked - step * StepPoints;
        if (size < FloorPoints - 1e-9)
            break;
        const Lines lines = Break(text, Sized(font, size), box, device);
        if (!Fits(lines, box))
            continue;
        if (!lines.numberBroken)
            return fittedAt(size, lines);
        if (!numberParted)
            numberParted = fittedAt(size, lines);
    }
    if (numberParted)
        return *numberParted;

    // Even the floor is too large: the lines that fit, the last one cut.
    const double floor = qMin(asked, FloorPoints);
    const QFont smallest = Sized(font, floor);
    const QFontMetricsF metrics(smallest, device);
    const Lines lines = Break(text, smallest, box, device);
    qsizetype shown = 0;
    while (shown < lines.texts.size() && lines.tops[shown] + lines.heights[shown] <= box.rect.height())
        ++shown;
    shown = qMax<qsizetype>(shown, 1);
    FittedText cut;
    cut.pointSize = floor;
    cut.shrunk = floor < asked;
    cut.cut = true;
    cut.lines = lines.texts.mid(0, shown);
    if (shown < lines.texts.size())
        cut.lines.back() = lines.texts.mid(shown - 1).join(QString());
    const QString mark = QStringLiteral("…");
    qreal width = 0;
    for (qsizetype i = 0; i < cut.lines.size(); ++i) {
        QString& line = cut.lines[i];
        const bool last = i + 1 == cut.lines.size();
        if (last && shown < lines.texts.size()) {
            // Lines are missing below: the last line says so even when what
            // is left of it would fit.
            line = metrics.elidedText(line, Qt::ElideRight, box.rect.width() - metrics.horizontalAdvance(mark));
            if (!line.endsWith(mark))
                line += mark;
        } else {
            line = metrics.elidedText(line, Qt::ElideRight, box.rect.width());
        }
        width = qMax(width, metrics.horizontalAdvance(line));
    }
    cut.size = QSizeF(width, lines.texts.isEmpty() ? 0.0 : lines.tops[shown - 1] + lines.heights[shown - 1]);
    return cut;
}

bool IsSyntheticBold(const QFont& font)
{
    return font.bold() && QFontInfo(font).styleName().compare(QLatin1String("Regular"), Qt::CaseInsensitive) == 0;
}

namespace {

// Where the block of lines starts below the box's top.
qreal BlockTop(const FittedText& fitted, const QFont& font, const TextBox& box, const QPaintDevice* device)
{
    const QRectF area = box.rect;
    if (box.alignment & Qt::AlignVCenter)
        return (area.height() - fitted.size.height()) / 2;
    if (box.alignment & Qt::AlignBottom)
        return area.height() - fitted.size.height();
    if (box.wrap || fitted.pointSize >= font.pointSizeF())
        return 0;
    // A single line made smaller sits as low as its own size's baseline, as
    // far as its box lets it.
    const auto ascent = [device](const QFont& sized) {
        const QFont resolved = device != nullptr ? QFont(sized, device) : sized;
        return FaceBox(QRawFont::fromFont(resolved, QFontDatabase::Japanese)).ascent;
    };
    const qreal lower = ascent(font) - ascent(Sized(font, fitted.pointSize));
    return qMax<qreal>(0, qMin(lower, area.height() - fitted.size.height()));
}

} // namespace

qreal FirstBaseline(const FittedText& fitted, const QFont& font, const TextBox& box, const QPaintDevice* device)
{
    const QFont sized = Sized(font, fitted.pointSize);
    QTextLayout layout(fitted.lines.value(0), sized, const_cast<QPaintDevice*>(device));
    return BlockTop(fitted, font, box, device) + BoxOf(LayOutLine(layout), sized, device).ascent;
}

namespace {

// Each line of a fitted text as DrawFitted places it: its index, the line
// laid out on its own, where its layout's origin goes, and the top and the
// height of the room it takes.
template <typename Visit>
void ForEachPlacedLine(const FittedText& fitted, const QFont& font, const TextBox& box, const QPaintDevice* device,
                       Visit visit)
{
    const QFont sized = Sized(font, fitted.pointSize);
    const QFontMetricsF metrics(sized, device);
    const QRectF area = box.rect;
    const qreal yOffset = BlockTop(fitted, font, box, device);
    qreal top = -metrics.leading();
    for (qsizetype i = 0; i < fitted.lines.size(); ++i) {
        top = std::ceil(top + metrics.leading());
        QTextLayout layout(fitted.lines[i], sized, const_cast<QPaintDevice*>(device));
        const QTextLine line = LayOutLine(layout);
        const LineBox room = BoxOf(line, sized, device);
        const qreal advance = line.horizontalAdvance();
        qreal xOffset = 0;
        if (box.alignment & Qt::AlignRight)
            xOffset = area.width() - advance;
        else if (box.alignment & Qt::AlignHCenter)
            xOffset = (area.width() - advance) / 2;
        // The toolkit puts the baseline its own ascent below the origin.
        const QPointF origin(area.x() + xOffset, area.y() + yOffset + top + room.ascent - line.ascent());
        if (!visit(i, line, origin, area.y() + yOffset + top, room.ascent + room.descent))
            return;
        top += room.ascent + room.descent;
    }
}

} // namespace

void DrawFitted(QPainter& painter, const FittedText& fitted, const QFont& font, const TextBox& box)
{
    const QFont sized = Sized(font, fitted.pointSize);
    QPaintDevice* device = painter.device();
    const bool outlines = IsSyntheticBold(sized) && device != nullptr && device->devicePixelRatioF() > 1;

    painter.save();
    painter.setFont(sized);
    ForEachPlacedLine(fitted, font, box, device, [&](qsizetype, const QTextLine& line, QPointF origin, qreal, qreal) {
        if (!outlines) {
            line.draw(&painter, origin);
        } else {
            QPainterPath path;
            for (const QGlyphRun& run : line.glyphRuns()) {
                const QRawFont raw = run.rawFont();
                const QList<quint32> glyphs = run.glyphIndexes();
                const QList<QPointF> places = run.positions();
                for (qsizetype i = 0; i < glyphs.size(); ++i)
                    path.addPath(raw.pathForGlyph(glyphs[i]).translated(origin + places[i]));
            }
            painter.fillPath(path, painter.pen().color());
        }
        return true;
    });
    painter.restore();
}

QRectF CharacterBox(const FittedText& fitted, const QFont& font, const TextBox& box, qsizetype line, qsizetype column,
                    const QPaintDevice* device)
{
    QRectF found;
    ForEachPlacedLine(fitted, font, box, device,
                      [&](qsizetype index, const QTextLine& placed, QPointF origin, qreal top, qreal height) {
                          if (index != line)
                              return true;
                          const int length = placed.textLength();
                          const int from = static_cast<int>(std::clamp<qsizetype>(column, 0, length));
                          const qreal left = placed.cursorToX(from);
                          const qreal right = placed.cursorToX(qMin(from + 1, length));
                          found = QRectF(origin.x() + left, top, qMax<qreal>(right - left, 0), height);
                          return false;
                      });
    return found;
}

} // namespace ordavia::ui
