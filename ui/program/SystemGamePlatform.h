#pragma once

#include "DialogProvider.h"
#include "FileWriter.h"
#include "GameProgram.h"
#include "Printers.h"
#include "QtProgram.h"
#include "SampleFolder.h"
#include "SystemProgramStarter.h"
#include "SystemRegistry.h"

namespace ordavia::ui {

// What the system gives the game when it runs for real: modal dialogs, the
// end of the process, the default printer, the atomic writer, the registry,
// the program starter and the installed sample quizzes. The program and its
// start-up benchmark hand these to GameProgram.
class SystemGamePlatform {
public:
    GameProgramPlatform Parts() { return {provider_, end_, printers_, writer_, registry_, starter_, SampleFolder()}; }

private:
    ModalDialogProvider provider_;
    QtProgram end_;
    SystemPrinters printers_;
    SaveFileWriter writer_;
    about::SystemRegistry registry_;
    about::SystemProgramStarter starter_;
};

} // namespace ordavia::ui
