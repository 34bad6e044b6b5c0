// Qt counts in logical pixels, a screen's device pixels divided by its scale
// factor; programs that place windows for one another count in device pixels
// of the virtual desktop (Desktop.Types.hpp). These turn the one into the other
// the way Qt lays screens out, so that Pellbrook and the viewer, whatever their
// scale factors, mean the same pixels.
#pragma once

#include "Desktop.Types.hpp"

#include <QRect>

#include <vector>

class QScreen;

namespace Desktop::Pixels {

using Desktop::Types::TDeviceRect;
using Desktop::Types::TScreenArea;

// A rectangle in Qt's pixels on `screen`; without a screen, taken as it is.
TDeviceRect Device(const QRect& logical, const QScreen* screen);
// A rectangle in Qt's pixels, by the screen that holds its top-left corner or,
// off every screen, the nearest one.
QRect Logical(const TDeviceRect& device);
// The monitors, whole and as far as windows may use them, with their scale.
std::vector<TScreenArea> DeviceScreens();

}  // namespace Desktop::Pixels
