#include "TextFit.h"

#include <QFontInfo>
#include <QFontMetricsF>
#include <QGlyphRun>
#include <QPaintDevice>
#include <QPainter>
#include <QPainterPath>
#include <QRawFont>
#include <QRegularExpression>
#include <QTextLayout>
#include <QtMath>

#include <cmath>
#include <optional>

namespace ordavia::ui {

namespace {

struct Lines {
    QStringList texts;
    QList<qreal> tops;
    qreal width = 0;
    qreal height = 0;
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

// As drawText does it: "\n" separates lines, each line starts on a whole
// pixel, and the font's leading stands between lines. A number breaks only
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
        // Not QTextLine::height(), which rounds up where drawText does not.
        height += line.ascent() + line.descent();
        lines.width = qMax(lines.width, line.naturalTextWidth());
    }
    layout.endLayout();
    lines.height = qMax<qreal>(height, 0);
    return lines;
}

QFont Sized(QFont font, double pointSize)
{
    font.setPointSizeF(pointSize);
    return font;
}

// One line needs only the width: a line a little taller than its box loses
// nothing but the empty foot of its descent.
bool Fits(const Lines& lines, const TextBox& box)
{
    return lines.width <= box.rect.width() && (!box.wrap || lines.height <= box.rect.height());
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
    while (shown < lines.texts.size() && lines.tops[shown] + metrics.height() <= box.rect.height())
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
    cut.size = QSizeF(width, lines.tops[shown - 1] + metrics.height());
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
    // A single line made smaller sits as low as its own size's baseline.
    return QFontMetricsF(font, device).ascent() - QFontMetricsF(Sized(font, fitted.pointSize), device).ascent();
}

} // namespace

qreal FirstBaseline(const FittedText& fitted, const QFont& font, const TextBox& box, const QPaintDevice* device)
{
    return BlockTop(fitted, font, box, device) + QFontMetricsF(Sized(font, fitted.pointSize), device).ascent();
}

void DrawFitted(QPainter& painter, const FittedText& fitted, const QFont& font, const TextBox& box)
{
    const QFont sized = Sized(font, fitted.pointSize);
    QPaintDevice* device = painter.device();
    const QFontMetricsF metrics(sized, device);
    const bool outlines = IsSyntheticBold(sized) && device != nullptr && device->devicePixelRatioF() > 1;
    const QRectF area = box.rect;
    const qreal yOffset = BlockTop(fitted, font, box, device);

    painter.save();
    painter.setFont(sized);
    qreal top = -metrics.leading();
    for (const QString& text : fitted.lines) {
        top = std::ceil(top + metrics.leading());
        QTextLayout layout(text, sized, device);
        layout.beginLayout();
        QTextLine line = layout.createLine();
        line.setLineWidth(1e6);
        layout.endLayout();
        const qreal advance = line.horizontalAdvance();
        qreal xOffset = 0;
        if (box.alignment & Qt::AlignRight)
            xOffset = area.width() - advance;
        else if (box.alignment & Qt::AlignHCenter)
            xOffset = (area.width() - advance) / 2;
        const QPointF origin(area.x() + xOffset, area.y() + yOffset + top);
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
        top += line.ascent() + line.descent();
    }
    painter.restore();
}

} // namespace ordavia::ui
