#pragma once

#include "QuizChecks.h"

#include <QColor>
#include <QIcon>

#include <string_view>

namespace ordavia::editor {

// How a cell with notes stands out: a tint, and a mark whose shape differs
// as well as its colour (a round cross for a problem, a triangle for a
// warning), so that the two tell apart without colour.
QIcon MarkIcon(dat::Severity severity);
// The mark's meaning in words: 誤り or 警告.
std::string_view SeverityName(dat::Severity severity);
QColor CellTint(dat::Severity severity);

} // namespace ordavia::editor
