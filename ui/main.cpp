// ordavia: the game, made and wired by GameProgram over what the system
// gives it.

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
    if (!SetUpProgramLook(application))
        WarnOfMissingTranslations("ordavia");

    SystemGamePlatform system;
    GameProgram game(system.Parts());

    // Loading runs the reset, and the board opens on its title screen.
    game.Start();

    // The program runs while any of its windows is loaded.
    return application.exec();
}
