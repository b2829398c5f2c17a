#pragma once

#include "DialogProvider.h"
#include "DialogsInterface.h"

#include <QMessageBox>
#include <QPointer>
#include <QWidget>

namespace ordavia::ui {

// A message box as the program shows every one: its title, its icon, and
// its text as plain text broken into lines where a reader of Japanese
// breaks them (BreakLines), no wider than the box takes without breaking
// them again; without an icon, as much margin left of the text as right of
// it; and the title and the whole text for a screen reader. After the box's
// buttons, for a box that brings its own.
void SetUpMessageBox(QMessageBox& box, const QString& title, const QString& text, QMessageBox::Icon icon);

// Message and input boxes over the toolkit's own dialogs.
class QtDialogs : public DialogsInterface {
public:
    explicit QtDialogs(DialogProvider& provider, QWidget* owner = nullptr);

    // The window the boxes are centred on and block.
    void SetOwner(QWidget* owner) { owner_ = owner; }

    MessageAnswer MsgBox(std::string_view text, MessageButtons buttons, MessageIcon icon,
                         std::string_view caption = {}) override;
    std::optional<std::string> InputBox(std::string_view prompt, std::string_view caption) override;

private:
    DialogProvider& provider_;
    QPointer<QWidget> owner_;
};

} // namespace ordavia::ui
