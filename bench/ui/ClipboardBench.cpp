// How long a paste takes to read a clipboard, and how much memory it holds
// at its peak, for the clipboards made to hurt it and for a spreadsheet's
// copy of a whole quiz; each hostile one at three sizes, which a reading in
// time linear in its size takes in twice and four times the time. Run by
// hand: ordavia_clipboard_bench. Prints figures; asserts nothing.

#include "ClipboardCells.h"

#include <QMimeData>
#include <QString>

#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <functional>
#include <memory>

namespace {

using ordavia::editor::ReadClipboard;

constexpr ordavia::editor::Room QuizRoom{20, 7};

std::unique_ptr<QMimeData> Clipboard(const QString& text, const QString& html)
{
    auto data = std::make_unique<QMimeData>();
    data->setText(text);
    if (!html.isEmpty())
        data->setHtml(html);
    return data;
}

QString Table(const QString& rows)
{
    return QStringLiteral("<html><body><table>") + rows + QStringLiteral("</table></body></html>");
}

// The peak of the process's memory, in megabytes, as the system counts it.
double PeakMegabytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024;
}

void Read(benchmark::State& state, const std::function<std::unique_ptr<QMimeData>(qsizetype)>& make)
{
    const std::unique_ptr<QMimeData> data = make(state.range(0));
    const qsizetype characters = data->text().size() + data->html().size();
    for (auto _ : state)
        benchmark::DoNotOptimize(ReadClipboard(*data, QuizRoom));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * characters * 2);
    state.counters["characters"] = static_cast<double>(characters);
    state.counters["peak_MB"] = PeakMegabytes();
}

// Megabytes of "&", each of which could look for an entity's ";".
std::unique_ptr<QMimeData> Ampersands(qsizetype megabytes)
{
    return Clipboard(QStringLiteral("x"),
                     Table(QStringLiteral("<tr><td>") + QString(megabytes << 20, QLatin1Char('&'))));
}

// Hundreds of thousands of cells that span 1,000 columns each.
std::unique_ptr<QMimeData> Spans(qsizetype thousands)
{
    return Clipboard(QStringLiteral("x"),
                     Table(QStringLiteral("<tr>") + QStringLiteral("<td colspan=1000>a").repeated(thousands * 1000)));
}

// Millions of characters of tab-separated cells, up to the most a paste
// reads.
std::unique_ptr<QMimeData> Cells(qsizetype millions)
{
    return Clipboard(QStringLiteral("a\tb\tc\td\te\tf\tg\th\n").repeated(millions * 1000000 / 16), {});
}

// Quotes that never close.
std::unique_ptr<QMimeData> OpenQuotes(qsizetype millions)
{
    return Clipboard(QStringLiteral("\"a\t\"\"").repeated(millions * 1000000 / 6), {});
}

// A whole quiz as Gnumeric copies it: raw line ends and tabs in its text,
// split by its HTML.
std::unique_ptr<QMimeData> GnumericQuiz(qsizetype)
{
    QString text;
    QString rows;
    for (int question = 1; question <= 20; ++question) {
        text += QStringLiteral("問題%1の\n2行目\t答え\tA\t答えB\t答えC\t0\t0.3333333333333333\t-1.5\n").arg(question);
        rows += QStringLiteral("<tr><td>問題%1の<br>\n2行目</td><td>答え\tA</td><td>答えB</td><td>答えC</td><td>0</td>"
                               "<td>0.33333333</td><td>&#8722;1.5</td></tr>\n")
                    .arg(question);
    }
    return Clipboard(text, Table(rows));
}

BENCHMARK_CAPTURE(Read, ampersands_MB, Ampersands)->Arg(2)->Arg(4)->Arg(8)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Read, colspan_1000_thousands, Spans)->Arg(200)->Arg(400)->Arg(800)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Read, tab_separated_millions, Cells)->Arg(4)->Arg(8)->Arg(16)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Read, open_quotes_millions, OpenQuotes)->Arg(4)->Arg(8)->Arg(16)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Read, gnumeric_quiz, GnumericQuiz)->Arg(1)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
