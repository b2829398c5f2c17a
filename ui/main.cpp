// ordavia: the game, made and wired by GameProgram over what the system
// gives it.

#include "ApplicationTitle.h"
#include "BoardFonts.h"
#include "CommandLine.h"
#include "ConsoleProgram.h"
#include "GameProgram.h"
#include "ProgramArguments.h"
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
    // console as characters, whatever its code page.
    ConsoleProgram console(argc, argv);
    if (const auto answered = AnswerOnTerminal(argc, argv, commandline::Game, console.Out()))
        return *answered;
    PreferJapaneseFallbackFonts();
    QApplication application(argc, argv);
    // The toolkit has taken its own options out of argv by now.
    const ProgramArguments arguments(argc, argv);
    const Operands operands = ReadOperands(arguments.Count(), arguments.Values(), commandline::Game, console.Err());
    if (operands.exitStatus)
        return *operands.exitStatus;
    QApplication::setApplicationName(FromUtf8(ApplicationTitle));
    QApplication::setDesktopFileName(QStringLiteral("ordavia"));
    if (!SetUpProgramLook(application))
        WarnOfMissingTranslations("ordavia");

    SystemGamePlatform system;
    GameProgram game(system.Parts());

    // Loading runs the reset, and the board opens on its title screen.
    game.Start();
    // A file named on the command line loads as the open dialog's choice.
    if (operands.file)
        game.Open(*operands.file);

    // The program runs while any of its windows is loaded.
    return application.exec();
}
