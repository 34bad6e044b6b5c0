// What the viewer keeps for its user between runs: the navigation pane, the
// zoom, the window's size and place, the preferences, the folder of the last
// export, and each help file's bookmarks. Stored in the user's configuration
// directory (XDG_CONFIG_HOME), shared by every help file. The file is the
// user's to edit, and may be damaged: every value is read through StoredValue,
// so that one that is not what the viewer wrote counts as never written.
// Settings that are not a regular file (a FIFO, a folder) are neither read
// nor kept, and standard error says so once: the viewer never waits on them.
#pragma once

#include <QRect>
#include <QSettings>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

namespace Brivex {

std::unique_ptr<QSettings> UserSettings();

// Held while a change reads the settings and writes them back (bookmarks):
// each window keeps its own copy, and two viewers, on two displays, may
// change the same ones at once. Taken within ChangeLockPatience, or not at
// all: a change is never held up for long.
class TSettingsChange {
public:
    TSettingsChange();
    ~TSettingsChange();
    TSettingsChange(const TSettingsChange&) = delete;
    TSettingsChange& operator=(const TSettingsChange&) = delete;

private:
    int FLock = -1;  // the lock file's descriptor, once locked
};
constexpr std::chrono::milliseconds ChangeLockPatience{2000};

namespace SettingKey {
// The outer frame, in device pixels of the virtual desktop (QRect), as a
// placement puts it; whether the window was maximized.
inline constexpr const char* WindowFrame = "window/frame";
inline constexpr const char* WindowMaximized = "window/maximized";
inline constexpr const char* PaneShown = "pane/shown";
// In the window's logical pixels.
inline constexpr const char* PaneWidth = "pane/width";
inline constexpr const char* PaneTab = "pane/tab";
inline constexpr const char* Zoom = "page/zoom";
inline constexpr const char* PageFontFamily = "page/fontFamily";
inline constexpr const char* PageFontSize = "page/fontSize";
inline constexpr const char* PageSerifFamily = "page/serifFamily";
inline constexpr const char* PageMonospaceFamily = "page/monospaceFamily";
inline constexpr const char* PageMinimumFontSize = "page/minimumFontSize";
inline constexpr const char* Appearance = "appearance/scheme";
inline constexpr const char* ExportFolder = "export/folder";
// A group per help file, named by its encoded identity (Bookmarks.hpp),
// holding an array; by its encoded path, as the viewer kept them before.
inline constexpr const char* FileBookmarks = "fileBookmarks";
inline constexpr const char* BookmarksByPath = "bookmarks";
// An array of the documentation set's files (DocumentationSet.hpp).
inline constexpr const char* DocumentationSet = "documentationSet";
// A group per help file, as its bookmarks, holding an array of the pages
// its window had open; whether they are opened again.
inline constexpr const char* OpenPages = "openPages";
inline constexpr const char* ReopenPages = "page/reopenPages";
}  // namespace SettingKey

// `value` as a T where it holds one as the viewer writes it, with nothing
// left over: an int in full, a bool as true or false, a rectangle. None for
// anything else.
template <class T>
std::optional<T> Strictly(const QVariant& value);
template <>
std::optional<int> Strictly<int>(const QVariant& value);
template <>
std::optional<bool> Strictly<bool>(const QVariant& value);
template <>
std::optional<QRect> Strictly<QRect>(const QVariant& value);

// What the user's settings hold for `key`, where it is a T (Strictly) that
// `acceptable` takes; `fallback` where it is missing, of another kind, or out
// of bounds.
template <class T>
T StoredValue(const QSettings& settings, const char* key, const T& fallback,
              const std::function<bool(const T&)>& acceptable = {})
{
    const auto value = Strictly<T>(settings.value(key));
    return value && (!acceptable || acceptable(*value)) ? *value : fallback;
}

}  // namespace Brivex
