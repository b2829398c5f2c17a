#pragma once

#include "QuizChecks.h"

#include <QColor>
#include <QIcon>

namespace ordavia::editor {

// How a cell with notes stands out: a tint, and a mark whose shape differs
// as well as its colour (a round cross for a problem, a triangle for a
// warning), so that the two tell apart without colour.
QIcon MarkIcon(Severity severity);
QColor CellTint(Severity severity);

} // namespace ordavia::editor
