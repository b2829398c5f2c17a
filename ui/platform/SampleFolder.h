#pragma once

#include <QString>

namespace ordavia::ui {

// The folder of the sample quizzes: the installed one beside the program, or
// the source tree's when the program runs from its build folder. Empty when
// neither is there.
QString SampleFolder();

} // namespace ordavia::ui
