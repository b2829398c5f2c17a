/*
 * Keeps one string of answers in a line edit as the panel's state and derives everything else
 * shown from it. Typing, SetAnswers and a click on a question's button all end in a change of that
 * text, whose signal runs Replay; a changed handle name does the same, and SetQuiz calls it
 * directly. Replay relabels the buttons, then either lists the unanswered questions or plays the
 * whole quiz again through PlaySheet and fills the four result labels.
 */
#include "TrialPanel.h"

#include "Cell.h"
#include "DatCommands.h"
#include "Filled.h"
#include "QtText.h"
#include "QuizModel.h"
#include "QuizTexts.h"

#include <QFormLayout>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QToolButton>
#include <QVBoxLayout>

namespace ordavia::editor {

namespace {

using ui::FromUtf8;

constexpr QChar NotAnswered = QLatin1Char('-');
constexpr int ButtonsPerLine = 10;

QLabel* ResultLabel(QWidget* parent, const char* name)
{
    auto* label = new QLabel(parent);
    label->setObjectName(QLatin1String(name));
    // Captions can come from the quiz, so a text that looks like markup must be shown as written,
    // not rendered.
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return label;
}

} // namespace

TrialPanel::TrialPanel(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("trialPanel"));
    setAccessibleName(FromUtf8(TrialPanelTexts::Title));
    auto* layout = new QVBoxLayout(this);
    auto* intro = new QLabel(FromUtf8(TrialPanelTexts::Intro), this);
    intro->setWordWrap(true);
    layout->addWidget(intro);

    auto* form = new QFormLayout;
    answers_ = new QLineEdit(this);
    answers_->setObjectName(QStringLiteral("trialAnswers"));
    answers_->setAccessibleName(FromUtf8(TrialPanelTexts::AnswersLabel));
    // One character for each question: a character's position in the text is its row.
    answers_->setMaxLength(QuestionRecords);
    // The last hyphen in the brackets is a literal one, the mark of a question not answered.
    answers_->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[1-3-]*")), answers_));
    form->addRow(FromUtf8(TrialPanelTexts::AnswersLabel), answers_);
    layout->addLayout(form);

    auto* grid = new QGridLayout;
    grid->setSpacing(2);
    for (int row = 0; row < QuestionRecords; ++row) {
        auto* button = new QToolButton(this);
        button->setObjectName(QStringLiteral("trialAnswer%1").arg(row + 1));
        button->setToolTip(RowName(row));
        button->setAccessibleName(FromUtf8(Filled(TrialPanelTexts::QuestionAnswer, {RowName(row).toStdString()})));
        button->setToolButtonStyle(Qt::ToolButtonTextOnly);
        // Reached with Tab but not focused by a click, so clicking answers leaves the cursor in
        // the field being typed in.
        button->setFocusPolicy(Qt::TabFocus);
        connect(button, &QToolButton::clicked, this, [this, row] { Cycle(row); });
        grid->addWidget(button, row / ButtonsPerLine, row % ButtonsPerLine);
        buttons_[static_cast<std::size_t>(row)] = button;
    }
    layout->addLayout(grid);

    auto* results = new QFormLayout;
    handleName_ = new QLineEdit(this);
    handleName_->setObjectName(QStringLiteral("trialHandleName"));
    handleName_->setAccessibleName(FromUtf8(TrialPanelTexts::HandleNameLabel));
    results->addRow(FromUtf8(TrialPanelTexts::HandleNameLabel), handleName_);
    score_ = ResultLabel(this, "trialScore");
    level_ = ResultLabel(this, "trialLevel");
    comment_ = ResultLabel(this, "trialComment");
    code_ = ResultLabel(this, "trialCode");
    const std::pair<std::string_view, QLabel*> rows[] = {{TrialPanelTexts::ScoreLabel, score_},
                                                         {TrialPanelTexts::LevelLabel, level_},
                                                         {TrialPanelTexts::CommentLabel, comment_},
                                                         {TrialPanelTexts::CodeLabel, code_}};
    for (const auto& [name, label] : rows) {
        label->setAccessibleName(FromUtf8(name));
        results->addRow(FromUtf8(name), label);
    }
    layout->addLayout(results);
    layout->addStretch(1);

    // Connected only once all widgets exist, since Replay writes to every button and label; the
    // call after them gives the empty panel its first state.
    connect(answers_, &QLineEdit::textChanged, this, &TrialPanel::Replay);
    connect(handleName_, &QLineEdit::textChanged, this, &TrialPanel::Replay);
    Replay();
}

void TrialPanel::SetQuiz(const QuestionTable& quiz)
{
    // Records count from 1, unlike the rows from 0 elsewhere here. Only the points columns are
    // copied, and as no field's text changes by it, Replay has to be called by hand.
    for (int record = 1; record <= QuestionRecords; ++record)
        for (int column = FirstPointsColumn; column < QuestionTable::Columns; ++column)
            quiz_(record, column) = quiz(record, column);
    Replay();
}

void TrialPanel::SetAnswers(const QString& answers)
{
    answers_->setText(answers);
}

QString TrialPanel::Answers() const
{
    return answers_->text();
}

void TrialPanel::SetHandleName(const QString& name)
{
    handleName_->setText(name);
}

QString TrialPanel::ScoreText() const
{
    return score_->text();
}

QString TrialPanel::LevelText() const
{
    return level_->text();
}

QString TrialPanel::CommentText() const
{
    return comment_->text();
}

QString TrialPanel::CodeText() const
{
    return code_->text();
}

// Steps one answer through 1, 2, 3 and back to 1; an unanswered question starts at 1, and clicking
// never returns it to unanswered.
void TrialPanel::Cycle(int row)
{
    // Padding makes the row's position exist even when fewer answers are typed. With "1" typed, a
    // click on row 3 gives "1--1" once the trailing marks are cut again.
    QString answers = answers_->text().leftJustified(QuestionRecords, NotAnswered);
    const QChar now = answers[row];
    answers[row] = now == QLatin1Char('1')   ? QLatin1Char('2')
                   : now == QLatin1Char('2') ? QLatin1Char('3')
                                             : QLatin1Char('1');
    while (answers.endsWith(NotAnswered))
        answers.chop(1);
    answers_->setText(answers);
}

void TrialPanel::Replay()
{
    const QString typed = answers_->text();
    TrialAnswers answers{};
    QStringList missing;
    for (int row = 0; row < QuestionRecords; ++row) {
        const QChar answer = row < typed.size() ? typed[row] : NotAnswered;
        buttons_[static_cast<std::size_t>(row)]->setText(answer == NotAnswered ? QStringLiteral("・")
                                                                               : QString(answer));
        // Rows past the end of the text count as unanswered too. A typed digit is one more than
        // the index PlaySheet takes: "2" becomes 1, the middle button.
        if (answer == NotAnswered)
            missing.append(RowName(row));
        else
            answers[static_cast<std::size_t>(row)] = answer.digitValue() - 1;
    }
    if (!missing.isEmpty()) {
        score_->setText(FromUtf8(Filled(TrialPanelTexts::Unanswered,
                                        {missing.join(FromUtf8(TrialPanelTexts::ListSeparator)).toStdString()})));
        // Results of an earlier complete set of answers must not stay beside the list of missing
        // ones.
        for (QLabel* label : {level_, comment_, code_})
            label->clear();
        return;
    }

    const std::string name = handleName_->text().toStdString();
    const TrialResult result = PlaySheet(quiz_, answers, name);
    // The score as shown is read back as a number; where it differs from the total held, both are
    // given. Seventeen significant digits tell any two doubles apart, so 0.1 would appear as
    // 0.10000000000000001.
    score_->setText(FromUtf8(ParseNumber(result.score) == result.total
                                 ? Filled(TrialPanelTexts::Points, {result.score})
                                 : Filled(TrialPanelTexts::PointsHeld,
                                          {result.score, QString::number(result.total, 'g', 17).toStdString()})));
    level_->setText(FromUtf8(result.level));
    comment_->setText(FromUtf8(result.comment));
    // No code has two causes, told apart by the name: none entered, or one that code page 932
    // cannot encode.
    if (result.code)
        code_->setText(FromUtf8(dat::EscapedCode(*result.code)));
    else
        code_->setText(FromUtf8(name.empty() ? TrialPanelTexts::NoHandleName : TrialPanelTexts::UnusableHandleName));
}

} // namespace ordavia::editor
