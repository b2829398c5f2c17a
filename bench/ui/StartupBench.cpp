// Start-up of a bare window that shows one label, and of the game as the
// program makes it, to their first paint (FirstPaint.h).

#include "DialogProvider.h"
#include "FirstPaint.h"
#include "GameFlow.h"
#include "GameState.h"
#include "BoardFonts.h"
#include "LoadedWindows.h"
#include "MainWindow.h"
#include "PosixInputFiles.h"
#include "ProgramLook.h"
#include "QtDialogs.h"
#include "QtFileDialog.h"
#include "QtProgram.h"
#include "QuestionLoader.h"
#include "SampleFolder.h"
#include "SettingsStore.h"

#include <QApplication>

namespace {

using ordavia::bench::FirstPaint;

// The objects as the program makes them, up to its title screen.
int Game(int argc, char** argv)
{
    using namespace ordavia;
    using namespace ordavia::ui;
    PreferJapaneseFallbackFonts();
    QApplication application(argc, argv);
    SetUpProgramLook(application);
    ModalDialogProvider provider;
    QtDialogs dialogs(provider);
    QtFileDialog fileDialog(provider, SampleFolder());
    PosixInputFiles files;
    QtProgram program;
    SettingsStore settings;
    LoadedWindows windows;
    GameState state;
    MainWindow window({dialogs, program, settings, windows});
    QuestionLoader loader(state, window.Questions(), fileDialog, files, dialogs, program);
    GameFlow flow(state, window.Questions(), window, dialogs, loader, {nullptr, [&window] { window.ConfirmQuit(); }});
    QObject::connect(&window, &MainWindow::Loaded, &window, [&] { flow.Reset(); });
    FirstPaint paint(*window.Client());
    window.Load();
    window.show();
    return application.exec();
}

} // namespace

int main(int argc, char** argv)
{
    using ordavia::bench::Contender;
    return ordavia::bench::CompareStartups(argc, argv,
                                           {Contender{"--bare", "bare window, one label", ordavia::bench::BareWindow, {}},
                                            Contender{"--game", "ordavia, title screen", Game, {}, 0}});
}
