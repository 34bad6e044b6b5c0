// Where a help window's outer frame goes on the desktop. Numbers are device
// (physical) pixels of the virtual desktop, the unit programs of different
// scale factors share; the window system's half turns them into its own.
#pragma once

#include "Desktop.Types.hpp"
#include "ViewerRequest.hpp"

#include <vector>

namespace Brivex {

using Desktop::Types::TDeviceRect;
using Desktop::Types::TScreenArea;

// In logical pixels, so that both hold at any scale factor. Below the
// readable size no page can be read: a smaller request is enlarged to it. A
// usable frame holds a page and the pane beside it, each readable without
// scrolling sideways.
inline constexpr TWindowSize ReadableFrame{200, 150};
inline constexpr TWindowSize UsableFrame{480, 360};

// The frame for `placement` on `screens`: on the screen that holds the
// requested position, or the nearest one, inside its available area. A frame
// that lies wholly in the area is kept exactly. One that does not keeps its
// requested left and top edges and is shrunk: in width as long as it stays
// readable, in height as long as it stays usable (ReadableFrame and
// UsableFrame, or the requested size where that is smaller); only where even
// that does not fit is it shifted back, at a usable size, so that a window
// asked for beside another never covers it while a readable one fits beside
// it. Without a requested size (or with a part of it zero or negative) the
// window keeps `currentFrame`. Any numbers, INT_MIN included, give a frame on
// screen; without screens the frame is only kept readable. A screen smaller
// than a minimum still caps the frame. `smallest` is the least frame the
// window can have, in logical pixels, which the readable size grows to.
TDeviceRect FrameOnScreen(const TPlacement& placement, TWindowSize currentFrame,
                          const std::vector<TScreenArea>& screens, TWindowSize smallest = {});

}  // namespace Brivex
