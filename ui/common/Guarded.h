#pragma once

#include "DialogsInterface.h"

#include <functional>

namespace ordavia::ui {

// Runs the work of an event handler. A failure that the work did not report
// itself is told to the player and stops only that work, never the program;
// a cancelled file dialog just stops it.
void RunGuarded(DialogsInterface& dialogs, const std::function<void()>& work);

// Runs the work of the toolbar's handler: any failure stops the work where
// it happened, and nobody is told.
void RunSilenced(const std::function<void()>& work);

} // namespace ordavia::ui
