#pragma once

#include "DialogsInterface.h"
#include "Failures.h"
#include "FileDialogInterface.h"
#include "GameState.h"
#include "InputFilesInterface.h"
#include "ProgramInterface.h"
#include "QuestionTable.h"

#include <memory>
#include <string>

namespace ordavia {

// The load: asks for a question file, reads it into the table and holds it.
// The file loaded before stays held until a new one has been accepted, so a
// cancelled or refused load leaves the quiz in play protected.
class QuestionLoader {
public:
    enum class Outcome { Loaded, Cancelled, Refused, Tampered };

    // A refused file is explained unless Silent; the tamper message always
    // shows.
    using Failures = ordavia::Failures;

    QuestionLoader(GameState& state, QuestionTable& table, FileDialogInterface& dialog, InputFilesInterface& files,
                   DialogsInterface& dialogs, ProgramInterface& program);

    // The whole load, from the open dialog on.
    Outcome Load(Failures failures = Failures::Report);

    // The load of a chosen path (what follows the dialog).
    Outcome LoadPath(const std::string& path, Failures failures = Failures::Report);

    // Lets go of the held question file (new start).
    void Release();

    bool HoldsFile() const { return held_ != nullptr; }

private:
    GameState& state_;
    QuestionTable& table_;
    FileDialogInterface& dialog_;
    InputFilesInterface& files_;
    DialogsInterface& dialogs_;
    ProgramInterface& program_;
    std::unique_ptr<InputFile> held_;
};

} // namespace ordavia
