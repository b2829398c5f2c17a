/*
 * Builds the game's parts around one shared GameState and connects the window's signals and menus
 * to them. Board presses go from the window to flow, while menu choices go to loader, outputs or
 * the About dialog. The connections are made in the constructor, so they stand before Start loads
 * the window.
 */
#include "GameProgram.h"

#include "AboutDialog.h"
#include "FixedSizeWindows.h"
#include "Guarded.h"
#include "OnceShown.h"
#include "PlainText.h"
#include "ProgramLook.h"

namespace ordavia::ui {

GameProgram::GameProgram(const GameProgramPlatform& platform)
    : dialogs(platform.provider),
      boxes(platform.boxes != nullptr ? *platform.boxes : dialogs),
      fileDialog(platform.provider, platform.sampleFolder),
      window({boxes, platform.end, settings, windows, platform.clock}),
      loader(state, window.Questions(), fileDialog, files, boxes, platform.end),
      outputs(state, {boxes, fileDialog, files, windows, platform.writer, platform.printers}),
      // The result screen's "結果保存" and the menu's "結果を保存" are one save.
      flow(state, window.Questions(), window, boxes, loader,
           {[this] { outputs.Save(); }, [this] { window.ConfirmQuit(); }}),
      provider_(platform.provider),
      aboutBoxes_(platform.provider),
      registry_(platform.registry),
      starter_(platform.starter)
{
    KeepLabelsPlain();
    KeepFixedSizeWindowsUnmaximized();
    dialogs.SetOwner(&window);
    fileDialog.SetOwner(&window);
    window.SetMenuOperations(Operations());
    // Must be connected before Start calls window.Load(), or the flow would miss its first reset.
    QObject::connect(&window, &MainWindow::Loaded, &window, [this] { RunGuarded(boxes, [this] { flow.Reset(); }); });
    QObject::connect(&window, &MainWindow::ButtonPressed, &window,
                     [this](BoardButton button) { RunGuarded(boxes, [this, button] { flow.ButtonPressed(button); }); });
}

void GameProgram::Start()
{
    window.Load();
    ShowFirstWindow(window);
}

// The outer lambda copies path because it may run after Open has returned; the inner one can refer
// to that copy.
void GameProgram::Open(const std::string& path)
{
    // A box of the load is centred on the window.
    RunOnceShown(window, [this, path] { RunGuarded(boxes, [this, &path] { loader.LoadPath(path); }); });
}

MenuOperations GameProgram::Operations()
{
    MenuOperations operations;
    operations.load = [this](Failures failures) { loader.Load(failures); };
    operations.saveResult = [this] { outputs.Save(); };
    operations.showPreview = [this] { outputs.ShowPreview(); };
    operations.print = [this](Failures failures) { outputs.Print(failures); };
    // These boxes are separate from `boxes`, so a substitute handed in as platform.boxes is not
    // what the About dialog receives.
    operations.showAbout = [this] { about::ShowAbout({aboutBoxes_, registry_, starter_}, provider_, &window); };
    return operations;
}

} // namespace ordavia::ui
