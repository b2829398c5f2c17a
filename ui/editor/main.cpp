// ordavia-editor [FILE]: the quiz editor, FILE a question file or a source.

#include "BoardFonts.h"
#include "CommandLine.h"
#include "ConsoleProgram.h"
#include "DialogProvider.h"
#include "EditorProgram.h"
#include "EndingSignals.h"
#include "ProgramArguments.h"
#include "ProgramLook.h"
#include "QtText.h"
#include "SampleFolder.h"

#include <QApplication>

#include <ostream>

using namespace ordavia;

int main(int argc, char** argv)
{
    // What --help, --version and a wrong command line say reaches a Windows
    // console as characters, whatever its code page.
    ConsoleProgram console(argc, argv);
    if (const auto answered = ui::AnswerOnTerminal(argc, argv, ui::commandline::Editor, console.Out()))
        return *answered;
    ui::PreferJapaneseFallbackFonts();
    QApplication application(argc, argv);
    // The toolkit has taken its own options out of argv by now.
    const ui::ProgramArguments arguments(argc, argv);
    const ui::Operands operands =
        ui::ReadOperands(arguments.Count(), arguments.Values(), ui::commandline::Editor, console.Err());
    if (operands.exitStatus)
        return *operands.exitStatus;
    QApplication::setApplicationName(QStringLiteral("ordavia-editor"));
    QApplication::setApplicationDisplayName(ui::FromUtf8(editor::EditorWindowTexts::ProgramName));
    QApplication::setDesktopFileName(QStringLiteral("ordavia-editor"));
    if (!ui::SetUpProgramLook(application))
        ui::WarnOfMissingTranslations("ordavia-editor");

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
    if (operands.file)
        editor.window.Open(*operands.file);
    editor.OfferRecovery();
    return application.exec();
}
