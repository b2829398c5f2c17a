#pragma once

#include <stdexcept>
#include <string>

namespace ordavia {

// Thrown by ShowOpen/ShowSave when the player cancels with CancelError on.
class DialogCancelled : public std::runtime_error {
public:
    DialogCancelled() : std::runtime_error("file dialog cancelled") {}
};

// The open and save file dialog, set up through its properties.
class CommonDialogInterface {
public:
    virtual ~CommonDialogInterface() = default;

    std::string DialogTitle;
    bool CancelError = false;
    std::string Filter;   // "label|pattern" pairs, separated by "|"
    std::string FileName; // the full path chosen; "" after a cancel

    virtual void ShowOpen() = 0;
    virtual void ShowSave() = 0;
};

} // namespace ordavia
