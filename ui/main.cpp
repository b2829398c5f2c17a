// The one place where the program's objects are made and wired together.

#include "AboutDialog.h"
#include "ApplicationTitle.h"
#include "BoardFonts.h"
#include "CommandLine.h"
#include "DialogProvider.h"
#include "FileWriter.h"
#include "GameFlow.h"
#include "GameState.h"
#include "Guarded.h"
#include "LoadedWindows.h"
#include "MainWindow.h"
#include "PosixInputFiles.h"
#include "Printers.h"
#include "ProgramLook.h"
#include "QtDialogs.h"
#include "QtFileDialog.h"
#include "QtProgram.h"
#include "QtProgramStarter.h"
#include "QtText.h"
#include "QuestionLoader.h"
#include "ResultOutputs.h"
#include "SampleFolder.h"
#include "SettingsStore.h"
#include "SystemRegistry.h"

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

    ModalDialogProvider provider;
    QtDialogs dialogs(provider);
    QtFileDialog fileDialog(provider, SampleFolder());
    PosixInputFiles files;
    QtProgram program;
    SettingsStore settings;
    LoadedWindows windows;
    SaveFileWriter writer;
    SystemPrinters printers;
    // The About dialog's own boxes, centred on it while it shows.
    QtDialogs aboutBoxes(provider);
    about::SystemRegistry registry;
    about::QtProgramStarter starter;
    GameState state;

    // The main window, kept for the whole run.
    MainWindow window({dialogs, program, settings, windows});
    dialogs.SetOwner(&window);
    fileDialog.SetOwner(&window);

    QuestionLoader loader(state, window.Questions(), fileDialog, files, dialogs, program);
    ResultOutputs outputs(state, {dialogs, fileDialog, files, windows, writer, printers});
    HandedOperations handed;
    // The result screen's "結果保存" and the menu's "結果を保存" are one save.
    handed.saveResult = [&outputs] { outputs.Save(); };
    handed.confirmQuit = [&window] { window.ConfirmQuit(); };
    GameFlow flow(state, window.Questions(), window, dialogs, loader, handed);

    MenuOperations operations;
    operations.load = [&loader](Failures failures) { loader.Load(failures); };
    operations.saveResult = handed.saveResult;
    operations.showPreview = [&outputs] { outputs.ShowPreview(); };
    operations.print = [&outputs](Failures failures) { outputs.Print(failures); };
    operations.showAbout = [&] { about::ShowAbout({aboutBoxes, registry, starter}, provider, &window); };
    window.SetMenuOperations(std::move(operations));

    QObject::connect(&window, &MainWindow::Loaded, &window, [&] { RunGuarded(dialogs, [&] { flow.Reset(); }); });
    QObject::connect(&window, &MainWindow::ButtonPressed, &window,
                     [&](BoardButton button) { RunGuarded(dialogs, [&] { flow.ButtonPressed(button); }); });

    // Loading runs the reset, and the board opens on its title screen.
    window.Load();
    ShowFirstWindow(window);
    // A file named on the command line loads as the open dialog's choice.
    if (operands.file)
        RunGuarded(dialogs, [&] { loader.LoadPath(*operands.file); });

    // The program runs while any of its windows is loaded.
    return application.exec();
}
