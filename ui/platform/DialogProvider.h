#pragma once

class QDialog;

namespace ordavia::ui {

// Runs a prepared modal dialog. The program's provider runs it for the
// player; a test's provider answers it in place.
class DialogProvider {
public:
    virtual ~DialogProvider() = default;

    // QDialog::exec's result code.
    virtual int Run(QDialog& dialog) = 0;
};

class ModalDialogProvider : public DialogProvider {
public:
    // After the application object.
    ModalDialogProvider();
    int Run(QDialog& dialog) override;
};

} // namespace ordavia::ui
