// The game as its program starts it (ui/main.cpp, without a command line):
// the fallback faces, the application, the program's look, the system's
// parts and GameProgram, up to its title screen's first paint.

#include "FirstPaintWindows.h"

#include "ApplicationTitle.h"
#include "BoardFonts.h"
#include "GameProgram.h"
#include "ProgramLook.h"
#include "QtText.h"
#include "SystemGamePlatform.h"

#include <QApplication>

using namespace ordavia;
using namespace ordavia::ui;

int main(int argc, char** argv)
{
    PreferJapaneseFallbackFonts();
    QApplication application(argc, argv);
    QApplication::setApplicationName(FromUtf8(ApplicationTitle));
    QApplication::setDesktopFileName(QStringLiteral("ordavia"));
    SetUpProgramLook(application);
    SystemGamePlatform system;
    GameProgram game(system.Parts());
    bench::FirstPaint paint(*game.window.Client());
    game.Start();
    return application.exec();
}
