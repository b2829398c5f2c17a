/*
 * Wires the quiz editor's parts together and guards its unsaved changes. Construction prepares the
 * recovery folder but only keeps the failure text; OfferRecovery shows it later, so Start comes
 * first. At a session's end CommitData writes the recovery copy, then asks if it may.
 */
#include "EditorProgram.h"

#include "FixedSizeWindows.h"
#include "PlainText.h"
#include "ProgramLook.h"
#include "UserFolders.h"

#include <QGuiApplication>
#include <QSessionManager>

namespace ordavia::editor {

std::string UserRecoveryFolder()
{
    const std::string state = UserStateFolder();
#ifdef _WIN32
    return state.empty() ? state : state + "\\recovery";
#else
    return state.empty() ? state : state + "/recovery";
#endif
}

// Members are made in the order the header declares them, so what window is handed (dialogs,
// fileDialog, files, board, systemPrinters) must stay declared ahead of it.
EditorProgram::EditorProgram(const EditorProgramPlatform& platform)
    : dialogs(platform.provider),
      fileDialog(platform.provider, platform.sampleFolder),
      window({dialogs, fileDialog, platform.provider, files, board,
              platform.printers != nullptr ? *platform.printers : systemPrinters}),
      recovery(platform.recoveryFolder, files),
      keeper(window, recovery),
      provider_(platform.provider)
{
    ui::KeepLabelsPlain();
    ui::KeepFixedSizeWindowsUnmaximized();
    dialogs.SetOwner(&window);
    fileDialog.SetOwner(&window);
    recoveryFailure_ = recovery.Prepare();
    QObject::connect(qApp, &QGuiApplication::commitDataRequest, &window,
                     [this](QSessionManager& manager) { CommitData(manager); });
}

void EditorProgram::Start()
{
    // The game's icon: the editor belongs to it. A window system that draws
    // the title bar itself (Wayland) takes it from the window.
    ui::ShowFirstWindow(window);
}

void EditorProgram::OfferRecovery()
{
    if (!recoveryFailure_.empty())
        dialogs.MsgBox(recoveryFailure_, MessageButtons::OK, MessageIcon::Warning, EditorWindowTexts::ProgramName);
    OfferLeftovers(window, recovery, provider_);
}

void EditorProgram::KeepUnsavedChanges()
{
    keeper.WriteNow();
}

void EditorProgram::CommitData(QSessionManager& manager)
{
    // Comes before the question because a session that allows no interaction returns below,
    // leaving this copy to hold the changes.
    KeepUnsavedChanges();
    if (!window.HasUnsavedChanges() || !manager.allowsInteraction())
        return;
    const bool mayEnd = window.MayLeaveChanges();
    // Gives back the turn allowsInteraction granted, so other programs can ask theirs.
    manager.release();
    if (!mayEnd)
        manager.cancel();
}

} // namespace ordavia::editor
