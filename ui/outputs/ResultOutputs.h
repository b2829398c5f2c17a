#pragma once

#include "DialogsInterface.h"
#include "Failures.h"
#include "FileDialogInterface.h"
#include "GameState.h"

#include <QPointer>

#include <string>

namespace ordavia {
class HeldFiles;
}

namespace ordavia::ui {

class FileWriter;
class PreviewWindow;
class LoadedWindows;
class PrinterSource;

// What the three outputs need of the platform.
struct OutputsPlatform {
    DialogsInterface& dialogs;
    FileDialogInterface& fileDialog;
    const HeldFiles& files; // tells the question file in play
    LoadedWindows& windows;
    FileWriter& writer;
    PrinterSource& printers;
};

// The result sheet saved to a file, printed, or shown in the preview window.
// Each checks that a result exists and asks for the handle name on its own.
class ResultOutputs {
public:
    enum class Outcome { Done, Refused, Cancelled, Failed };

    // A failure is explained unless Silent; the refusal before a result
    // always shows.
    using Failures = ordavia::Failures;

    ResultOutputs(const GameState& state, OutputsPlatform platform);
    ~ResultOutputs();
    ResultOutputs(const ResultOutputs&) = delete;
    ResultOutputs& operator=(const ResultOutputs&) = delete;

    // The save, from the result screen's button and the menu.
    Outcome Save();

    // The print, from the menu and the toolbar.
    Outcome Print(Failures failures = Failures::Report);

    // The preview window, from the menu.
    Outcome ShowPreview();

    // The preview window while it is loaded, shown or hidden.
    PreviewWindow* LoadedPreview() const;

private:
    void Warn(const std::string& message);
    // Once for each data name: which of its characters the sheet writes as
    // "?".
    void TellOfLackingCharacters();

    const GameState& state_;
    OutputsPlatform platform_;
    QPointer<PreviewWindow> preview_;
    std::string toldOfDataName_; // the data name as the sheet writes it, once told
};

} // namespace ordavia::ui
