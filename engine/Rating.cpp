#include "Rating.h"

namespace ordavia {

int Rate(double score, LevelTexts& levelTitles, LevelTexts& levelComments)
{
    for (int i = 0; i < LevelCount; ++i) {
        levelTitles[i] = LevelTitleTable[i];
        levelComments[i] = LevelCommentTable[i];
    }
    // Ten bands of ten points below 100; exactly 100 is the top level, and
    // anything else (above 100) falls back to the lowest.
    for (int level = 0; level < 10; ++level) {
        if (score < 10.0 * (level + 1))
            return level;
    }
    return score == 100.0 ? 10 : 0;
}

} // namespace ordavia
