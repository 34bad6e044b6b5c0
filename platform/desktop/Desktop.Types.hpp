// Rectangles in device (physical) pixels of the virtual desktop: the unit that
// programs with different scale factors share when one places a window beside
// another's.
#pragma once

#include <cstdint>

namespace Desktop::Types {

struct TDeviceRect {
    std::int32_t Left = 0;
    std::int32_t Top = 0;
    std::int32_t Width = 0;
    std::int32_t Height = 0;
    friend bool operator==(const TDeviceRect&, const TDeviceRect&) = default;
};

// One monitor: all of it, the part windows may use (task bars excluded), and
// how many device pixels make one of the program's logical pixels there.
struct TScreenArea {
    TDeviceRect Whole;
    TDeviceRect Available;
    double Scale = 1.0;
};

}  // namespace Desktop::Types
