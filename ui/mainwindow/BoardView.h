#pragma once

#include "BoardInterface.h"

#include <QString>
#include <QWidget>

#include <array>
#include <string_view>

namespace ordavia::ui {

class BoardShape;
class FittedLabel;
class PaintedButton;

// What the board shows before the game flow changes anything, beside the
// program's name, version and credits.
namespace BoardViewTexts {
inline constexpr std::string_view OpenAtStartup = "問題を開く";
inline constexpr std::string_view ResultHeading = "結果発表";
inline constexpr std::string_view PointsMark = "点";
} // namespace BoardViewTexts

// The game board: the dark green board and the strip under it, the labels
// on it and the three large buttons below, each at its place for the
// screen's DPI, showing what the title screen shows until told otherwise.
// The main window shows the game on one; the quiz editor shows a question on
// another, exactly as a player will see it.
class BoardView : public QWidget, public BoardInterface {
    Q_OBJECT
public:
    explicit BoardView(QWidget* parent = nullptr);
    ~BoardView() override;

    void SetCaption(BoardElement element, std::string_view caption) override;
    void SetVisible(BoardElement element, bool visible) override;

    // The widget that shows an element.
    QWidget* Widget(BoardElement element) const;
    QString Caption(BoardElement element) const;
    BoardShape* BoardBackground() const { return boardShape_; }
    BoardShape* Strip() const { return stripShape_; }
    // The buttons left to right.
    PaintedButton* Button(BoardButton button) const { return buttons_.at(static_cast<std::size_t>(button)); }

    // Takes the board's size and places everything for a screen of this
    // logical DPI.
    void ApplyDpi(double dpiX, double dpiY);

signals:
    void ButtonPressed(ordavia::BoardButton button);

private:
    FittedLabel* Label(BoardElement element) const;
    PaintedButton* ButtonOf(BoardElement element) const;
    // Places an element for its text.
    void PlaceElement(BoardElement element);

    bool placed_ = false; // once ApplyDpi has run
    double dpiX_ = 96;    // of the screen the places are for
    double dpiY_ = 96;
    BoardShape* boardShape_ = nullptr;
    BoardShape* stripShape_ = nullptr;
    // By board element; the buttons' entries stay empty.
    std::array<FittedLabel*, BoardElements.size()> labels_{};
    std::array<PaintedButton*, 3> buttons_{}; // left to right
};

} // namespace ordavia::ui
