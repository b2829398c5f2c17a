// ordavia: the game, made and wired by GameProgram over what the system
// gives it.

#include "ApplicationTitle.h"
#include "BoardFonts.h"
#include "CommandLine.h"
#include "GameProgram.h"
#include "ProgramLook.h"
#include "QtText.h"
#include "SystemGamePlatform.h"

#include <QApplication>

#include <iostream>

using namespace ordavia;
using namespace ordavia::ui;

int main(int argc, char** argv)
{
    if (const auto answered = AnswerOnTerminal(argc, argv, commandline::Game, std::cout))
        return *answered;
    PreferJapaneseFallbackFonts();
    QApplication application(argc, argv);
    const Operands operands = ReadOperands(argc, argv, commandline::Game, std::cerr);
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
