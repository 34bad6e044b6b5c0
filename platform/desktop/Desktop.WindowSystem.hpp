// Which window system and display a process shows its windows on, from its
// environment alone. Pellbrook, the viewer's start and the viewer's window
// part all decide it here, so that the start names the display the window part
// will really use, and Pellbrook and the viewer count in one desktop's pixels.
// No Qt: the viewer's start decides before it loads any GUI library.
#pragma once

#include <string>
#include <string_view>

namespace Desktop::WindowSystem {

// What a process's environment says; an empty variable counts as unset.
struct TEnvironment {
    std::string Platform;  // QT_QPA_PLATFORM: a platform the user chose
    std::string X11;       // DISPLAY
    std::string Wayland;   // WAYLAND_DISPLAY
};

TEnvironment EnvironmentOfThisProcess();

enum class TWindowSystem {
    None,     // nothing to show windows on
    X11,      // an X server, chosen or there
    Wayland,  // a Wayland compositor, chosen or the only one there
    Other,    // a platform the user chose that is neither, such as offscreen
};

struct TDisplay {
    TWindowSystem System = TWindowSystem::None;
    // The X display, the compositor's socket, or the platform chosen.
    std::string Name;

    // A key that two programs of the user on the same display agree on:
    // "x11:<display>" (the screen number dropped), "wayland:<socket>", or the
    // platform chosen; empty without a display. A program shows its windows on
    // one display only, so the viewer runs an instance per key.
    std::string Key() const;
    // Whether windows on it reach a person: offscreen and minimal do not.
    bool ShowsWindows() const;
};

// An X server wins over a Wayland compositor, since under Wayland no program
// knows or chooses where its windows are; a platform the user chose stands.
TDisplay DisplayOf(const TEnvironment& environment);
TDisplay DisplayOfThisProcess();

// The platform to tell Qt before it starts, so that it uses the display
// DisplayOf names ("xcb" where Qt might take the compositor by itself); empty
// where Qt's own choice is that display.
std::string_view PlatformToPrefer(const TEnvironment& environment);
// Call before the application object exists; sets QT_QPA_PLATFORM.
void PreferWindowSystemThatPlaces();

}  // namespace Desktop::WindowSystem
