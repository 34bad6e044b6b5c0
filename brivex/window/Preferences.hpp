// The reader's preferences, kept in the viewer's settings and shared by every
// window: the page's fonts, and the appearance (the system's, light or dark).
#pragma once

#include <QString>

namespace Brivex {

enum class TAppearance { System, Light, Dark };

// A family the reader chose takes the place of every family of its kind a
// page names; where the reader chose none, the page keeps its own.
struct TPreferences {
    QString FontFamily;   // sans-serif, and the text of pages that name none; empty: the desktop's font
    double FontSize = 0;  // in points; 0: the desktop's size
    TAppearance Appearance = TAppearance::System;
    // Initialized, so that preferences written as {family, size, appearance} stay complete.
    QString SerifFamily{};
    QString MonospaceFamily{};
    double MinimumFontSize = 0;  // in points, at the normal zoom; 0: none
    // Off unless asked for: a request for help names the page it wants,
    // and a window that came up with every page of last time would bury it.
    bool ReopenPages = false;
    friend bool operator==(const TPreferences&, const TPreferences&) = default;
};

// Font sizes the dialog offers and the settings keep, in points.
constexpr double MinFontSize = 6;
constexpr double MaxFontSize = 48;

// Values outside what the dialog offers read as the defaults.
TPreferences LoadPreferences();
void SavePreferences(const TPreferences& preferences);

}  // namespace Brivex
