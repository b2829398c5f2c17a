#pragma once

#include "Module1.h"

namespace ordavia {

// Fills the level titles and comments and returns the level index 0-10 of
// the score. A score above 100 gets level 0, as a score below 10 does.
int Rate(double score, LevelTexts& levelTitles, LevelTexts& levelComments);

} // namespace ordavia
