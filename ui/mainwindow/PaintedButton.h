#pragma once

#include "LazyFit.h"
#include "TextFit.h"

#include <QColor>
#include <QPushButton>
#include <QString>

namespace ordavia::ui {

// A large board button whose face is painted in its own colour, its caption
// fitted to it.
class PaintedButton : public QPushButton {
    Q_OBJECT
public:
    PaintedButton(QColor face, QWidget* parent);

    // Shown as it stands: an "&" in an answer is a character, not a mnemonic.
    void SetCaption(const QString& caption);
    QString Caption() const { return caption_; }
    QColor Face() const { return face_; }
    // Where the caption is laid out, and how it shows there.
    TextBox CaptionBox() const;
    FittedText ShownCaption();

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QColor face_;
    QString caption_;
    LazyFit fit_{*this, [this] { return caption_; }, [this] { return CaptionBox(); }};
};

} // namespace ordavia::ui
