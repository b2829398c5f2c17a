#pragma once

#include <QFontMetricsF>
#include <QString>

namespace ordavia::ui {

// A box's text broken into lines no wider than `width`, where a reader of
// Japanese breaks them: after a phrase ("ファイルを|読み込めません"), that is
// after a run of kana before a kanji, a katakana or a Latin letter, after
// "、", "。", "：" and closing brackets, before opening brackets, and after a
// space or a "/"; never before a mark that may not start a line ("。",
// "」", a small kana, "ー"). The lines of a paragraph are made as even as
// their number allows, so that the last is no lone fragment. Only a run
// wider than `width` with no such place in it is broken between two
// characters. The text's own line breaks stay.
QString BreakLines(const QString& text, const QFontMetricsF& metrics, qreal width);

} // namespace ordavia::ui
