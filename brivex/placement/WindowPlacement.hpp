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

// Below this a help page cannot be read; a smaller screen still caps it.
inline constexpr TWindowSize SmallestFrame{200, 150};

// The frame for `placement` on `screens`: on the screen that holds the
// requested position, or the nearest one, inside its available area; shifted
// back first, then shrunk, never below SmallestFrame. A frame that lies wholly
// in the available area is kept exactly. Without a requested size (or with a
// part of it zero or negative) the window keeps `currentFrame`. Any numbers,
// INT_MIN included, give a frame on screen; without screens the frame is only
// kept readable.
TDeviceRect FrameOnScreen(const TPlacement& placement, TWindowSize currentFrame,
                          const std::vector<TScreenArea>& screens);

}  // namespace Brivex
