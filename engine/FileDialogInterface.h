#pragma once

#include <stdexcept>
#include <string>

namespace ordavia {

// Thrown by ShowOpen/ShowSave when the player cancels with throwOnCancel on.
class DialogCancelled : public std::runtime_error {
public:
    DialogCancelled() : std::runtime_error("file dialog cancelled") {}
};

// The open and save file dialog, set up through its properties.
class FileDialogInterface {
public:
    virtual ~FileDialogInterface() = default;

    std::string title;
    bool throwOnCancel = false;
    std::string filter;   // "label|pattern" pairs, separated by "|"
    std::string fileName; // the full path chosen; "" after a cancel
    // Where the save dialog starts, folder and name, when not empty: the
    // name it suggests.
    std::string suggestion;

    virtual void ShowOpen() = 0;
    virtual void ShowSave() = 0;
};

} // namespace ordavia
