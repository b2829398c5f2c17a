#pragma once

namespace ordavia {

// Whether a command explains its failures to the player. The toolbar runs
// its commands silently: a failure stops the command without a word, while
// the messages that are the command's own work still show.
enum class Failures { Report, Silent };

} // namespace ordavia
