#pragma once

#include "DialogProvider.h"
#include "DialogsInterface.h"

#include <QPointer>
#include <QWidget>

namespace ordavia::ui {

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
