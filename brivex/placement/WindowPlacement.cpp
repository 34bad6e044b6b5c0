#include "WindowPlacement.hpp"

#include <algorithm>
#include <limits>

namespace Brivex {

namespace {

// Wide enough that x + width or a distance never overflows for 32-bit input.
using TWide = std::int64_t;

// In floating point: squares of distances from INT_MIN overflow 64 bits.
double DistanceSquared(TWide x, TWide y, const TDeviceRect& rect)
{
    const auto dx = static_cast<double>(x < rect.Left ? rect.Left - x
                                                      : std::max<TWide>(0, x - (TWide{rect.Left} + rect.Width - 1)));
    const auto dy = static_cast<double>(y < rect.Top ? rect.Top - y
                                                     : std::max<TWide>(0, y - (TWide{rect.Top} + rect.Height - 1)));
    return dx * dx + dy * dy;
}

const TScreenArea& ScreenFor(TWide x, TWide y, const std::vector<TScreenArea>& screens)
{
    return *std::min_element(screens.begin(), screens.end(), [&](const TScreenArea& a, const TScreenArea& b) {
        return DistanceSquared(x, y, a.Whole) < DistanceSquared(x, y, b.Whole);
    });
}

TWide Readable(std::int32_t requested, std::int32_t current, std::int32_t smallest)
{
    const TWide size = requested > 0 ? requested : current;
    return std::max<TWide>(size, smallest);
}

}  // namespace

TDeviceRect FrameOnScreen(const TPlacement& placement, TWindowSize currentFrame,
                          const std::vector<TScreenArea>& screens)
{
    const TWindowSize requested = placement.Size.value_or(currentFrame);
    TWide width = Readable(requested.Width, currentFrame.Width, SmallestFrame.Width);
    TWide height = Readable(requested.Height, currentFrame.Height, SmallestFrame.Height);
    if (screens.empty()) {
        constexpr TWide most = std::numeric_limits<std::int32_t>::max();
        return {placement.X, placement.Y, static_cast<std::int32_t>(std::min(width, most)),
                static_cast<std::int32_t>(std::min(height, most))};
    }
    const TScreenArea& screen = ScreenFor(placement.X, placement.Y, screens);
    const TDeviceRect area = screen.Available.Width > 0 && screen.Available.Height > 0 ? screen.Available
                                                                                       : screen.Whole;

    width = std::clamp<TWide>(width, std::min<TWide>(SmallestFrame.Width, area.Width), area.Width);
    height = std::clamp<TWide>(height, std::min<TWide>(SmallestFrame.Height, area.Height), area.Height);
    const TWide left = std::clamp<TWide>(placement.X, area.Left, TWide{area.Left} + area.Width - width);
    const TWide top = std::clamp<TWide>(placement.Y, area.Top, TWide{area.Top} + area.Height - height);
    return {static_cast<std::int32_t>(left), static_cast<std::int32_t>(top), static_cast<std::int32_t>(width),
            static_cast<std::int32_t>(height)};
}

}  // namespace Brivex
