#pragma once

#include "DialogsInterface.h"
#include "GameFlow.h"
#include "GameState.h"
#include "HeldFiles.h"
#include "LoadedWindows.h"
#include "MainWindow.h"
#include "ProgramInterface.h"
#include "QtDialogs.h"
#include "QtFileDialog.h"
#include "QuestionLoader.h"
#include "ResultOutputs.h"
#include "SettingsStore.h"

#include <QDateTime>
#include <QString>

#include <functional>
#include <string>

namespace ordavia::about {
class ProgramStarterInterface;
class RegistryInterface;
} // namespace ordavia::about

namespace ordavia::ui {

class DialogProvider;
class FileWriter;
class PrinterSource;

// What the game takes from whoever starts it. The program hands in the real
// ones; the window tests, the screenshots and the benchmarks their own.
struct GameProgramPlatform {
    DialogProvider& provider; // runs every box and dialog
    ProgramInterface& end;    // ends the program at once
    PrinterSource& printers;
    FileWriter& writer; // puts a saved result in place
    about::RegistryInterface& registry;
    about::ProgramStarterInterface& starter; // of the system-information tool
    // Where the open dialog starts until a quiz has been chosen.
    QString sampleFolder;
    // What the status bar reads the date and the time from.
    std::function<QDateTime()> clock = &QDateTime::currentDateTime;
    // What the game's parts ask for their message and input boxes; when
    // null, `dialogs` itself. A test hands in one that notes each box and
    // passes it on to `dialogs`.
    DialogsInterface* boxes = nullptr;
};

// The game, made and wired: the main window with its board and its menus,
// the load, the result outputs, the game flow and the About dialog. Every
// press of a board button and the reset run inside RunGuarded, which turns
// an unexpected failure into a Japanese message.
class GameProgram {
public:
    explicit GameProgram(const GameProgramPlatform& platform);
    GameProgram(const GameProgram&) = delete;
    GameProgram& operator=(const GameProgram&) = delete;

    // Loads the main window, which resets the game flow, and shows it on
    // its title screen.
    void Start();

    // Loads the question file at `path` as the open dialog's choice would
    // be loaded, with the same checks and messages: the file named on the
    // command line. While the window has yet to show on the screen, once it
    // does, so that a box of the load sits over it.
    void Open(const std::string& path);

    // What the menus and the toolbar run; the main window has them from
    // the start.
    MenuOperations Operations();

    // The parts, in the order they are made, for the tests, the screenshots
    // and the benchmarks to reach as the program has them.
    QtDialogs dialogs;       // centred on the main window
    DialogsInterface& boxes; // what the parts ask: `dialogs`, or the one handed in
    QtFileDialog fileDialog;
    HeldFiles files;
    SettingsStore settings;
    LoadedWindows windows;
    GameState state;
    MainWindow window; // owns the question table
    QuestionLoader loader;
    ResultOutputs outputs;
    GameFlow flow;

private:
    DialogProvider& provider_;
    // The About dialog's own boxes, centred on it while it shows.
    QtDialogs aboutBoxes_;
    about::RegistryInterface& registry_;
    about::ProgramStarterInterface& starter_;
};

} // namespace ordavia::ui
