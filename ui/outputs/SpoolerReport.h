#pragma once

#include <optional>
#include <string>

class QPrinter;

namespace ordavia::ui {

// The cause of a failed print, as a person is told it, where the spooler
// refused the job just printed on `printer`; nothing when it took it whole
// or the printer is none of the system's (a PDF file). The toolkit's CUPS
// support hands the job over when the painter ends, and tells nobody of a
// refusal; where the system tells of a refused job through the print itself
// (on Windows the document's end fails) or there is no spooler to ask,
// nothing either.
std::optional<std::string> SpoolerRefusedCause(const QPrinter& printer);

} // namespace ordavia::ui
