#include "WindowPlacement.hpp"

#include <algorithm>
#include <cmath>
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

// Logical pixels in device pixels on a screen of `scale`; a scale that makes
// no sense counts as 1.
TWide Device(std::int32_t logical, double scale)
{
    return std::lround(logical * (std::isfinite(scale) && scale > 0 ? scale : 1.0));
}

TWide Readable(std::int32_t requested, std::int32_t current, TWide readable)
{
    const TWide size = requested > 0 ? requested : current;
    return std::max<TWide>(size, readable);
}

struct TSpan {
    TWide Start;
    TWide Length;
};

// One axis of the frame in one axis of the area: kept where it fits; else its
// start kept and its length shrunk down to `least`; else shifted back, as
// long as `usable` (a frame that has to lie over what is before its start
// may as well be usable).
TSpan SpanInArea(TWide start, TWide length, TWide least, TWide usable, TWide areaStart, TWide areaLength)
{
    length = std::min(length, areaLength);
    const TWide areaEnd = areaStart + areaLength;
    if (start < areaStart)
        return {areaStart, length};
    if (start + length <= areaEnd)
        return {start, length};
    const TWide room = areaEnd - start;
    if (room >= std::min({length, least, areaLength}))
        return {start, room};
    const TWide smallest = std::min({length, usable, areaLength});
    return {areaEnd - smallest, smallest};
}

}  // namespace

TDeviceRect FrameOnScreen(const TPlacement& placement, TWindowSize currentFrame,
                          const std::vector<TScreenArea>& screens, TWindowSize smallest)
{
    const TWindowSize readable{std::max(ReadableFrame.Width, smallest.Width),
                               std::max(ReadableFrame.Height, smallest.Height)};
    const TWindowSize requested = placement.Size.value_or(currentFrame);
    if (screens.empty()) {
        constexpr TWide most = std::numeric_limits<std::int32_t>::max();
        return {
            placement.X, placement.Y,
            static_cast<std::int32_t>(std::min(Readable(requested.Width, currentFrame.Width, readable.Width), most)),
            static_cast<std::int32_t>(
                std::min(Readable(requested.Height, currentFrame.Height, readable.Height), most))};
    }
    const TScreenArea& screen = ScreenFor(placement.X, placement.Y, screens);
    const TDeviceRect area = screen.Available.Width > 0 && screen.Available.Height > 0 ? screen.Available
                                                                                       : screen.Whole;
    // A frame asked for at X lies beside what is left of X, the window that
    // asked: it gives up width down to the readable before it covers that.
    // Moved up, it covers nothing beside it, so it stays usable in height.
    const TWide readableWidth = Device(readable.Width, screen.Scale);
    const TWide usableWidth = std::max(Device(UsableFrame.Width, screen.Scale), readableWidth);
    const TWide usableHeight = Device(std::max(UsableFrame.Height, readable.Height), screen.Scale);
    const TSpan x = SpanInArea(placement.X, Readable(requested.Width, currentFrame.Width, readableWidth), readableWidth,
                               usableWidth, area.Left, area.Width);
    const TSpan y = SpanInArea(placement.Y,
                               Readable(requested.Height, currentFrame.Height, Device(readable.Height, screen.Scale)),
                               usableHeight, usableHeight, area.Top, area.Height);
    return {static_cast<std::int32_t>(x.Start), static_cast<std::int32_t>(y.Start), static_cast<std::int32_t>(x.Length),
            static_cast<std::int32_t>(y.Length)};
}

}  // namespace Brivex
