#pragma once

#include "LazyFit.h"
#include "TextFit.h"

#include <QColor>
#include <QLabel>
#include <QPointer>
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
    // The whole caption as it shows under the button, while it does.
    QLabel* WholeCaption() const { return whole_ != nullptr && whole_->isVisible() ? whole_.data() : nullptr; }

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    // A cut caption shows whole under the button while the keyboard is on
    // it, as the pointer's tooltip shows it; a screen reader reads the
    // button's name, which is the whole caption. Not the toolkit's tooltip,
    // which the release of the key that brought the focus takes away.
    void ShowWholeCaption();
    void HideWholeCaption();
    bool keyboardFocus_ = false;
    QPointer<QLabel> whole_;

    QColor face_;
    QString caption_;
    LazyFit fit_{*this, [this] { return caption_; }, [this] { return CaptionBox(); }};
};

} // namespace ordavia::ui
