// What the viewer keeps for its user between runs: the navigation pane, the
// zoom, the window's size and place, the preferences, the folder of the last
// export, and each help file's bookmarks. Stored in the user's configuration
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
inline constexpr const char* PageFontFamily = "page/fontFamily";
inline constexpr const char* PageFontSize = "page/fontSize";
inline constexpr const char* Appearance = "appearance/scheme";
inline constexpr const char* ExportFolder = "export/folder";
// A group per help file, named by its encoded path, holding an array.
inline constexpr const char* Bookmarks = "bookmarks";
}  // namespace SettingKey

}  // namespace Brivex
