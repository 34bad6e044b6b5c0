// Where a top-level window's outer frame is on the desktop, in device
// (physical) pixels of the virtual desktop: the unit that programs with
// different scale factors share when one places a window beside another's.
#pragma once

#include "System.Types.hpp"

class QWidget;

namespace Vcl::DesktopFrame {

// False where the window system does not tell a program where its windows are
// (Wayland) or the window is not shown.
bool FrameOf(const QWidget& window, System::Types::TRect& frame);

}  // namespace Vcl::DesktopFrame
