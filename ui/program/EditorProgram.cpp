#include "EditorProgram.h"

#include "FixedSizeWindows.h"
#include "PlainText.h"
#include "ProgramLook.h"

namespace ordavia::editor {

EditorProgram::EditorProgram(const EditorProgramPlatform& platform)
    : dialogs(platform.provider),
      fileDialog(platform.provider, platform.sampleFolder),
      window({dialogs, fileDialog, platform.provider, files, board})
{
    ui::KeepLabelsPlain();
    ui::KeepFixedSizeWindowsUnmaximized();
    dialogs.SetOwner(&window);
    fileDialog.SetOwner(&window);
}

void EditorProgram::Start()
{
    // The game's icon: the editor belongs to it. A window system that draws
    // the title bar itself (Wayland) takes it from the window.
    ui::ShowFirstWindow(window);
}

} // namespace ordavia::editor
