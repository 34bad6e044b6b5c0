// What the viewer keeps for its user between runs: the navigation pane, the
// zoom, and the window's size and place. Stored in the user's configuration
// directory (XDG_CONFIG_HOME), shared by every help file.
#pragma once

#include <QSettings>

#include <memory>

namespace Brivex {

std::unique_ptr<QSettings> UserSettings();

namespace SettingKey {
inline constexpr const char* WindowGeometry = "window/geometry";
inline constexpr const char* PaneShown = "pane/shown";
inline constexpr const char* PaneSplit = "pane/split";
inline constexpr const char* PaneTab = "pane/tab";
inline constexpr const char* Zoom = "page/zoom";
}  // namespace SettingKey

}  // namespace Brivex
