#pragma once

// The whole program wired as ui/main.cpp wires it: the board and its game
// flow, the load, the result outputs and the About dialog behind the menus
// and the toolbar. Boxes are answered by a script unless a provider is
// given, the end of the program only counts, and prints go to a PDF file.

#include "UiTestSupport.h"

#include "FakeProgram.h"
#include "FileWriter.h"
#include "GameFlow.h"
#include "LoadedWindows.h"
#include "Module1.h"
#include "PosixInputFiles.h"
#include "PdfPrinters.h"
#include "Printers.h"
#include "QtCommonDialog.h"
#include "QtDialogs.h"
#include "QtProgramStarter.h"
#include "QuestionLoader.h"
#include "ResultOutputs.h"
#include "SettingsStore.h"
#include "SystemRegistry.h"
#include "frmAbout.h"
#include "frmMain.h"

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
          commonDialog(provider, std::move(sampleFolder)),
          aboutBoxes(provider),
          form({recording, fakeProgram, settings, windows, std::move(clock)}),
          loader(state, form.QTable(), commonDialog, files, recording, fakeProgram),
          outputs(state, {recording, commonDialog, files, windows, writer, printer}),
          flow(state, form.QTable(), form, recording, loader,
               {[this] { outputs.ResultSave(); }, [this] { form.Fin(); }})
    {
        dialogs.SetOwner(&form);
        commonDialog.SetOwner(&form);
        form.SetMenuOperations(Operations());
        QObject::connect(&form, &ui::frmMain::FormLoad, &form, [this] { flow.Reset(); });
        QObject::connect(&form, &ui::frmMain::CBottunClick, &form, [this](int index) { flow.ButtonPressed(index); });
    }

    // What the program hands to the menus and the toolbar.
    ui::MenuOperations Operations()
    {
        ui::MenuOperations operations;
        operations.Load = [this](Failures failures) { loader.Load(failures); };
        operations.ResultSave = [this] { outputs.ResultSave(); };
        operations.PrintPreview = [this] { outputs.PrintPreview(); };
        operations.FilePrint = [this](Failures failures) { outputs.FilePrint(failures); };
        operations.About = [this] { about::ShowAbout({aboutBoxes, registry, starter}, provider, &form); };
        return operations;
    }

    void Start()
    {
        form.Load();
        form.show();
    }

    void Press(int index)
    {
        static_cast<QAbstractButton*>(form.ElementWidget(Element::CBottun, index))->click();
    }

    // Runs a menu entry, by its name, as its Click does.
    void Menu(const char* name)
    {
        QAction* entry = form.findChild<QAction*>(QLatin1String(name));
        if (entry == nullptr)
            qFatal("no menu entry %s", name);
        entry->trigger();
    }

    ScriptedProvider scripted;
    testing::FakeProgram fakeProgram;
    ui::DialogProvider& provider;
    ui::QtDialogs dialogs;
    RecordingDialogs recording;
    ui::QtCommonDialog commonDialog;
    PosixInputFiles files;
    ui::SettingsStore settings;
    ui::LoadedWindows windows;
    ui::SaveFileWriter writer;
    PdfPrinters printer;
    ui::QtDialogs aboutBoxes;
    about::SystemRegistry registry;
    about::QtProgramStarter starter;
    Module1 state;
    ui::frmMain form;
    QuestionLoader loader;
    ui::ResultOutputs outputs;
    GameFlow flow;
};

} // namespace ordavia::uitest
