#pragma once

#include "EditorWindow.h"
#include "HeldFiles.h"
#include "QtBoardMeasure.h"
#include "QtDialogs.h"
#include "QtFileDialog.h"

#include <QString>

namespace ordavia::ui {
class DialogProvider;
}

namespace ordavia::editor {

// What the quiz editor takes from whoever starts it. The program hands in
// the real ones; the editor's tests, screenshots and benchmark their own.
struct EditorProgramPlatform {
    ui::DialogProvider& provider; // runs every box and dialog
    // Where the open dialog starts until a quiz has been chosen.
    QString sampleFolder;
};

// The quiz editor, made and wired: its window, its boxes and file dialogs
// centred on it, the question files it holds, and the board measure that
// judges how a text will show.
class EditorProgram {
public:
    explicit EditorProgram(const EditorProgramPlatform& platform);
    EditorProgram(const EditorProgram&) = delete;
    EditorProgram& operator=(const EditorProgram&) = delete;

    // Shows the window, empty until a quiz is opened.
    void Start();

    // The parts, in the order they are made.
    ui::QtDialogs dialogs;
    ui::QtFileDialog fileDialog;
    HeldFiles files;
    dat::QtBoardMeasure board; // measures in this program's own toolkit
    EditorWindow window;
};

} // namespace ordavia::editor
