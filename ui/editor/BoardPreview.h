#pragma once

#include <QLabel>
#include <QWidget>

#include <string_view>

namespace ordavia::ui {
class BoardView;
}
namespace ordavia::dat {
class BoardMeasureInterface;
}

namespace ordavia::editor {

class QuizModel;

namespace BoardPreviewTexts {
inline constexpr std::string_view Title = "盤面の見本";
} // namespace BoardPreviewTexts

// One question on the game's own board at the board's size, as the
// question screen shows it: the question on the board and its three answers
// on the buttons, in the game's fonts and fitted as the game fits them. Of a
// text too long to show whole, the board is given the part that shows it
// exactly so (dat::ShownPart).
class BoardPreview : public QWidget {
    Q_OBJECT
public:
    explicit BoardPreview(dat::BoardMeasureInterface& measure, QWidget* parent = nullptr);

    void Show(int row, const QuizModel& model);
    int Row() const { return row_; }
    ui::BoardView* Board() const { return board_; }
    // Places the board for a screen of this logical DPI.
    void ApplyDpi(double dpiX, double dpiY);

private:
    dat::BoardMeasureInterface& measure_;
    int row_ = 0;
    QLabel* heading_ = nullptr;
    ui::BoardView* board_ = nullptr;
};

} // namespace ordavia::editor
