// The reader's preferences, kept in the viewer's settings and shared by every
// window: the page's font, and the appearance (the system's, light or dark).
#pragma once

#include <QString>

namespace Brivex {

enum class TAppearance { System, Light, Dark };

struct TPreferences {
    QString FontFamily;   // empty: the desktop's font
    double FontSize = 0;  // in points; 0: the desktop's size
    TAppearance Appearance = TAppearance::System;
    friend bool operator==(const TPreferences&, const TPreferences&) = default;
};

// Font sizes the dialog offers and the settings keep, in points.
constexpr double MinFontSize = 6;
constexpr double MaxFontSize = 48;

// Values outside what the dialog offers read as the defaults.
TPreferences LoadPreferences();
void SavePreferences(const TPreferences& preferences);

}  // namespace Brivex
