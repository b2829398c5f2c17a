#include "ProgramLook.h"

#include "JapaneseUi.h"
#include "ProgramStyle.h"
#include "ProgramIcon.h"

#include <QApplication>
#include <QWidget>

namespace ordavia::ui {

bool SetUpProgramLook(QApplication& application)
{
    UseProgramStyle();
    return UseJapanese(application);
}

void ShowFirstWindow(QWidget& window)
{
    window.setWindowIcon(ProgramIcon());
    window.show();
    QApplication::setWindowIcon(window.windowIcon());
}

} // namespace ordavia::ui
