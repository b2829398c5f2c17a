/*
 * Builds the game board from two painted shapes, a set of text labels and three buttons, and keeps
 * them placed for one screen DPI. The constructor makes the widgets, gives them their opening
 * captions, and only then has ApplyDpi size and place them. After that, callers work by element:
 * ButtonOf and Label turn it into a widget, SetCaption and SetVisible change that widget, and
 * PlaceElement fits a label again whenever its text changes. A click on a button leaves as the
 * ButtonPressed signal, so no game rule is decided here.
 */
#include "BoardView.h"

#include "BoardLayout.h"
#include "BoardShape.h"
#include "FittedLabel.h"
#include "GameFlow.h"
#include "PaintedButton.h"
#include "ProgramTexts.h"
#include "QtText.h"

namespace ordavia::ui {

namespace {

// Shared by the board shape and the labels that fill their background, so that such a label blends
// into the board while covering what lies behind it.
const QColor BoardGreen(0x00, 0x40, 0x00);

// A board label in its element's font. Text starts at the top.
FittedLabel* MakeLabel(QWidget* parent, BoardElement element, const QString& name, QColor text, const QColor* back)
{
    const ElementLook look = LookOf(element);
    auto* label = new FittedLabel(parent);
    label->setObjectName(name);
    label->setWordWrap(look.lines == TextLines::Many);
    label->setAlignment(look.alignment | Qt::AlignTop);
    label->setFont(FontOf(element));
    label->setFocusPolicy(Qt::NoFocus);
    // Without a back colour the label does not fill its background, and the shape behind shows
    // between the letters.
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, text);
    if (back != nullptr) {
        palette.setColor(QPalette::Window, *back);
        label->setAutoFillBackground(true);
    }
    label->setPalette(palette);
    return label;
}

} // namespace

BoardView::BoardView(QWidget* parent) : QWidget(parent)
{
    const QColor white(0xFF, 0xFF, 0xFF);
    const QColor cyan(0x00, 0xFF, 0xFF);
    const QColor yellow(0xFF, 0xFF, 0x00);
    const QColor red(0xFF, 0x00, 0x00);

    // Made back to front: a later sibling is drawn over an earlier one.
    boardShape_ = new BoardShape(BoardGreen, BoardGreen, this);
    boardShape_->setObjectName(QStringLiteral("board"));
    stripShape_ = new BoardShape(QColor(0x80, 0x40, 0x00), QColor(0x80, 0x40, 0x40), this);
    stripShape_->setObjectName(QStringLiteral("strip"));
    const auto label = [this](BoardElement element, const char* name, QColor text, const QColor* back) {
        // The element's own value is the index, so the order of these calls settles only which
        // label lies over which. The buttons get no label, and their entries stay null.
        labels_[static_cast<std::size_t>(element)] = MakeLabel(this, element, QLatin1String(name), text, back);
    };
    label(BoardElement::Question, "question", white, &BoardGreen);
    label(BoardElement::ResultHeading, "resultHeading", cyan, nullptr);
    label(BoardElement::Level, "level", yellow, nullptr);
    label(BoardElement::Score, "score", red, nullptr);
    label(BoardElement::PointsMark, "pointsMark", red, nullptr);
    label(BoardElement::Comment, "comment", white, nullptr);
    label(BoardElement::Credits, "credits", white, &BoardGreen);
    label(BoardElement::Version, "version", yellow, &BoardGreen);
    label(BoardElement::Title, "title", cyan, &BoardGreen);

    const std::array<QColor, 3> faces{QColor(0xFF, 0xC0, 0xC0), QColor(0xC0, 0xC0, 0xFF), QColor(0xFF, 0xFF, 0xC0)};
    const std::array<QString, 3> buttonNames{QStringLiteral("leftButton"), QStringLiteral("middleButton"),
                                             QStringLiteral("rightButton")};
    for (BoardButton button : BoardButtons) {
        const auto position = static_cast<std::size_t>(PositionOf(button));
        buttons_[position] = new PaintedButton(faces[position], this);
        buttons_[position]->setObjectName(buttonNames[position]);
        // The button is captured by value, since the loop variable is gone by the time a click
        // arrives.
        connect(buttons_[position], &QAbstractButton::clicked, this, [this, button] { emit ButtonPressed(button); });
    }
    setTabOrder(buttons_[0], buttons_[1]);
    setTabOrder(buttons_[1], buttons_[2]);
    buttons_[0]->setFocus();

    SetCaption(BoardElement::ResultHeading, BoardViewTexts::ResultHeading);
    SetCaption(BoardElement::PointsMark, BoardViewTexts::PointsMark);
    SetCaption(BoardElement::Title, ProgramTexts::Name);
    SetCaption(BoardElement::Version, ProgramTexts::Version);
    SetCaption(BoardElement::Credits, ProgramTexts::Credits);
    SetCaption(BoardElement::LeftButton, GameFlowTexts::Start);
    SetCaption(BoardElement::MiddleButton, BoardViewTexts::OpenAtStartup);
    SetCaption(BoardElement::RightButton, GameFlowTexts::Quit);
    // Hidden elements keep their captions and are still placed below, so showing one later takes
    // no more than SetVisible.
    for (BoardElement hidden : {BoardElement::Question, BoardElement::ResultHeading, BoardElement::PointsMark,
                                BoardElement::Comment, BoardElement::Score, BoardElement::Level})
        Label(hidden)->setVisible(false);

    // Must come after every widget is made and captioned, because it reads each caption to find
    // the element's place.
    ApplyDpi(logicalDpiX(), logicalDpiY());
}

BoardView::~BoardView() = default;

void BoardView::ApplyDpi(double dpiX, double dpiY)
{
    // The DPI fields start at 96, so without placed_ the first call on a 96 DPI screen would look
    // like a repeat and leave everything unplaced.
    if (placed_ && dpiX == dpiX_ && dpiY == dpiY_)
        return;
    placed_ = true;
    dpiX_ = dpiX;
    dpiY_ = dpiY;
    // The size is fixed in pixels for this DPI: a length of 1440 twips gives 96 pixels at 96 DPI
    // and 144 at 144.
    setFixedSize(ClientArea.ToPixels(dpiX, dpiY).size());
    boardShape_->setGeometry(BoardPlace.ToPixels(dpiX, dpiY));
    stripShape_->setGeometry(StripPlace.ToPixels(dpiX, dpiY));
    for (BoardElement element : BoardElements)
        PlaceElement(element);
}

// Null means that the element is shown by a label; the other methods choose between the two kinds
// by this answer.
PaintedButton* BoardView::ButtonOf(BoardElement element) const
{
    switch (element) {
    case BoardElement::LeftButton: return buttons_[0];
    case BoardElement::MiddleButton: return buttons_[1];
    case BoardElement::RightButton: return buttons_[2];
    default: return nullptr;
    }
}

FittedLabel* BoardView::Label(BoardElement element) const
{
    // Null for the three button elements, so a caller must rule those out first or test the
    // result.
    return labels_.at(static_cast<std::size_t>(element));
}

QWidget* BoardView::Widget(BoardElement element) const
{
    if (PaintedButton* button = ButtonOf(element))
        return button;
    return Label(element);
}

QString BoardView::Caption(BoardElement element) const
{
    if (PaintedButton* button = ButtonOf(element))
        return button->Caption();
    return Label(element)->text();
}

void BoardView::SetCaption(BoardElement element, std::string_view caption)
{
    // The caption is stored in the widget before PlaceElement runs, since that reads it back
    // through Caption. A label is placed again because its place is worked out from its text.
    const QString text = FromUtf8(caption);
    if (PaintedButton* button = ButtonOf(element)) {
        button->SetCaption(text); // its place does not follow its text
        return;
    }
    Label(element)->SetCaption(text);
    // Until the first DPI is known, the captions only wait for it.
    if (placed_)
        PlaceElement(element);
}

void BoardView::PlaceElement(BoardElement element)
{
    // Works for both kinds of element, but only a label takes the text box as well; for a button
    // Label gives null and the geometry is all that is set.
    const TextPlace placed = PlaceOf(element, Caption(element), dpiX_, dpiY_, this);
    Widget(element)->setGeometry(placed.geometry);
    if (FittedLabel* label = Label(element))
        label->SetTextBox(placed.box);
}

void BoardView::SetVisible(BoardElement element, bool visible)
{
    Widget(element)->setVisible(visible);
}

} // namespace ordavia::ui
