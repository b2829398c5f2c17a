// Start-up of the quiz editor to its first paint (FirstPaint.h), beside a
// bare window, and, when the toolkit's charts are installed, beside the
// same editor showing its chart of levels in a QChartView: what the charts
// module would cost the editor's start. Run by hand:
// ordavia_editor_bench [rounds].

#include "BoardFonts.h"
#include "DialogProvider.h"
#include "EditorProgram.h"
#include "FirstPaint.h"
#include "OutcomePanel.h"
#include "ProgramLook.h"
#include "QtText.h"
#include "Rating.h"
#include "SampleFolder.h"

#include <QApplication>
#include <QLayout>

#ifdef ORDAVIA_BENCH_CHARTS
#include <QBarCategoryAxis>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QHorizontalBarSeries>
#include <QValueAxis>
#endif

using namespace ordavia;

namespace {

#ifdef ORDAVIA_BENCH_CHARTS
// The level chart as the charts module draws it, in the painted one's place.
void ChartInstead(editor::OutcomePanel& panel)
{
    auto* shares = new QBarSet(ui::FromUtf8(editor::OutcomePanelTexts::ChartName));
    auto* levels = new QBarCategoryAxis;
    for (int level = 0; level < LevelCount; ++level) {
        *shares << 100.0 * static_cast<double>(panel.Counts().levels[static_cast<std::size_t>(level)].sheets) /
                       static_cast<double>(dat::AnswerSheets);
        levels->append(ui::FromUtf8(LevelTitleTable[static_cast<std::size_t>(level)]));
    }
    auto* series = new QHorizontalBarSeries;
    series->append(shares);
    auto* chart = new QChart;
    chart->addSeries(series);
    chart->addAxis(levels, Qt::AlignLeft);
    auto* percent = new QValueAxis;
    percent->setRange(0, 100);
    chart->addAxis(percent, Qt::AlignBottom);
    series->attachAxis(levels);
    series->attachAxis(percent);
    chart->legend()->hide();
    auto* view = new QChartView(chart, &panel);
    view->setMinimumHeight(panel.Chart()->sizeHint().height());
    delete panel.layout()->replaceWidget(panel.Chart(), view);
    panel.Chart()->hide();
}
#endif

// The editor as its program makes it, with no quiz opened: a first run.
int Editor(int argc, char** argv, bool charts)
{
    ui::PreferJapaneseFallbackFonts();
    QApplication application(argc, argv);
    ui::SetUpProgramLook(application);
    ui::ModalDialogProvider provider;
    editor::EditorProgram editor({provider, ui::SampleFolder()});
#ifdef ORDAVIA_BENCH_CHARTS
    if (charts)
        ChartInstead(editor.window.Outcome());
#else
    (void)charts;
#endif
    bench::FirstPaint paint(editor.window);
    editor.Start();
    return application.exec();
}

} // namespace

int main(int argc, char** argv)
{
    using bench::Contender;
    std::vector<Contender> contenders{
        {"--bare", "bare window", bench::BareWindow, {}},
        {"--editor", "editor, painted chart", [](int c, char** v) { return Editor(c, v, false); }, {}, 0},
    };
#ifdef ORDAVIA_BENCH_CHARTS
    contenders.push_back(
        {"--editor-charts", "editor, QChartView", [](int c, char** v) { return Editor(c, v, true); }, {}, 1});
#elif defined(ORDAVIA_CHARTS_BENCH)
    contenders.push_back({"--editor-charts", "editor, QChartView", nullptr, ORDAVIA_CHARTS_BENCH, 1});
#endif
    return bench::CompareStartups(argc, argv, contenders);
}
