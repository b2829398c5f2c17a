#include "EditorProgram.h"

namespace ordavia::editor {

EditorProgram::EditorProgram(const EditorProgramPlatform& platform)
    : dialogs(platform.provider),
      fileDialog(platform.provider, platform.sampleFolder),
      window({dialogs, fileDialog, platform.provider, files, board})
{
    dialogs.SetOwner(&window);
    fileDialog.SetOwner(&window);
}

void EditorProgram::Start()
{
    window.show();
}

} // namespace ordavia::editor
