#pragma once

// The whole program wired as ui/main.cpp wires it: the board and its game
// flow, the load, the result outputs and the About dialog behind the menus
// and the toolbar. Boxes are answered by a script unless a provider is
// given, the end of the program only counts, and prints go to a PDF file.

#include "UiTestSupport.h"

#include "AboutDialog.h"
#include "FakeProgram.h"
#include "FileWriter.h"
#include "GameFlow.h"
#include "GameState.h"
#include "LoadedWindows.h"
#include "MainWindow.h"
#include "PdfPrinters.h"
#include "PosixInputFiles.h"
#include "Printers.h"
#include "QtDialogs.h"
#include "QtFileDialog.h"
#include "QtProgramStarter.h"
#include "QuestionLoader.h"
#include "ResultOutputs.h"
#include "SettingsStore.h"
#include "SystemRegistry.h"

#include <QDateTime>
#include <QPrinter>

#include <functional>
#include <memory>

namespace ordavia::uitest {

struct ProgramHarness {
    using Failures = ordavia::Failures;

    explicit ProgramHarness(QString sampleFolder = {}, ui::DialogProvider* modal = nullptr,
                            std::function<QDateTime()> clock = &QDateTime::currentDateTime)
        : provider(modal != nullptr ? *modal : scripted),
          dialogs(provider),
          recording(dialogs),
          fileDialog(provider, std::move(sampleFolder)),
          aboutBoxes(provider),
          window({recording, fakeProgram, settings, windows, std::move(clock)}),
          loader(state, window.Questions(), fileDialog, files, recording, fakeProgram),
          outputs(state, {recording, fileDialog, files, windows, writer, printer}),
          flow(state, window.Questions(), window, recording, loader,
               {[this] { outputs.Save(); }, [this] { window.ConfirmQuit(); }})
    {
        dialogs.SetOwner(&window);
        fileDialog.SetOwner(&window);
        window.SetMenuOperations(Operations());
        QObject::connect(&window, &ui::MainWindow::Loaded, &window, [this] { flow.Reset(); });
        QObject::connect(&window, &ui::MainWindow::ButtonPressed, &window,
                         [this](BoardButton button) { flow.ButtonPressed(button); });
    }

    // What the program hands to the menus and the toolbar.
    ui::MenuOperations Operations()
    {
        ui::MenuOperations operations;
        operations.load = [this](Failures failures) { loader.Load(failures); };
        operations.saveResult = [this] { outputs.Save(); };
        operations.showPreview = [this] { outputs.ShowPreview(); };
        operations.print = [this](Failures failures) { outputs.Print(failures); };
        operations.showAbout = [this] { about::ShowAbout({aboutBoxes, registry, starter}, provider, &window); };
        return operations;
    }

    void Start()
    {
        window.Load();
        ui::ShowFirstWindow(window);
    }

    void Press(BoardButton button) { static_cast<QAbstractButton*>(window.Widget(ElementOf(button)))->click(); }

    // Runs a menu entry, by its name, as its Click does.
    void Menu(const char* name)
    {
        QAction* entry = window.findChild<QAction*>(QLatin1String(name));
        if (entry == nullptr)
            qFatal("no menu entry %s", name);
        entry->trigger();
    }

    ScriptedProvider scripted;
    testing::FakeProgram fakeProgram;
    ui::DialogProvider& provider;
    ui::QtDialogs dialogs;
    RecordingDialogs recording;
    ui::QtFileDialog fileDialog;
    PosixInputFiles files;
    ui::SettingsStore settings;
    ui::LoadedWindows windows;
    ui::SaveFileWriter writer;
    PdfPrinters printer;
    ui::QtDialogs aboutBoxes;
    about::SystemRegistry registry;
    about::QtProgramStarter starter;
    GameState state;
    ui::MainWindow window;
    QuestionLoader loader;
    ui::ResultOutputs outputs;
    GameFlow flow;
};

} // namespace ordavia::uitest
