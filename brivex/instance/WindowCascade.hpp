// Where a new window goes when no place was asked for: where the user's last
// window was, unless a window of the viewer stands there already; then a step
// down and to the right of it, so that two help files (which may well have the
// same title) never open exactly on top of each other.
#pragma once

#include <QList>
#include <QPoint>
#include <QRect>
#include <QSize>

namespace Brivex {

// `wanted` is the new window's top-left, `taken` those of the windows shown,
// all of the same kind (inner or outer); a step that would take the window
// out of `available` starts again at its top-left.
QPoint CascadedPosition(QPoint wanted, QSize size, const QList<QPoint>& taken, const QRect& available, int step);

}  // namespace Brivex
