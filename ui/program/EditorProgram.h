#pragma once

#include "EditorWindow.h"
#include "HeldFiles.h"
#include "Printers.h"
#include "QtBoardMeasure.h"
#include "QtDialogs.h"
#include "QtFileDialog.h"
#include "Recovery.h"

#include <QString>

#include <string>

class QSessionManager;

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
    // Where the window's recovery copy is kept (RecoveryFolder); none when
    // empty.
    std::string recoveryFolder = {};
    // The printers the quiz is printed on; the system's when none.
    ui::PrinterSource* printers = nullptr;
};

// The user's own recovery folder: "recovery" in UserStateFolder(); empty
// where there is none.
std::string UserRecoveryFolder();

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
    // Offers what an earlier run left unsaved, once the window shows its
    // quiz; says first when the recovery folder cannot be used.
    void OfferRecovery();
    // The recovery copy written first, for a signal or a session's end
    // that ends the program.
    void KeepUnsavedChanges();

    // The parts, in the order they are made.
    ui::QtDialogs dialogs;
    ui::QtFileDialog fileDialog;
    HeldFiles files;
    dat::QtBoardMeasure board; // measures in this program's own toolkit
    ui::SystemPrinters systemPrinters;
    EditorWindow window;
    RecoveryFolder recovery;
    RecoveryKeeper keeper;

private:
    // The toolkit's commit-data request, as a session ends (on Windows,
    // WM_QUERYENDSESSION): the recovery copy first, then, where the session
    // lets the program ask, the question of any close; cancelled, it
    // cancels the end.
    void CommitData(QSessionManager& manager);

    ui::DialogProvider& provider_;
    std::string recoveryFailure_;
};

} // namespace ordavia::editor
