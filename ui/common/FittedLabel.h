#pragma once

#include "LazyFit.h"
#include "TextFit.h"

#include <QLabel>

#include <optional>

namespace ordavia::ui {

// A label that draws its plain text through the text fitting: shrunk, then
// cut with "…", when it does not fit, and bold whatever the pixel density.
// A screen reader reads the whole text, as its name and as text whose
// characters lie where they are drawn (a reader's review of the window
// goes through them); when it is cut, so does the tooltip.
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
    // Where the character at `offset` of the caption is drawn, in the
    // label's coordinates; a character past a cut, where the cut's "…" is.
    QRect CharacterRect(int offset);

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    std::optional<TextBox> box_;
    LazyFit fit_{*this, [this] { return text(); }, [this] { return Box(); }};
};

} // namespace ordavia::ui
