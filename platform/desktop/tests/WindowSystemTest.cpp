/*
 * Tests the choice of display in two ways. A table feeds made-up environments to the functions
 * that take one and touches no real variable, while the ThisProcess fixture changes the variables
 * of the running process, to cover the reading and writing as well, and puts them back after each
 * test.
 */
#include "Desktop.WindowSystem.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <iterator>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace {

using namespace Desktop::WindowSystem;

// One row: an environment, then what each function must answer for it. An empty Preferred means
// that Qt is left to choose.
struct TCase {
    const char* Name;
    TEnvironment Environment;
    TWindowSystem System;
    const char* Key;
    bool ShowsWindows;
    const char* Preferred;
    // GoogleTest finds this by argument-dependent lookup and prints the row's name instead of its
    // raw bytes.
    friend void PrintTo(const TCase& c, std::ostream* out) { *out << c.Name; }
};

class DisplayCases : public testing::TestWithParam<TCase> {};

// The display a start names and the one Qt is then told to use must be the
// same, or a start hands its request to an instance on another display.
TEST_P(DisplayCases, NamesTheDisplayQtIsToldToUse)
{
    const TCase& c = GetParam();
    const TDisplay display = DisplayOf(c.Environment);
    EXPECT_EQ(display.System, c.System);
    EXPECT_EQ(display.Key(), c.Key);
    EXPECT_EQ(display.ShowsWindows(), c.ShowsWindows);
    EXPECT_EQ(PlatformToPrefer(c.Environment), c.Preferred);
}

// Each environment lists the platform, DISPLAY and WAYLAND_DISPLAY in that order. In "x11::0" the
// first colon belongs to the prefix and the second to the display ":0". Only XServerUnderWayland
// expects "xcb", being the one row with both servers there and no platform chosen.
INSTANTIATE_TEST_SUITE_P(
    Environments, DisplayCases,
    testing::Values(
        TCase{"XServerAlone", {"", ":0.0", ""}, TWindowSystem::X11, "x11::0", true, ""},
        TCase{"DotsInTheHostStay", {"", "host.example:10.1", ""}, TWindowSystem::X11, "x11:host.example:10", true, ""},
        TCase{"XServerUnderWayland", {"", ":1", "wayland-0"}, TWindowSystem::X11, "x11::1", true, "xcb"},
        TCase{"WaylandAlone", {"", "", "wayland-0"}, TWindowSystem::Wayland, "wayland:wayland-0", true, ""},
        TCase{"Nothing", {"", "", ""}, TWindowSystem::None, "", false, ""},
        TCase{"ChosenXcbUnderWayland", {"xcb", ":0", "wayland-0"}, TWindowSystem::X11, "x11::0", true, ""},
        TCase{"ChosenXcbWithOptions", {"xcb:nomitshm", ":2", ""}, TWindowSystem::X11, "x11::2", true, ""},
        TCase{"ChosenWayland", {"wayland", ":0", "wayland-1"}, TWindowSystem::Wayland, "wayland:wayland-1", true, ""},
        TCase{"ChosenXcbWithoutXServer", {"xcb", "", "wayland-0"}, TWindowSystem::Other, "xcb", true, ""},
        TCase{"Offscreen", {"offscreen", ":0", "wayland-0"}, TWindowSystem::Other, "offscreen", false, ""},
        TCase{"Minimal", {"minimal", "", ""}, TWindowSystem::Other, "minimal", false, ""},
        TCase{"OtherPlatform", {"vnc", "", ""}, TWindowSystem::Other, "vnc", true, ""}));

// The environment of this process, under the names Qt and the window systems
// read; an empty variable counts as unset, as Qt counts it.
class ThisProcess : public testing::Test {
protected:
    void SetUp() override
    {
        // nullopt keeps an unset variable apart from an empty one, so that TearDown can unset it
        // again rather than leave it empty.
        for (const char* name : Names)
            Saved.push_back(std::getenv(name) ? std::optional<std::string>(std::getenv(name)) : std::nullopt);
    }
    void TearDown() override
    {
        // Saved was filled in the order of Names, so one index serves both.
        for (std::size_t i = 0; i < std::size(Names); ++i)
            Saved[i] ? ::setenv(Names[i], Saved[i]->c_str(), 1) : ::unsetenv(Names[i]);
    }
    // Sets all three every time, so that no value from the surrounding session can sway a result.
    static void Set(const char* platform, const char* x11, const char* wayland)
    {
        ::setenv("QT_QPA_PLATFORM", platform, 1);
        ::setenv("DISPLAY", x11, 1);
        ::setenv("WAYLAND_DISPLAY", wayland, 1);
    }

    static constexpr const char* Names[] = {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"};
    std::vector<std::optional<std::string>> Saved;
};

// With ":7.0" and a compositor both there, "xcb" is written; the second reading then finds a
// chosen platform and must still arrive at display 7, without its screen number.
TEST_F(ThisProcess, PrefersTheXServerUnderWaylandAndStillNamesIt)
{
    Set("", ":7.0", "wayland-3");
    PreferWindowSystemThatPlaces();
    EXPECT_STREQ(std::getenv("QT_QPA_PLATFORM"), "xcb");
    EXPECT_EQ(DisplayOfThisProcess().Key(), "x11::7");
}

// Both servers are there, yet the platform is not empty, so nothing is preferred and the variable
// stays.
TEST_F(ThisProcess, LeavesAChosenPlatform)
{
    Set("offscreen", ":7", "wayland-3");
    PreferWindowSystemThatPlaces();
    EXPECT_STREQ(std::getenv("QT_QPA_PLATFORM"), "offscreen");
}

TEST_F(ThisProcess, EmptyVariablesNameNoDisplay)
{
    Set("", "", "");
    EXPECT_EQ(DisplayOfThisProcess().System, TWindowSystem::None);
}

}  // namespace
