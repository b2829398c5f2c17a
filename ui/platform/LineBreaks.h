#pragma once

#include <QFontMetricsF>
#include <QString>

namespace ordavia::ui {

// A box's text broken into lines no wider than `width`, where a reader of
// Japanese breaks them: after a phrase ("ファイルを|読み込めません"), that is
// after a particle or a word's ending before a kanji, a katakana or a Latin
// letter (never inside "読み込む"); after "、", "。" and "："; after a
// closing bracket but for a particle that follows it ("「一覧」に"); before
// an opening bracket; after a space or a "/"; never before a mark that may
// not start a line ("。", "」", a small kana, "ー"). A paragraph takes as
// few lines as it can, as even as they can be, so that the last is no lone
// fragment, and is broken inside brackets only where it must. Only a run
// wider than `width` with no such place in it is broken between two
// characters. The text's own line breaks stay.
QString BreakLines(const QString& text, const QFontMetricsF& metrics, qreal width);

} // namespace ordavia::ui
