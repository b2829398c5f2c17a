// ordavia-editor [FILE]: the quiz editor, FILE a question file or a source.

#include "BoardFonts.h"
#include "ConsoleProgram.h"
#include "DialogProvider.h"
#include "EditorProgram.h"
#include "EndingSignals.h"
#include "OnceShown.h"
#include "ProgramCommandLine.h"
#include "ProgramLook.h"
#include "QtText.h"
#include "SampleFolder.h"

#include <QApplication>

#include <ostream>

using namespace ordavia;

int main(int argc, char** argv)
{
    // What --help, --version and a wrong command line say reaches a Windows
    // console as characters, whatever its code page; all three are said
    // before the toolkit starts, which then reads only its own options.
    ConsoleProgram console(argc, argv);
    const ui::CommandLine line =
        ui::ReadCommandLine(console.Arguments(), ui::commandline::Editor, console.Out(), console.Err());
    if (line.exitStatus)
        return *line.exitStatus;
    ui::PreferJapaneseFallbackFonts();
    ui::ToolkitArguments toolkit(argc, argv, console.Arguments(), line);
    QApplication application(toolkit.Count(), toolkit.Values());
    const std::string_view program = ui::commandline::Editor.program;
    QApplication::setApplicationName(ui::FromUtf8(program));
    QApplication::setApplicationDisplayName(ui::FromUtf8(editor::EditorWindowTexts::ProgramName));
    QApplication::setDesktopFileName(ui::FromUtf8(program));
    if (!ui::SetUpProgramLook(application))
        ui::WarnOfMissingTranslations(program);

    ui::ModalDialogProvider provider;
    editor::EditorProgram editor({provider, ui::SampleFolder(), editor::UserRecoveryFolder()});
    // A logout, a shutdown, a closed terminal or Ctrl+C: the recovery copy
    // first, then the end the signal asked for.
    const ui::EndingSignals endings;
    QObject::connect(&endings, &ui::EndingSignals::Ending, [&editor](int signal) {
        editor.KeepUnsavedChanges();
        ui::EndingSignals::EndAsSignalled(signal);
    });
    editor.Start();
    // Their boxes are centred on the window.
    ui::RunOnceShown(editor.window, [&editor, &line] {
        if (line.file)
            editor.window.Open(*line.file);
        editor.OfferRecovery();
    });
    return application.exec();
}
