// ordavia-editor [FILE]: the quiz editor, FILE a question file or a source.

#include "BoardFonts.h"
#include "DialogProvider.h"
#include "EditorWindow.h"
#include "PosixInputFiles.h"
#include "ProgramLook.h"
#include "QtBoardMeasure.h"
#include "QtDialogs.h"
#include "QtFileDialog.h"
#include "QtText.h"
#include "SampleFolder.h"

#include <QApplication>

using namespace ordavia;

int main(int argc, char** argv)
{
    ui::PreferJapaneseFallbackFonts();
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("ordavia-editor"));
    QApplication::setApplicationDisplayName(ui::FromUtf8(editor::program::Name));
    QApplication::setDesktopFileName(QStringLiteral("ordavia-editor"));
    if (!ui::SetUpProgramLook(application))
        ui::WarnOfMissingTranslations("ordavia-editor");

    ui::ModalDialogProvider provider;
    ui::QtDialogs dialogs(provider);
    ui::QtFileDialog fileDialog(provider, ui::SampleFolder());
    PosixInputFiles files;
    dat::QtBoardMeasure board; // measures in this program's own toolkit
    editor::EditorWindow window({dialogs, fileDialog, provider, files, board});
    dialogs.SetOwner(&window);
    fileDialog.SetOwner(&window);
    window.show();

    // The toolkit has taken its own options out of argv by now; the name
    // stays as its bytes, which need not be UTF-8.
    if (argc > 1)
        window.Open(argv[1]);
    return application.exec();
}
