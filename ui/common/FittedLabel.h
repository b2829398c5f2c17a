#pragma once

#include "LazyFit.h"
#include "TextFit.h"

#include <QLabel>

#include <optional>

namespace ordavia::ui {

// A label that draws its plain text through the text fitting: shrunk, then
// cut with "…", when it does not fit, and bold whatever the pixel density.
// A screen reader reads the whole text; when it is cut, so does the tooltip.
class FittedLabel : public QLabel {
    Q_OBJECT
public:
    explicit FittedLabel(QWidget* parent);

    void SetCaption(const QString& caption);

    // Where in the label the text is laid out; the label's contents, aligned
    // and wrapped as the label is, unless set.
    void SetTextBox(const TextBox& box);

    // What the label draws now.
    FittedText Shown();
    TextBox Box() const;

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    std::optional<TextBox> box_;
    LazyFit fit_{*this, [this] { return text(); }, [this] { return Box(); }};
};

} // namespace ordavia::ui
