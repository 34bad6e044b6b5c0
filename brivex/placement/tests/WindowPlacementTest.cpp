#include "WindowPlacement.hpp"

#include <gtest/gtest.h>

#include <climits>
#include <limits>
#include <ostream>
#include <span>

namespace Desktop::Types {

// Sits in the rectangle's own namespace because GoogleTest finds it by argument-dependent lookup;
// elsewhere a failure would print raw bytes instead of "left,top widthxheight".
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
// Reaches the result only where a request has no size or a part of it is zero or negative: {500,
// -20} becomes 500x610.
const TWindowSize Current{780, 610};

struct TCase {
    const char* Name;
    TPlacement Requested;
    TDeviceRect Expected;
    const std::vector<TScreenArea>* Screens = nullptr;
    friend void PrintTo(const TCase& c, std::ostream* out) { *out << c.Name; }
};

// The cases of one desktop, each pointed at its screens.
std::vector<TCase> On(const std::vector<TScreenArea>& screens, std::span<const TCase> rows)
{
    std::vector<TCase> cases(rows.begin(), rows.end());
    for (auto& c : cases)
        c.Screens = &screens;
    return cases;
}

std::string CaseName(const testing::TestParamInfo<TCase>& row) { return row.param.Name; }

class FrameOnScreenCases : public testing::TestWithParam<TCase> {};

TEST_P(FrameOnScreenCases, KeepsTheFrameOnScreen)
{
    EXPECT_EQ(FrameOnScreen(GetParam().Requested, Current, *GetParam().Screens), GetParam().Expected);
}

const TCase DesktopCases[] = {
    TCase{"WhollyOnScreenIsExact", {545, 60, TWindowSize{778, 585}}, {545, 60, 778, 585}},
    TCase{"EndingOnTheLastPixelIsExact", {800, 260, TWindowSize{800, 600}}, {800, 260, 800, 600}},
    TCase{"PositionOnlyKeepsTheCurrentSize", {10, 20, std::nullopt}, {10, 20, 780, 610}},
    TCase{"PastTheRightEdgeKeepsItsCornerAndShrinks", {1000, 60, TWindowSize{780, 585}}, {1000, 60, 600, 585}},
    TCase{"ShrunkToExactlyTheUsableWidth", {1120, 60, TWindowSize{780, 585}}, {1120, 60, 480, 585}},
    TCase{"LittleRoomKeepsTheLeftEdgeDownToTheReadableWidth", {1300, 60, TWindowSize{780, 585}}, {1300, 60, 300, 585}},
    TCase{"ShrunkToExactlyTheReadableWidth", {1400, 60, TWindowSize{780, 585}}, {1400, 60, 200, 585}},
    TCase{"NoReadableRoomShiftsBackAtTheUsableWidth", {1484, 60, TWindowSize{780, 585}}, {1120, 60, 480, 585}},
    TCase{"ASmallFrameAstrayKeepsItsLeftEdgeWhileReadable", {1400, 60, TWindowSize{300, 200}}, {1400, 60, 200, 200}},
    TCase{"ASmallFrameWithoutReadableRoomShiftsBackWhole", {1450, 60, TWindowSize{300, 200}}, {1300, 60, 300, 200}},
    TCase{"OverTheTaskBarShrinksToTheUsableHeight", {100, 500, TWindowSize{400, 585}}, {100, 500, 400, 360}},
    TCase{"FurtherOverTheTaskBarShiftsUp", {100, 600, TWindowSize{400, 585}}, {100, 500, 400, 360}},
    TCase{"RightOfAMaximizedRequesterOnTheNextScreen", {1600, 100, TWindowSize{2560, 900}}, {1600, 100, 2560, 900}},
    TCase{"AboveTheNextScreenStaysOnTheNearest", {1600, 0, TWindowSize{2560, 900}}, {1120, 0, 480, 860}},
    TCase{"TooLargeKeepsItsCornerAndShrinks", {100, 100, TWindowSize{5000, 5000}}, {100, 100, 1500, 760}},
    TCase{"NegativePositionComesBack", {-500, -300, TWindowSize{400, 300}}, {0, 0, 400, 300}},
    TCase{"BelowBothScreensTakesTheNearest", {2000, 5000, TWindowSize{400, 300}}, {2000, 1240, 400, 300}},
    TCase{"ZeroSizeKeepsTheCurrentSize", {100, 100, TWindowSize{0, 0}}, {100, 100, 780, 610}},
    TCase{"NegativeHeightKeepsTheCurrentHeight", {100, 100, TWindowSize{500, -20}}, {100, 100, 500, 610}},
    TCase{"TinySizeIsKeptReadable", {100, 100, TWindowSize{1, 1}}, {100, 100, 200, 150}},
    TCase{"Extremes", {INT_MIN, INT_MIN, TWindowSize{INT_MIN, INT_MAX}}, {0, 0, 780, 860}},
    TCase{"LargestNumbers", {INT_MAX, INT_MAX, TWindowSize{INT_MAX, INT_MAX}}, {3680, 1180, 480, 360}},
};
INSTANTIATE_TEST_SUITE_P(Requests, FrameOnScreenCases, testing::ValuesIn(On(Desktop, DesktopCases)), CaseName);

// At 2x the minimums are twice as many device pixels. A 3200x1800 screen with
// an 80-pixel task bar, and a 1600x900 one at 1x to its right.
const std::vector<TScreenArea> Scaled{
    {{0, 0, 3200, 1800}, {0, 0, 3200, 1720}, 2.0},
    {{3200, 0, 1600, 900}, {3200, 0, 1600, 900}, 1.0},
};

const TCase ScaledCases[] = {
    // Pellbrook's frame ends at 2085: a 1550-wide window does not fit
    // beside it, a usable one does, and covers none of Pellbrook.
    TCase{"BesidePellbrookShrinks", {2085, 240, TWindowSize{1550, 1030}}, {2085, 240, 1115, 1030}},
    TCase{"BesidePellbrookWithLittleRoomStaysBesideIt", {2300, 240, TWindowSize{1550, 1030}}, {2300, 240, 900, 1030}},
    TCase{
        "BesidePellbrookWithoutReadableRoomShiftsLeast", {2900, 240, TWindowSize{1550, 1030}}, {2240, 240, 960, 1030}},
    TCase{"OverTheTaskBarAtTheUsableHeight", {100, 1100, TWindowSize{800, 1000}}, {100, 1000, 800, 720}},
    TCase{"TinySizeIsReadableAtTheScale", {100, 100, TWindowSize{1, 1}}, {100, 100, 400, 300}},
    TCase{"TheChosenScreensScaleCounts", {4000, 100, TWindowSize{1550, 700}}, {4000, 100, 800, 700}},
    TCase{"LittleRoomOnTheChosenScreen", {4500, 100, TWindowSize{1550, 700}}, {4500, 100, 300, 700}},
    TCase{"NoReadableRoomOnTheChosenScreen", {4700, 100, TWindowSize{1550, 700}}, {4320, 100, 480, 700}},
};
// The minimums count in logical pixels, each screen's own.
INSTANTIATE_TEST_SUITE_P(ScaledScreens, FrameOnScreenCases, testing::ValuesIn(On(Scaled, ScaledCases)), CaseName);

// As a reader met it: Pellbrook at 2x on a 2560x1600 screen, its frame's right
// edge at 1765, leaves 795 device pixels (397 logical) beside it; the help
// window once went back over Pellbrook's buttons to stay 480 logical wide.
const std::vector<TScreenArea> Laptop{{{0, 0, 2560, 1600}, {0, 0, 2560, 1600}, 2.0}};
const TCase LaptopCases[] = {
    TCase{"BesidePellbrookNotOverIt", {1765, 227, TWindowSize{1552, 1141}}, {1765, 227, 795, 1141}},
};
INSTANTIATE_TEST_SUITE_P(LaptopScreen, FrameOnScreenCases, testing::ValuesIn(On(Laptop, LaptopCases)), CaseName);

// A window that cannot be as narrow as the readable frame keeps its left edge
// only while the room beside is as wide as it can be.
TEST(FrameOnScreen, TheWindowsOwnLeastSizeCounts)
{
    const TPlacement beside{1300, 60, TWindowSize{780, 585}};
    EXPECT_EQ(FrameOnScreen(beside, Current, Desktop, {250, 300}), (TDeviceRect{1300, 60, 300, 585}));
    EXPECT_EQ(FrameOnScreen(beside, Current, Desktop, {350, 300}), (TDeviceRect{1120, 60, 480, 585}));
    EXPECT_EQ(FrameOnScreen({100, 100, TWindowSize{1, 1}}, Current, Desktop, {350, 300}),
              (TDeviceRect{100, 100, 350, 300}));
}

TEST(FrameOnScreen, AScreenSmallerThanTheReadableMinimumStillHoldsTheFrame)
{
    const std::vector<TScreenArea> tiny{{{0, 0, 160, 120}, {0, 0, 160, 120}}};
    // The width is first capped to 160; the 110 pixels right of x = 50 are fewer than that, so the
    // start moves back to 0. The height goes the same way, from 120 and 70.
    EXPECT_EQ(FrameOnScreen({50, 50, TWindowSize{400, 300}}, Current, tiny), (TDeviceRect{0, 0, 160, 120}));
}

TEST(FrameOnScreen, WithoutScreensTheFrameIsOnlyKeptReadable)
{
    // The position passes through unclamped, even when negative; only the width of 3 is raised, to
    // 200.
    EXPECT_EQ(FrameOnScreen({-5, 7, TWindowSize{3, INT_MAX}}, Current, {}), (TDeviceRect{-5, 7, 200, INT_MAX}));
}

TEST(FrameOnScreen, AScaleThatMakesNoSenseCountsAsOne)
{
    for (const double scale : {0.0, -2.0, std::numeric_limits<double>::quiet_NaN()}) {
        const std::vector<TScreenArea> odd{{{0, 0, 1600, 900}, {0, 0, 1600, 900}, scale}};
        // A scale of 0 used as given would make the readable minimum 0 and leave a 1x1 frame.
        // Counted as 1, it gives 200x150, and 1500 shifts back to 1600 - 200 = 1400. The streamed
        // scale tells which round failed.
        EXPECT_EQ(FrameOnScreen({1500, 0, TWindowSize{1, 1}}, Current, odd), (TDeviceRect{1400, 0, 200, 150})) << scale;
    }
}

}  // namespace
}  // namespace Brivex
