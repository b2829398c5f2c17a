#include "LineBreaks.h"

#include <QStringList>

#include <limits>
#include <string_view>
#include <vector>

namespace ordavia::ui {

namespace {

constexpr std::u32string_view NoLineStart =
    U"、。，．・：；？！ー～…‥）」』】〕］｝〉》ぁぃぅぇぉっゃゅょゎゕゖァィゥェォッャュョ"
    U"ヮヵヶ々ゝゞヽヾ％),.:;!?]}";
constexpr std::u32string_view Openers = U"（「『【〔［｛〈《([{";
constexpr std::u32string_view Closers = U"）」』】〕］｝〉》)]}";
constexpr std::u32string_view Pauses = U"、。，．：；？！";

bool In(std::u32string_view set, char32_t c)
{
    return set.find(c) != std::u32string_view::npos;
}

// The kana that end a phrase before a word: particles and the endings of
// words that stand before another ("長い|文", "公平な|判断"), but not the
// kana inside a compound ("読み込む", "受け付け") or a prefix ("ご確認").
constexpr std::u32string_view PhraseEnds = U"をはがにでとへのもやからばてただないくうるずねよ";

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
    // A particle stays with what it follows: "「一覧」に".
    const bool kana = after >= 0x3041 && after <= 0x309F;
    if (In(Pauses, before) || (In(Closers, before) && !kana) || In(Openers, after))
        return true;
    if (before == U' ' || before == U'\u3000' || before == U'/')
        return true;
    return In(PhraseEnds, before) && StartsWord(after);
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

// The fewest lines that hold the paragraph, and among the ways of filling
// them the one whose lines fall shortest of `width` the least, squared and
// added up: the lines come out even, and the last is no lone fragment.
QString BreakParagraph(const QString& paragraph, const QFontMetricsF& metrics, qreal width)
{
    if (metrics.horizontalAdvance(paragraph) <= width)
        return paragraph;
    const std::vector<QString> pieces = Pieces(paragraph, metrics, width);
    const std::size_t count = pieces.size();
    const auto lines = static_cast<std::size_t>(Fill(pieces, metrics, width).size());
    // slack[i][j]: the room left on a line of pieces i to j - 1.
    std::vector<std::vector<qreal>> slack(count + 1, std::vector<qreal>(count + 1, -1));
    for (std::size_t i = 0; i < count; ++i) {
        QString line;
        for (std::size_t j = i + 1; j <= count; ++j) {
            line += pieces[j - 1];
            slack[i][j] = width - metrics.horizontalAdvance(Trimmed(line));
        }
    }
    // A break inside brackets costs as much as a line left half empty:
    // "「誤りと警告の一覧」" stays whole where it can.
    std::vector<qreal> breakCost(count + 1, 0);
    int depth = 0;
    for (std::size_t j = 1; j <= count; ++j) {
        for (const QChar c : pieces[j - 1])
            depth += In(Openers, c.unicode()) ? 1 : In(Closers, c.unicode()) ? -1 : 0;
        breakCost[j] = depth > 0 && j < count ? width * width / 4 : 0;
    }
    // cost[n][j]: the least cost of pieces 0 to j - 1 on n lines; from[n][j]
    // where its last line starts.
    constexpr qreal None = std::numeric_limits<qreal>::infinity();
    std::vector<std::vector<qreal>> cost(lines + 1, std::vector<qreal>(count + 1, None));
    std::vector<std::vector<std::size_t>> from(lines + 1, std::vector<std::size_t>(count + 1, 0));
    cost[0][0] = 0;
    for (std::size_t n = 1; n <= lines; ++n)
        for (std::size_t j = 1; j <= count; ++j)
            for (std::size_t i = 0; i < j; ++i)
                if (const qreal total = cost[n - 1][i] + slack[i][j] * slack[i][j] + breakCost[j];
                    slack[i][j] >= 0 && total < cost[n][j]) {
                    cost[n][j] = total;
                    from[n][j] = i;
                }
    if (cost[lines][count] == None)
        return Fill(pieces, metrics, width).join(QLatin1Char('\n'));
    QStringList broken;
    for (std::size_t n = lines, j = count; n > 0; j = from[n][j], --n) {
        QString line;
        for (std::size_t i = from[n][j]; i < j; ++i)
            line += pieces[i];
        broken.prepend(Trimmed(line));
    }
    return broken.join(QLatin1Char('\n'));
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
