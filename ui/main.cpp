// ordavia: the game. What it takes from the system is made here; the game
// itself is made and wired by GameProgram.

#include "ApplicationTitle.h"
#include "BoardFonts.h"
#include "DialogProvider.h"
#include "FileWriter.h"
#include "GameProgram.h"
#include "Printers.h"
#include "ProgramLook.h"
#include "QtProgram.h"
#include "QtProgramStarter.h"
#include "QtText.h"
#include "SampleFolder.h"
#include "SystemRegistry.h"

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

    ModalDialogProvider provider;
    QtProgram end;
    SystemPrinters printers;
    SaveFileWriter writer;
    about::SystemRegistry registry;
    about::QtProgramStarter starter;
    GameProgram game({provider, end, printers, writer, registry, starter, SampleFolder()});

    // Loading runs the reset, and the board opens on its title screen.
    game.Start();

    // The program runs while any of its windows is loaded.
    return application.exec();
}
