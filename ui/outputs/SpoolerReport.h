#pragma once

#include <optional>
#include <string>

namespace ordavia::ui {

// What the system's print spooler said of the last print job that the
// toolkit handed it on this thread, when it took the job and then refused
// it: its own words. Nothing when it took the job whole, and where the
// system tells of a refused job through the print itself (on Windows the
// document's end fails) or there is no spooler to ask. The toolkit's CUPS
// support hands the job over when the painter ends, and tells nobody of a
// refusal.
std::optional<std::string> SpoolerRefusal();

} // namespace ordavia::ui
