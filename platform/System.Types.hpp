// Geometry types shared by the help system and its viewers.
#pragma once

#include <cstdint>

namespace System::Types {

struct TPoint {
    std::int32_t X = 0;
    std::int32_t Y = 0;
    friend bool operator==(const TPoint&, const TPoint&) = default;
};

}  // namespace System::Types
