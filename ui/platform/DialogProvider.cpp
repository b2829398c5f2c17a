#include "DialogProvider.h"

#include <QDialog>

namespace ordavia::ui {

int ModalDialogProvider::Run(QDialog& dialog)
{
    return dialog.exec();
}

} // namespace ordavia::ui
