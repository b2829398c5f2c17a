#pragma once

#include <optional>
#include <string>

class QPrinter;

namespace ordavia::ui {

// What the system's print spooler said of the last print job that the
// toolkit handed it on this thread, when it took the job and then refused
// it: its own words. Nothing when it took the job whole, and where the
// system tells of a refused job through the print itself (on Windows the
// document's end fails) or there is no spooler to ask. The toolkit's CUPS
// support hands the job over when the painter ends, and tells nobody of a
// refusal.
std::optional<std::string> SpoolerRefusal();

// The cause of a failed print, as a person is told it, where the spooler
// refused the job just printed on `printer`; nothing when it took it whole
// or the printer is none of the system's (a PDF file).
std::optional<std::string> SpoolerRefusedCause(const QPrinter& printer);

} // namespace ordavia::ui
