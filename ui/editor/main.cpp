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
#include <QStringList>

#include <cstdio>

using namespace ordavia;

int main(int argc, char** argv)
{
    ui::PreferJapaneseFallbackFonts();
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("ordavia-editor"));
    QApplication::setApplicationDisplayName(ui::FromUtf8(editor::program::Name));
    QApplication::setDesktopFileName(QStringLiteral("ordavia-editor"));
    if (!ui::SetUpProgramLook(application))
        std::fputs("ordavia-editor: Qt の日本語訳 (qtbase_ja.qm) が見つからないため、"
                   "ダイアログのボタンは英語で表示されます。\n",
                   stderr);

    ui::ModalDialogProvider provider;
    ui::QtDialogs dialogs(provider);
    ui::QtFileDialog fileDialog(provider, ui::SampleFolder());
    PosixInputFiles files;
    dat::QtBoardMeasure board; // measures in this program's own toolkit
    editor::EditorWindow window({dialogs, fileDialog, provider, files, board});
    dialogs.SetOwner(&window);
    fileDialog.SetOwner(&window);
    window.show();

    const QStringList arguments = QApplication::arguments();
    if (arguments.size() > 1)
        window.Open(arguments.at(1).toStdString());
    return application.exec();
}
