#pragma once

#include <QColor>
#include <QWidget>

namespace ordavia::ui {

// A rounded rectangle drawn on the board, behind every label.
class BoardShape : public QWidget {
    Q_OBJECT
public:
    BoardShape(QColor border, QColor fill, QWidget* parent);

    QColor Border() const { return border_; }
    QColor Fill() const { return fill_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor border_;
    QColor fill_;
};

} // namespace ordavia::ui
