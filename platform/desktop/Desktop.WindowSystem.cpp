/*
 * Reduces a process's environment to one display: DisplayOf tries X11, Wayland and a named
 * platform in that order, and the platform to prefer follows from its answer. These rules work on
 * values handed in, so they can be tried on made-up environments; the functions about this process
 * add only the reading of the variables. PreferWindowSystemThatPlaces alone writes, and a later
 * DisplayOfThisProcess sees what it wrote.
 */
#include "Desktop.WindowSystem.hpp"

#include <cstdlib>

namespace Desktop::WindowSystem {

namespace {

std::string Variable(const char* name)
{
    // Null stands for an unset variable and must not reach std::string's constructor.
    const char* value = std::getenv(name);
    return value ? value : "";
}

// ":0" and ":0.0" name the same display.
std::string WithoutScreen(std::string_view display)
{
    // The dot is sought from the last colon on, so those in a host name stay: "host.example:10.1"
    // becomes "host.example:10".
    const std::size_t colon = display.rfind(':');
    const std::size_t dot = display.find('.', colon == std::string_view::npos ? 0 : colon);
    return std::string(colon == std::string_view::npos || dot == std::string_view::npos ? display
                                                                                        : display.substr(0, dot));
}

}  // namespace

TEnvironment EnvironmentOfThisProcess()
{
    return {Variable("QT_QPA_PLATFORM"), Variable("DISPLAY"), Variable("WAYLAND_DISPLAY")};
}

std::string TDisplay::Key() const
{
    switch (System) {
    case TWindowSystem::X11:
        return "x11:" + WithoutScreen(Name);
    case TWindowSystem::Wayland:
        return "wayland:" + Name;
    case TWindowSystem::Other:
        return Name;
    case TWindowSystem::None:
        break;
    }
    return {};
}

bool TDisplay::ShowsWindows() const
{
    return System != TWindowSystem::None &&
           !(System == TWindowSystem::Other && (Name == "offscreen" || Name == "minimal"));
}

TDisplay DisplayOf(const TEnvironment& environment)
{
    const std::string_view platform = environment.Platform;
    // A chosen platform whose own variable is empty falls through both tests: "xcb" without
    // DISPLAY ends as Other, even when a compositor is there.
    if ((platform.empty() || platform.starts_with("xcb")) && !environment.X11.empty())
        return {TWindowSystem::X11, environment.X11};
    if ((platform.empty() || platform.starts_with("wayland")) && !environment.Wayland.empty())
        return {TWindowSystem::Wayland, environment.Wayland};
    if (!platform.empty())
        return {TWindowSystem::Other, environment.Platform};
    return {};
}

TDisplay DisplayOfThisProcess() { return DisplayOf(EnvironmentOfThisProcess()); }

std::string_view PlatformToPrefer(const TEnvironment& environment)
{
    // Qt, left to itself, may take the compositor; the X server is the display
    // this process was counted on.
    if (environment.Platform.empty() && !environment.Wayland.empty() &&
        DisplayOf(environment).System == TWindowSystem::X11)
        return "xcb";
    return {};
}

void PreferWindowSystemThatPlaces()
{
    // A second call changes nothing, since the platform is then no longer empty.
    if (const std::string_view platform = PlatformToPrefer(EnvironmentOfThisProcess()); !platform.empty())
        ::setenv("QT_QPA_PLATFORM", std::string(platform).c_str(), 1);
}

}  // namespace Desktop::WindowSystem
