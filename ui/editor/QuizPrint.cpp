/*
 * Paints a quiz sheet on a printer: the heading, a block for each question and, when there are
 * counts, the chart with its totals and summary. Pages keeps the one vertical position that the
 * blocks share: a block is measured, MakeRoom turns the page if needed, and the block is drawn
 * there. A page that cannot be turned stops further questions, but the painter is still closed.
 * The printer and the spooler are asked before an empty string reports success.
 */
#include "QuizPrint.h"

#include "ApplicationTitle.h"
#include "BoardFonts.h"
#include "Filled.h"
#include "OutcomePanel.h"
#include "QtText.h"
#include "QuestionTable.h"
#include "QuizModel.h"
#include "SpoolerReport.h"

#include <QPainter>
#include <QPrinter>

#include <optional>
#include <utility>

namespace ordavia::editor {

namespace {

using ui::ApplicationTitle;
using ui::BoardFont;
using ui::FromUtf8;

constexpr double TextPoints = 10.5;
constexpr double HeadingPoints = 15;

QString Worded(std::string_view text, std::initializer_list<std::string_view> parts)
{
    return FromUtf8(Filled(text, parts));
}

// The pages as they fill: each block goes where the last ended, or on a new
// page when it does not fit what is left of this one.
class Pages {
public:
    Pages(QPrinter& printer, QPainter& painter) : printer_(printer), painter_(painter)
    {
        painter_.setFont(BoardFont(TextPoints));
        // Measured against the printer, not the screen, as the heights here are in the printer's
        // units.
        footer_ = QFontMetricsF(painter_.font(), &printer_).lineSpacing() * 2;
    }

    qreal Width() const { return printer_.width(); }
    qreal Room() const { return printer_.height() - footer_; }

    // Where a text of this font, wrapped at the width less `indent`, ends.
    QRectF Measure(const QString& text, const QFont& font, qreal indent) const
    {
        const QFontMetricsF metrics(font, &printer_);
        // 1e9 is a height no text fills, so wrapping alone decides the result.
        return metrics.boundingRect(QRectF(indent, 0, Width() - indent, 1e9), Qt::TextWordWrap, text);
    }

    // A new page unless `height` more fits on this one (or it is empty).
    bool MakeRoom(qreal height)
    {
        // With room for 1000 and top_ at 900, a block of 150 turns the page. On an empty page it
        // does not: a new one would have no more room.
        if (top_ == 0 || top_ + height <= Room())
            return true;
        // Before newPage, since afterwards the painter draws on the next page.
        Footer();
        if (!printer_.newPage())
            return false;
        top_ = 0;
        return true;
    }

    void Text(const QString& text, const QFont& font, qreal indent, qreal after)
    {
        const QRectF bounds = Measure(text, font, indent);
        painter_.setFont(font);
        painter_.drawText(QRectF(indent, top_, Width() - indent, bounds.height() + 1), Qt::TextWordWrap, text);
        top_ += bounds.height() + after;
    }

    qreal Top() const { return top_; }
    void Down(qreal by) { top_ += by; }

    // Counts the page as well, so it must run once a page.
    void Footer()
    {
        painter_.setFont(BoardFont(TextPoints));
        painter_.drawText(QRectF(0, Room(), Width(), footer_), Qt::AlignHCenter | Qt::AlignBottom,
                          Worded(QuizPrintTexts::Page, {std::to_string(++page_)}));
    }

private:
    QPrinter& printer_;
    QPainter& painter_;
    qreal top_ = 0;
    qreal footer_ = 0;
    int page_ = 0;
};

} // namespace

std::string PrintQuiz(QPrinter& printer, const QuizSheet& sheet)
{
    // Set before the painter begins: the printer takes no new name once it is active.
    printer.setDocName(FromUtf8(ApplicationTitle) + QStringLiteral(" ") + sheet.name);
    QPainter painter;
    if (!painter.begin(&printer))
        return std::string(QuizPrintTexts::NotStarted);
    Pages pages(printer, painter);
    const QFont text = BoardFont(TextPoints);
    const QFont bold = BoardFont(TextPoints, true);
    const QFont heading = BoardFont(HeadingPoints, true);
    const qreal line = QFontMetricsF(text, &printer).lineSpacing();
    // Room for the widest number and a full-width space after it.
    const qreal indent =
        QFontMetricsF(text, &printer)
            .horizontalAdvance(Worded(QuizModelTexts::RowHeading, {std::to_string(QuestionRecords)}) + QChar(0x3000));
    bool sent = true;

    pages.Text(Worded(QuizPrintTexts::Heading, {sheet.name.toStdString()}), heading, 0, line);
    for (std::size_t row = 0; row < sheet.questions.size() && sent; ++row) {
        const QStringList& cells = sheet.questions[row];
        const QString number = Worded(QuizModelTexts::RowHeading, {std::to_string(row + 1)});
        QStringList answers;
        // value() gives an empty text for a cell that the row lacks.
        for (int answer = 0; answer < AnswersPerQuestion; ++answer)
            answers.append(Worded(QuizPrintTexts::Answer,
                                  {std::to_string(answer + 1), cells.value(FirstPointsColumn + answer).toStdString(),
                                   cells.value(FirstAnswerColumn + answer).toStdString()}));
        const QString question = cells.value(QuestionColumn);
        // The blank line after the block is not counted: it may run into the footer's strip, and
        // the next block then turns the page.
        qreal height = pages.Measure(question, bold, indent).height() + line / 2;
        for (const QString& answer : answers)
            height += pages.Measure(answer, text, indent * 1.5).height();
        sent = pages.MakeRoom(height);
        // Set anew, because a footer written by MakeRoom leaves its own font in the painter.
        painter.setFont(bold);
        // A point places the baseline, a rectangle the top, so the ascent brings the number level
        // with the question's first line.
        painter.drawText(QPointF(0, pages.Top() + QFontMetricsF(bold, &printer).ascent()), number);
        pages.Text(question, bold, indent, line / 4);
        for (const QString& answer : answers)
            pages.Text(answer, text, indent * 1.5, 0);
        pages.Down(line);
    }

    if (sheet.counts && sent) {
        // The editor's own chart, drawn on the page at the page's scale.
        LevelChart chart;
        chart.SetCounts(*sheet.counts);
        // A printer of 600 dpi and a screen of 96 give 6.25; a page 4500 wide then makes the chart
        // 720 wide, laid out as on the screen.
        const qreal scale = printer.logicalDpiX() / static_cast<qreal>(chart.logicalDpiX());
        chart.resize(static_cast<int>(pages.Width() / scale), chart.sizeHint().height());
        const qreal chartHeight = chart.height() * scale;
        const QString title = sheet.stillCounting ? Worded(QuizPrintTexts::StillCounting, {OutcomePanelTexts::Title})
                                                  : FromUtf8(OutcomePanelTexts::Title);
        sent = pages.MakeRoom(line * 4 + chartHeight);
        pages.Text(title, heading, 0, line / 2);
        pages.Text(sheet.totals, text, 0, line / 2);
        painter.save();
        // Moved before it is scaled, so that Top() still counts in the printer's units.
        painter.translate(0, pages.Top());
        painter.scale(scale, scale);
        chart.render(&painter, QPoint(), QRegion(), QWidget::DrawChildren);
        painter.restore();
        pages.Down(chartHeight + line / 2);
        sent = sent && pages.MakeRoom(pages.Measure(sheet.summary, text, 0).height());
        pages.Text(sheet.summary, text, 0, 0);
    }
    // MakeRoom writes the footer of a page it leaves; the last page gets its own here.
    pages.Footer();
    // end() comes first and runs whatever sent says: it finishes the job, and the printer's state
    // is read after it.
    if (!painter.end() || !sent || printer.printerState() == QPrinter::Error ||
        printer.printerState() == QPrinter::Aborted)
        return std::string(QuizPrintTexts::NotSent);
    if (std::optional<std::string> refused = ui::SpoolerRefusedCause(printer))
        return std::move(*refused);
    return {};
}

} // namespace ordavia::editor
