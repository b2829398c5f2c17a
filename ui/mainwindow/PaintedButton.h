#pragma once

#include "TextFit.h"

#include <QColor>
#include <QPushButton>
#include <QString>

#include <optional>

namespace ordavia::ui {

// A large board button whose face is painted in its own colour. Its caption
// is fitted when first drawn or asked for, once for all the changes before.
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
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    // The fit no longer holds: it is made again when next needed.
    void Refit();
    const FittedText& Fitted();

    QColor face_;
    QString caption_;
    std::optional<FittedText> fitted_;
};

} // namespace ordavia::ui
