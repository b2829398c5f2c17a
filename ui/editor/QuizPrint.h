#pragma once

#include "Totals.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

class QPrinter;

namespace ordavia::editor {

namespace QuizPrintTexts {
inline constexpr std::string_view PrintEntry = "印刷";
inline constexpr std::string_view PreviewTitle = "印刷プレビュー";
// %1 the quiz's name.
inline constexpr std::string_view Heading = "%1　問題の一覧";
// %1 the answer's number, %2 its points, %3 the answer.
inline constexpr std::string_view Answer = "答え%1（%2点）　%3";
// %1 the chart's title (OutcomePanelTexts::Title).
inline constexpr std::string_view StillCounting = "%1（数え終わる前の結果です）";
// %1 the page.
inline constexpr std::string_view Page = "― %1 ―";
inline constexpr std::string_view NoPrinter =
    "既定のプリンターがないため、印刷できませんでした。プリンターを設定してから、もう一度印刷して下さい。";
inline constexpr std::string_view NotStarted = "プリンターが印刷を受け付けませんでした。";
inline constexpr std::string_view NotSent = "印刷データをプリンターに送れませんでした。";
// %1 the quiz's name, %2 the printer.
inline constexpr std::string_view Printed = "%1を印刷しました（プリンター：%2）。";
} // namespace QuizPrintTexts

// What a print of the quiz shows, for a read-through: its name, then each
// of the twenty questions with its three answers and their points, as the
// table shows them, and last what the quiz does to its players: the totals,
// the chart of the levels (nothing while it has never been counted), and
// the summary under it.
struct QuizSheet {
    QString name;
    std::vector<QStringList> questions; // question, three answers, three points
    std::optional<dat::SheetCounts> counts;
    bool stillCounting = false;
    QString totals;
    QString summary;
};

// Paints the sheet on the printer's pages, a question and its answers never
// split over two; empty when printed, else why not.
std::string PrintQuiz(QPrinter& printer, const QuizSheet& sheet);

} // namespace ordavia::editor
