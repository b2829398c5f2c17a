// ordavia-editor [FILE]: the quiz editor, FILE a question file or a source.

#include "BoardFonts.h"
#include "DialogProvider.h"
#include "EditorProgram.h"
#include "ProgramLook.h"
#include "QtText.h"
#include "SampleFolder.h"

#include <QApplication>

using namespace ordavia;

int main(int argc, char** argv)
{
    ui::PreferJapaneseFallbackFonts();
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("ordavia-editor"));
    QApplication::setApplicationDisplayName(ui::FromUtf8(editor::EditorWindowTexts::ProgramName));
    QApplication::setDesktopFileName(QStringLiteral("ordavia-editor"));
    if (!ui::SetUpProgramLook(application))
        ui::WarnOfMissingTranslations("ordavia-editor");

    ui::ModalDialogProvider provider;
    editor::EditorProgram editor({provider, ui::SampleFolder()});
    editor.Start();

    // The toolkit has taken its own options out of argv by now; the name
    // stays as its bytes, which need not be UTF-8.
    if (argc > 1)
        editor.window.Open(argv[1]);
    return application.exec();
}
