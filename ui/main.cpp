// The one place where the program's objects are made and wired together.

#include "ApplicationTitle.h"
#include "DialogProvider.h"
#include "FileWriter.h"
#include "GameFlow.h"
#include "Guarded.h"
#include "JapaneseUi.h"
#include "LoadedWindows.h"
#include "Module1.h"
#include "PosixInputFiles.h"
#include "Printers.h"
#include "ProgramIcon.h"
#include "QtCommonDialog.h"
#include "QtDialogs.h"
#include "QtProgram.h"
#include "QtProgramStarter.h"
#include "QuestionLoader.h"
#include "ResultOutputs.h"
#include "SampleFolder.h"
#include "SettingsStore.h"
#include "SystemRegistry.h"
#include "frmAbout.h"
#include "frmMain.h"

#include <QApplication>

#include <cstdio>

using namespace ordavia;
using namespace ordavia::ui;

int main(int argc, char** argv)
{
    PreferJapaneseFallbackFonts();
    QApplication application(argc, argv);
    QApplication::setApplicationName(QString::fromUtf8(ApplicationTitle.data(), ApplicationTitle.size()));
    QApplication::setDesktopFileName(QStringLiteral("ordavia"));
    QApplication::setWindowIcon(ProgramIcon());
    if (!UseJapanese(application))
        std::fputs("ordavia: Qt の日本語訳 (qtbase_ja.qm) が見つからないため、"
                   "ダイアログのボタンは英語で表示されます。\n",
                   stderr);

    ModalDialogProvider provider;
    QtDialogs dialogs(provider);
    QtCommonDialog dlgCommonDialog(provider, SampleFolder());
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
    Module1 state;

    // Main, step 1: the main window, kept for the whole run.
    frmMain form({dialogs, program, settings, windows});
    dialogs.SetOwner(&form);
    dlgCommonDialog.SetOwner(&form);

    QuestionLoader loader(state, form.QTable(), dlgCommonDialog, files, dialogs, program);
    ResultOutputs outputs(state, {dialogs, dlgCommonDialog, files, windows, writer, printers});
    HandedOperations handed;
    // The result screen's "結果保存" and the menu's "結果を保存" are one save.
    handed.ResultSave = [&outputs] { outputs.ResultSave(); };
    handed.Fin = [&form] { form.Fin(); };
    GameFlow flow(state, form.QTable(), form, dialogs, loader, handed);

    MenuOperations operations;
    operations.Load = [&loader](Failures failures) { loader.Load(failures); };
    operations.ResultSave = handed.ResultSave;
    operations.PrintPreview = [&outputs] { outputs.PrintPreview(); };
    operations.FilePrint = [&outputs](Failures failures) { outputs.FilePrint(failures); };
    operations.About = [&] { about::ShowAbout({aboutBoxes, registry, starter}, provider, &form); };
    form.SetMenuOperations(std::move(operations));

    QObject::connect(&form, &frmMain::FormLoad, &form, [&] { RunGuarded(dialogs, [&] { flow.Reset(); }); });
    QObject::connect(&form, &frmMain::CBottunClick, &form,
                     [&](int index) { RunGuarded(dialogs, [&] { flow.ButtonPressed(index); }); });

    // Main, step 2: loading runs the reset, and the board opens on its title
    // screen.
    form.Load();
    form.show();

    // The program runs while any of its windows is loaded.
    return application.exec();
}
