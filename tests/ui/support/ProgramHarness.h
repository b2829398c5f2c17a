#pragma once

// The game as the program makes it (GameProgram), with the boxes answered
// by a script unless a provider is given, an end of the program that only
// counts unless one is given, and prints that go to a PDF file. Every box
// the game asks for is noted in `recording` on its way.

#include "UiTestSupport.h"

#include "FakeProgram.h"
#include "FileWriter.h"
#include "GameProgram.h"
#include "PdfPrinters.h"
#include "SystemProgramStarter.h"
#include "SystemRegistry.h"

#include <QAction>
#include <QDateTime>

#include <functional>

namespace ordavia::uitest {

struct ProgramHarness {
    using Failures = ordavia::Failures;

    explicit ProgramHarness(QString sampleFolder = {}, ui::DialogProvider* modal = nullptr,
                            ProgramInterface* end = nullptr,
                            std::function<QDateTime()> clock = &QDateTime::currentDateTime)
        : provider(modal != nullptr ? *modal : scripted),
          game({provider, end != nullptr ? *end : fakeProgram, printer, writer, registry, starter,
                std::move(sampleFolder), std::move(clock), &recording})
    {
        recording.PassTo(game.dialogs);
    }

    // What the program hands to the menus and the toolbar.
    ui::MenuOperations Operations() { return game.Operations(); }

    // Loads and shows the window, as start-up does.
    void Start() { game.Start(); }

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
    PdfPrinters printer;
    ui::SaveFileWriter writer;
    about::SystemRegistry registry;
    about::SystemProgramStarter starter;
    RecordingDialogs recording;
    ui::GameProgram game;

    // The game's parts.
    ui::QtFileDialog& fileDialog = game.fileDialog;
    HeldFiles& files = game.files;
    ui::LoadedWindows& windows = game.windows;
    GameState& state = game.state;
    ui::MainWindow& window = game.window;
    QuestionLoader& loader = game.loader;
    ui::ResultOutputs& outputs = game.outputs;
};

} // namespace ordavia::uitest
