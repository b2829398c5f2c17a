#pragma once

#include <QIcon>
#include <QList>
#include <QSize>

#include <functional>

namespace ordavia::ui {

// An icon whose pictures are made when something first draws it or asks
// what they look like, rather than when it is made: reading pictures loads
// the image readers, and a window system that never shows a window's icon
// (offscreen, Wayland) never needs them. `sizes`, when given, are the sizes
// it holds in its normal state, told without making anything; a deferred
// icon with sizes is never null.
QIcon DeferredIcon(std::function<QIcon()> make, QList<QSize> sizes = {});

} // namespace ordavia::ui
