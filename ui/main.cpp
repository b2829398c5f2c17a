// ordavia: the game, made and wired by GameProgram over what the system
// gives it.

#include "ApplicationTitle.h"
#include "BoardFonts.h"
#include "ConsoleProgram.h"
#include "GameProgram.h"
#include "ProgramCommandLine.h"
#include "ProgramLook.h"
#include "QtText.h"
#include "SystemGamePlatform.h"

#include <QApplication>

#include <ostream>

using namespace ordavia;
using namespace ordavia::ui;

int main(int argc, char** argv)
{
    // What --help, --version and a wrong command line say reaches a Windows
    // console as characters, whatever its code page; all three are said
    // before the toolkit starts, which then reads only its own options.
    ConsoleProgram console(argc, argv);
    const CommandLine line = ReadCommandLine(console.Arguments(), commandline::Game, console.Out(), console.Err());
    if (line.exitStatus)
        return *line.exitStatus;
    PreferJapaneseFallbackFonts();
    ToolkitArguments toolkit(argc, argv, console.Arguments(), line);
    QApplication application(toolkit.Count(), toolkit.Values());
    QApplication::setApplicationName(FromUtf8(ApplicationTitle));
    QApplication::setDesktopFileName(FromUtf8(commandline::Game.program));
    if (!SetUpProgramLook(application))
        WarnOfMissingTranslations(commandline::Game.program);

    SystemGamePlatform system;
    GameProgram game(system.Parts());

    // Loading runs the reset, and the board opens on its title screen.
    game.Start();
    // A file named on the command line loads as the open dialog's choice.
    if (line.file)
        game.Open(*line.file);

    // The program runs while any of its windows is loaded.
    return application.exec();
}
