#include "ProgramLook.h"

#include "JapaneseUi.h"
#include "PlainDialogButtons.h"
#include "ProgramIcon.h"

#include <QApplication>

namespace ordavia::ui {

bool SetUpProgramLook(QApplication& application)
{
    QApplication::setWindowIcon(ProgramIcon());
    UsePlainDialogButtons();
    return UseJapanese(application);
}

} // namespace ordavia::ui
