#include "WindowPlacement.hpp"

#include <gtest/gtest.h>

#include <climits>
#include <ostream>

namespace Desktop::Types {

void PrintTo(const TDeviceRect& r, std::ostream* out)
{
    *out << r.Left << "," << r.Top << " " << r.Width << "x" << r.Height;
}

}  // namespace Desktop::Types

namespace Brivex {

namespace {

// Two monitors side by side: 1600x900 with a 40-pixel task bar at its foot,
// and a 2560x1440 one to its right whose top is 100 pixels lower.
const std::vector<TScreenArea> Desktop{
    {{0, 0, 1600, 900}, {0, 0, 1600, 860}},
    {{1600, 100, 2560, 1440}, {1600, 100, 2560, 1440}},
};
const TWindowSize Current{780, 610};

struct TCase {
    const char* Name;
    TPlacement Requested;
    TDeviceRect Expected;
    friend void PrintTo(const TCase& c, std::ostream* out) { *out << c.Name; }
};

class FrameOnScreenCases : public testing::TestWithParam<TCase> {};

TEST_P(FrameOnScreenCases, KeepsTheFrameOnScreen)
{
    EXPECT_EQ(FrameOnScreen(GetParam().Requested, Current, Desktop), GetParam().Expected);
}

INSTANTIATE_TEST_SUITE_P(
    Requests, FrameOnScreenCases,
    testing::Values(
        TCase{"WhollyOnScreenIsExact", {545, 60, TWindowSize{778, 585}}, {545, 60, 778, 585}},
        TCase{"EndingOnTheLastPixelIsExact", {800, 260, TWindowSize{800, 600}}, {800, 260, 800, 600}},
        TCase{"PositionOnlyKeepsTheCurrentSize", {10, 20, std::nullopt}, {10, 20, 780, 610}},
        TCase{"PastTheRightEdgeShiftsBack", {1484, 60, TWindowSize{780, 585}}, {820, 60, 780, 585}},
        TCase{"OverTheTaskBarShiftsUp", {100, 500, TWindowSize{400, 585}}, {100, 275, 400, 585}},
        TCase{"RightOfAMaximizedRequesterOnTheNextScreen", {1600, 100, TWindowSize{2560, 900}}, {1600, 100, 2560, 900}},
        TCase{"AboveTheNextScreenStaysOnTheNearest", {1600, 0, TWindowSize{2560, 900}}, {0, 0, 1600, 860}},
        TCase{"TooLargeShrinksToTheAvailableArea", {100, 100, TWindowSize{5000, 5000}}, {0, 0, 1600, 860}},
        TCase{"NegativePositionComesBack", {-500, -300, TWindowSize{400, 300}}, {0, 0, 400, 300}},
        TCase{"BelowBothScreensTakesTheNearest", {2000, 5000, TWindowSize{400, 300}}, {2000, 1240, 400, 300}},
        TCase{"ZeroSizeKeepsTheCurrentSize", {100, 100, TWindowSize{0, 0}}, {100, 100, 780, 610}},
        TCase{"NegativeHeightKeepsTheCurrentHeight", {100, 100, TWindowSize{500, -20}}, {100, 100, 500, 610}},
        TCase{"TinySizeIsKeptReadable", {100, 100, TWindowSize{1, 1}}, {100, 100, 200, 150}},
        TCase{"Extremes", {INT_MIN, INT_MIN, TWindowSize{INT_MIN, INT_MAX}}, {0, 0, 780, 860}},
        TCase{"LargestNumbers", {INT_MAX, INT_MAX, TWindowSize{INT_MAX, INT_MAX}}, {1600, 100, 2560, 1440}}),
    [](const testing::TestParamInfo<TCase>& row) { return std::string(row.param.Name); });

TEST(FrameOnScreen, AScreenSmallerThanTheReadableMinimumStillHoldsTheFrame)
{
    const std::vector<TScreenArea> tiny{{{0, 0, 160, 120}, {0, 0, 160, 120}}};
    EXPECT_EQ(FrameOnScreen({50, 50, TWindowSize{400, 300}}, Current, tiny), (TDeviceRect{0, 0, 160, 120}));
}

TEST(FrameOnScreen, WithoutScreensTheFrameIsOnlyKeptReadable)
{
    EXPECT_EQ(FrameOnScreen({-5, 7, TWindowSize{3, INT_MAX}}, Current, {}), (TDeviceRect{-5, 7, 200, INT_MAX}));
}

}  // namespace
}  // namespace Brivex
