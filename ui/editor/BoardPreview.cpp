#include "BoardPreview.h"

#include "BoardView.h"
#include "CellChecks.h"
#include "PaintedButton.h"
#include "QtText.h"
#include "QuizModel.h"

#include <QVBoxLayout>

namespace ordavia::editor {

BoardPreview::BoardPreview(dat::BoardMeasureInterface& measure, QWidget* parent) : QWidget(parent), measure_(measure)
{
    setObjectName(QStringLiteral("boardPreview"));
    setAccessibleName(ui::FromUtf8(BoardPreviewTexts::Title));
    auto* layout = new QVBoxLayout(this);
    heading_ = new QLabel(this);
    heading_->setObjectName(QStringLiteral("previewHeading"));
    board_ = new ui::BoardView(this);
    // The question screen: the title labels gone, the question board up.
    for (BoardElement title : {BoardElement::Title, BoardElement::Version, BoardElement::Credits})
        board_->SetVisible(title, false);
    board_->SetVisible(BoardElement::Question, true);
    // A picture of the game, not a part of the editor's keyboard round.
    for (BoardButton button : BoardButtons)
        board_->Button(button)->setFocusPolicy(Qt::NoFocus);
    layout->addWidget(heading_);
    layout->addWidget(board_, 0, Qt::AlignHCenter);
    layout->addStretch(1);
    // The board's own size: the room left goes to the panels under it.
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
}

void BoardPreview::Show(int row, const QuizModel& model)
{
    row_ = row;
    heading_->setText(RowName(row));
    const auto show = [&](BoardElement element, int column) {
        const std::string text = model.Shown(row, column);
        board_->SetCaption(element, dat::ShownPart(measure_, element, text));
    };
    for (BoardButton button : BoardButtons)
        show(ElementOf(button), FirstAnswerColumn + PositionOf(button));
    show(BoardElement::Question, QuestionColumn);
}

void BoardPreview::ApplyDpi(double dpiX, double dpiY)
{
    board_->ApplyDpi(dpiX, dpiY);
}

} // namespace ordavia::editor
