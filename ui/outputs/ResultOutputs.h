#pragma once

#include "CommonDialogInterface.h"
#include "DialogsInterface.h"
#include "Failures.h"
#include "Module1.h"

#include <QPointer>

namespace ordavia {
class PosixInputFiles;
}

namespace ordavia::ui {

class FileWriter;
class Form1;
class LoadedWindows;
class PrinterSource;

// What the three outputs need of the platform.
struct OutputsPlatform {
    DialogsInterface& dialogs;
    CommonDialogInterface& dlgCommonDialog;
    const PosixInputFiles& files; // tells the question file in play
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

    ResultOutputs(const Module1& state, OutputsPlatform platform);
    ~ResultOutputs();
    ResultOutputs(const ResultOutputs&) = delete;
    ResultOutputs& operator=(const ResultOutputs&) = delete;

    // The save, from the result screen's button and the menu.
    Outcome ResultSave();

    // What the Click of mnuFilePrint runs.
    Outcome FilePrint(Failures failures = Failures::Report);

    // What the Click of mnuPrintPreview runs.
    Outcome PrintPreview();

    // The preview window while it is loaded, shown or hidden.
    Form1* LoadedPreview() const;

private:
    void Warn(const std::string& message);

    const Module1& state_;
    OutputsPlatform platform_;
    QPointer<Form1> form1_;
};

} // namespace ordavia::ui
