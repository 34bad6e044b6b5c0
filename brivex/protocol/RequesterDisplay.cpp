/*
 * Derives a display key from three environment variables, treating an unset variable like an empty
 * one. X11 is tried before Wayland, and a platform named by the user rules out the other.
 */
#include "RequesterDisplay.hpp"

#include <cstdlib>
#include <string_view>

namespace Brivex {

namespace {

std::string_view Variable(const char* name)
{
    const char* value = std::getenv(name);
    return value ? value : "";
}

// ":0" and ":0.0" name the same display.
std::string WithoutScreen(std::string_view display)
{
    // The dot is looked for after the last colon, so dots in a host name survive: "a.b:0.1"
    // becomes "a.b:0".
    const std::size_t colon = display.rfind(':');
    const std::size_t dot = display.find('.', colon == std::string_view::npos ? 0 : colon);
    return std::string(colon == std::string_view::npos || dot == std::string_view::npos ? display
                                                                                        : display.substr(0, dot));
}

}  // namespace

std::string DisplayOfThisProcess()
{
    const std::string_view platform = Variable("QT_QPA_PLATFORM");
    const std::string_view x11 = Variable("DISPLAY");
    const std::string_view wayland = Variable("WAYLAND_DISPLAY");
    if ((platform.empty() || platform.starts_with("xcb")) && !x11.empty())
        return "x11:" + WithoutScreen(x11);
    if ((platform.empty() || platform.starts_with("wayland")) && !wayland.empty())
        return "wayland:" + std::string(wayland);
    // Reached, for example, with platform "offscreen", which becomes the key itself.
    return platform.empty() ? std::string() : std::string(platform);
}

}  // namespace Brivex
