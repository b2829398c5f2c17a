#include "ProgramLook.h"

#include "JapaneseUi.h"
#include "ProgramStyle.h"
#include "ProgramIcon.h"

#include <QApplication>

namespace ordavia::ui {

bool SetUpProgramLook(QApplication& application)
{
    QApplication::setWindowIcon(ProgramIcon());
    UseProgramStyle();
    return UseJapanese(application);
}

} // namespace ordavia::ui
