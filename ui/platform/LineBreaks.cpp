#include "LineBreaks.h"

#include <QStringList>

#include <string_view>
#include <vector>

namespace ordavia::ui {

namespace {

constexpr std::u32string_view NoLineStart = U"、。，．・：；？！ー～…‥）」』】〕］｝〉》ぁぃぅぇぉっゃゅょゎゕゖァィゥェォッャュョ"
                                            U"ヮヵヶ々ゝゞヽヾ％),.:;!?]}";
constexpr std::u32string_view Openers = U"（「『【〔［｛〈《([{";
constexpr std::u32string_view Closers = U"）」』】〕］｝〉》)]}";
constexpr std::u32string_view Pauses = U"、。，．：；？！";

bool In(std::u32string_view set, char32_t c)
{
    return set.find(c) != std::u32string_view::npos;
}

bool IsKana(char32_t c)
{
    return c >= 0x3041 && c <= 0x309F;
}

// What may start a phrase after a run of kana.
bool StartsWord(char32_t c)
{
    const bool kanji = (c >= 0x3400 && c <= 0x9FFF) || (c >= 0xF900 && c <= 0xFAFF) || (c >= 0x20000 && c <= 0x3FFFF);
    const bool katakana = (c >= 0x30A1 && c <= 0x30FA) || (c >= 0xFF66 && c <= 0xFF9D);
    const bool latin = (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
                       (c >= 0xFF10 && c <= 0xFF19) || (c >= 0xFF21 && c <= 0xFF3A) || (c >= 0xFF41 && c <= 0xFF5A);
    return kanji || katakana || latin;
}

bool MayBreakBetween(char32_t before, char32_t after)
{
    if (In(NoLineStart, after) || In(Openers, before))
        return false;
    if (In(Pauses, before) || In(Closers, before) || In(Openers, after))
        return true;
    if (before == U' ' || before == U'\u3000' || before == U'/')
        return true;
    return IsKana(before) && StartsWord(after);
}

QString Trimmed(const QString& line)
{
    qsizetype end = line.size();
    while (end > 0 && (line[end - 1] == QLatin1Char(' ') || line[end - 1] == QChar(0x3000)))
        --end;
    return line.left(end);
}

// The paragraph in pieces that no line breaks inside; a phrase wider than
// `width` in pieces of as many characters as fit.
std::vector<QString> Pieces(const QString& paragraph, const QFontMetricsF& metrics, qreal width)
{
    const QList<uint> characters = paragraph.toUcs4();
    std::vector<QString> phrases;
    QString phrase;
    for (qsizetype i = 0; i < characters.size(); ++i) {
        if (i > 0 && MayBreakBetween(characters[i - 1], characters[i])) {
            phrases.push_back(phrase);
            phrase.clear();
        }
        const auto c = static_cast<char32_t>(characters[i]);
        phrase += QString::fromUcs4(&c, 1);
    }
    phrases.push_back(phrase);

    std::vector<QString> pieces;
    for (const QString& whole : phrases) {
        if (metrics.horizontalAdvance(Trimmed(whole)) <= width) {
            pieces.push_back(whole);
            continue;
        }
        QString piece;
        for (const uint code : whole.toUcs4()) {
            const auto c = static_cast<char32_t>(code);
            const QString next = piece + QString::fromUcs4(&c, 1);
            if (!piece.isEmpty() && metrics.horizontalAdvance(Trimmed(next)) > width) {
                pieces.push_back(piece);
                piece = QString::fromUcs4(&c, 1);
            } else {
                piece = next;
            }
        }
        pieces.push_back(piece);
    }
    return pieces;
}

// The pieces filled into lines no wider than `width`, each line taking as
// many as fit.
QStringList Fill(const std::vector<QString>& pieces, const QFontMetricsF& metrics, qreal width)
{
    QStringList lines;
    QString line;
    for (const QString& piece : pieces) {
        if (!line.isEmpty() && metrics.horizontalAdvance(Trimmed(line + piece)) > width) {
            lines.append(Trimmed(line));
            line.clear();
        }
        line += piece;
    }
    lines.append(Trimmed(line));
    return lines;
}

QString BreakParagraph(const QString& paragraph, const QFontMetricsF& metrics, qreal width)
{
    if (metrics.horizontalAdvance(paragraph) <= width)
        return paragraph;
    const std::vector<QString> pieces = Pieces(paragraph, metrics, width);
    const qsizetype count = Fill(pieces, metrics, width).size();
    // The narrowest width that still takes no more lines: they come out
    // even.
    qreal narrow = metrics.horizontalAdvance(paragraph) / static_cast<qreal>(count);
    qreal wide = width;
    while (wide - narrow > 0.5) {
        const qreal middle = (narrow + wide) / 2;
        if (Fill(pieces, metrics, middle).size() <= count)
            wide = middle;
        else
            narrow = middle;
    }
    return Fill(pieces, metrics, wide).join(QLatin1Char('\n'));
}

} // namespace

QString BreakLines(const QString& text, const QFontMetricsF& metrics, qreal width)
{
    QStringList paragraphs = text.split(QLatin1Char('\n'));
    for (QString& paragraph : paragraphs)
        paragraph = BreakParagraph(paragraph, metrics, width);
    return paragraphs.join(QLatin1Char('\n'));
}

} // namespace ordavia::ui
